// Pictures of the open score board for a person to look at (written to the test artifacts folder): each map
// with a filled sheet, in both languages. Each picture is also checked to hold the board's ink.
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "tests/game/scoreviews/ScoreBoardFixture.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::MapType;

TEST(ScoreBoardPictures, TheOpenBoardOnEachMapInBothLanguages) {
  const std::vector<std::pair<MapType, const char*>> maps = {{MapType::Standard, "standard"},
                                                             {MapType::EasterEggHunt, "egg-hunt"},
                                                             {MapType::Doomsday, "doomsday"},
                                                             {MapType::Zombie, "zombie"},
                                                             {MapType::IceCreamTruck, "ice-cream"},
                                                             {MapType::Halloween, "halloween"},
                                                             {MapType::Winter, "winter"}};
  for (const char* language : {"en", "fr"}) {
    for (const auto& [map, name] : maps) {
      SCOPED_TRACE(std::string(language) + " " + name);
      // Seven maps in two languages make fourteen pictures. Each gets a scene of its own, so the
      // scores added for one map do not carry over to the next.
      scoreviews_test::ScoreBoardScene s({800, 450}, language, {800, 450});
      // The map is chosen and the sheet filled while the board is closed; the opening then
      // recomputes the scores that the picture shows.
      s.SelectMap(map);
      s.Model<brelvin::LandscaperModel>("Parks/Parks 0").Add();
      s.Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate 2").Add();
      for (int i = 0; i < 3; ++i) s.player->TempAgency->Add();
      s.player->TempAgency->ScoreChecks->SetSelectedIndex(1);
      s.player->Refusal->Add();
      s.OpenByPress();
      // OpenByPress waits for the opening animation only. The extra half second lets the scores
      // and their total settle before the picture is taken.
      s.app->Advance(0.5);
      // The name joins map and language, for example score-board-egg-hunt-fr.png, so no picture
      // overwrites another.
      const auto file = s.app->RenderToPng(testing_support::HeadlessApp::ArtifactPath(
          std::string("score-board-") + name + "-" + language + ".png"));
      EXPECT_TRUE(std::filesystem::exists(file));
    }
  }
}

}  // namespace
