// A finished standard sheet, filled as the scoring tests fill it, read off the open board: every row's
// rendered number and the total are the scores those tests work out by hand from the printed values.
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "tests/game/scoreviews/ScoreBoardFixture.h"
#include "tests/support/StandardSheet.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using scoreviews_test::ScoreBoardScene;

// The game end of the standard sheet: the ranking, then the board opens.
void PlayStandardSheet(ScoreBoardScene& s) {
  testing_support::standard_sheet::Play(*s.player);
  s.player->ComputeEndGame({s.player});
}

TEST(ScoreBoardEndToEnd, AFinishedStandardSheetReadsOffTheOpenBoard) {
  for (const char* language : {"en", "fr"}) {
    SCOPED_TRACE(language);
    ScoreBoardScene s({800, 450}, language, {800, 450});
    s.app->Advance(1);
    PlayStandardSheet(s);
    s.app->Advance(1);
    s.OpenByPress();
    s.app->Advance(0.5);  // the total adds up 0.2 s after its scores settle

    const auto& rows = testing_support::standard_sheet::BoardRows();
    for (const auto& [row, text] : rows) {
      SCOPED_TRACE(row);
      EXPECT_TRUE(s.app->Find(s.Row(row)).ActiveInHierarchy());
      EXPECT_EQ(s.TextAt(s.Row(row) + "/Score"), text);
    }
    EXPECT_EQ(s.TextAt(s.TotalRow() + "/Score"), testing_support::standard_sheet::kTotal);
    s.app->RenderToPng(testing_support::HeadlessApp::ArtifactPath(
        std::string("score-board-finished-standard-") + language + ".png"));
  }
}

}  // namespace
