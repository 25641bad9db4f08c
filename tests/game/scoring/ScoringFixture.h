#pragma once

#include "core/models/CheckableModel.h"
#include "engine/scene/Object.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/SumScoreModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace scoring_test {

using sheet_test::Advance;
using sheet_test::Names;

// A whole player sheet, score tracks included, built from the app's layout data.
class ScoringTest : public sheet_test::SheetTest {
 protected:
  engine::Object& Track(const std::string& path) const {
    engine::Object* object = player->GetObject().Find(path);
    if (!object) throw std::logic_error("no object '" + path + "' below the player");
    return *object;
  }
  brelvin::SingleScoreModel& Score(const std::string& path) const {
    return Model<brelvin::SingleScoreModel>(path);
  }
  brelvin::CheckableModel& Box(const std::string& path) const { return Model<brelvin::CheckableModel>(path); }
  brelvin::SumScoreModel& Total() const { return Model<brelvin::SumScoreModel>("Total"); }

  // What the turn end does: every score, then the sums' quiet period.
  void ScoreAll() const {
    player->ComputeAllScores();
    Advance(0.5, 0.05);
  }

  // Fills a street from its left end (-1 leaves a house empty) and draws fences after the given positions.
  void Fill(int row, std::initializer_list<int> numbers, std::initializer_list<int> fencesAfter = {}) const {
    Write(row, numbers);
    for (int i : fencesAfter) Fence(row, i).SetIsSet(true);
  }
};

}  // namespace scoring_test
