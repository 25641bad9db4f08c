/*
 * Checks plain scores and sums of scores on a bare scene, without a player sheet. Scores are set
 * directly, and a sum picks up the change once its elements have been quiet for 0.2 s of scheduler
 * time. The tests therefore step the scene's scheduler just short of that delay and then past it,
 * reading the sum on both sides. The fixture's helpers create the components and wire the sums,
 * and Names counts the notifications raised by name.
 */
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/SumScoreModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::ScoreModelBase;
using brelvin::SingleScoreModel;
using brelvin::SumScoreModel;
using sheet_test::Advance;
using sheet_test::Names;

class ScoreModels : public testing::Test {
 protected:
  // Inside the fixture this member hides the free function of the same name, so the call has to be
  // qualified with its namespace.
  void Advance(double seconds, double step = 0.01) const {
    sheet_test::Advance(scene.Context().Scheduler(), seconds, step);
  }

  SingleScoreModel& Single(const std::string& name, int score, int multiplier = 1, bool active = true) {
    auto& s = scene.CreateObject(name).AddComponent<SingleScoreModel>();
    s.SetScore(score);
    s.Multiplier = multiplier;
    s.SetIsActive(active);
    return s;
  }
  // Validate must follow CopyFrom, because it is the call that wires the sum to the elements in
  // its array.
  SumScoreModel& Sum(const std::string& name, std::vector<ScoreModelBase*> scores) {
    auto& sum = scene.CreateObject(name).AddComponent<SumScoreModel>();
    sum.Scores.CopyFrom(scores);
    sum.Validate();
    return sum;
  }
  engine::Scene scene;
};

TEST_F(ScoreModels, ScoreRaisesOnlyOnARealChangeAndEvenWithNotificationsOff) {
  auto& score = Single("Score", 4);
  Names names(score);
  score.SetScore(4);
  EXPECT_EQ(names.Count("Score"), 0);

  score.DisableNotifications();
  score.SetScore(-5);
  EXPECT_EQ(names.Count("Score"), 1);
  EXPECT_EQ(score.Score(), -5);

  // Other properties follow the flag as usual.
  score.SetIsActive(false);
  EXPECT_EQ(names.Count("IsActive"), 0);
  EXPECT_FALSE(score.IsActive());
}

TEST_F(ScoreModels, ValueIsTheNumberSelectorsFaceOfTheScore) {
  auto& score = Single("Score", 0);
  brelvin::IValueSelectorModel& selector = score;
  selector.SetValue(12);
  EXPECT_EQ(score.Score(), 12);
  EXPECT_EQ(score.Value(), 12);
}

TEST_F(ScoreModels, SumAddsActiveWeightedScoresAfterTheQuietPeriod) {
  auto& a = Single("A", 3);
  auto& b = Single("B", 5, -1);
  auto& c = Single("C", 7, 1, false);
  auto& sum = Sum("Sum", {&a, &b, &c});
  EXPECT_EQ(sum.Score(), 0) << "nothing is added at wiring time";

  // Raising a notification on one element starts the quiet period without changing a value. The
  // sum becomes 3 * 1 + 5 * -1 = -2, as the inactive 7 is left out.
  a.RaisePropertyChanged("OnValidate");
  Advance(0.19);
  EXPECT_EQ(sum.Score(), 0);
  Advance(0.02);
  EXPECT_EQ(sum.Score(), -2);

  c.SetIsActive(true);
  Advance(0.1);
  EXPECT_EQ(sum.Score(), -2);
  Advance(0.11);
  EXPECT_EQ(sum.Score(), 5);

  // An inactive score keeps its own value and only leaves the sum.
  b.SetIsActive(false);
  Advance(0.25);
  EXPECT_EQ(sum.Score(), 10);
  EXPECT_EQ(b.Score(), 5);
}

TEST_F(ScoreModels, ABurstOfChangesIsAddedUpOnce) {
  auto& a = Single("A", 0);
  auto& b = Single("B", 0);
  auto& sum = Sum("Sum", {&a, &b});
  Names names(sum);
  // The changes come at 0, 0.05 and 0.10 s. The first check is at 0.29 s, more than 0.2 s after
  // the first change, so it holds only if a later change restarts the wait. The single result is 3
  // + 2 = 5.
  a.SetScore(1);
  Advance(0.05);
  b.SetScore(2);
  Advance(0.05);
  a.SetScore(3);
  Advance(0.19);
  EXPECT_EQ(names.Count("Score"), 0);
  Advance(0.02);
  EXPECT_EQ(names.Count("Score"), 1);
  EXPECT_EQ(sum.Score(), 5);
}

TEST_F(ScoreModels, SumsNestAndFollowTheirArray) {
  auto& a = Single("A", 2);
  auto& b = Single("B", 3);
  auto& inner = Sum("Inner", {&a, &b});
  inner.Multiplier = 2;
  auto& c = Single("C", 1);
  auto& outer = Sum("Outer", {&inner, &c});

  a.SetScore(4);  // inner: 7 after 0.2 s, outer follows 0.2 s after that
  Advance(0.21);
  EXPECT_EQ(inner.Score(), 7);
  EXPECT_EQ(outer.Score(), 0);
  Advance(0.21);
  // The outer sum takes the inner score times its multiplier: 7 * 2 + 1 = 15.
  EXPECT_EQ(outer.Score(), 15);

  // A change of the array itself recomputes too.
  outer.Scores.RemoveAt(0);
  Advance(0.21);
  EXPECT_EQ(outer.Score(), 1);
}

TEST_F(ScoreModels, ASumWhoseElementsStayQuietKeepsItsValue) {
  auto& a = Single("A", 9);
  auto& sum = Sum("Sum", {&a});
  Advance(2.0);
  EXPECT_EQ(sum.Score(), 0);
}

TEST_F(ScoreModels, RewiringASumDropsTheOldSubscription) {
  auto& a = Single("A", 1);
  auto& sum = Sum("Sum", {&a});
  sum.Validate();
  sum.Validate();
  Names names(sum);
  a.SetScore(2);
  Advance(0.3);
  EXPECT_EQ(names.Count("Score"), 1);
  EXPECT_EQ(sum.Score(), 2);
}

TEST_F(ScoreModels, OnlyAPersistedScoreHasAnIdAndItsRecordRestoresIt) {
  auto& kept = Single("Kept", 0);
  kept.Configure(true);
  auto& loose = Single("Loose", 0);
  EXPECT_EQ(kept.PersistentId(), "SingleScoreModel-Kept");
  EXPECT_FALSE(loose.PersistentId().has_value());

  kept.SetScore(-12);
  auto record = kept.SaveTo();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Id, "SingleScoreModel-Kept");
  // Resetting first makes the load a real change from 0 to -12, and the listener is attached after
  // the reset so that it counts the load alone.
  kept.ResetData();
  EXPECT_EQ(kept.Score(), 0);
  Names names(kept);
  kept.LoadFrom(static_cast<const brelvin::IData&>(*record));
  EXPECT_EQ(kept.Score(), -12);
  EXPECT_EQ(names.Count("Score"), 1);
}

}  // namespace
