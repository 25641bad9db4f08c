/*
 * Plays the sheet through clicks, the back key and the clock, and checks the flow's step, the
 * popup and the houses. `StartedApp` runs the scene past its first step, so the tests that use it
 * begin with the action bar settled. `House` writes and reads the model directly, while `Text`
 * reads what the screen shows. Between a click and the checks that depend on it the clock has to
 * advance.
 */
#include "core/interaction/PopupController.h"
#include "core/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/flow/ActionBarController.h"
#include "game/flow/GameStateController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_scene_test;
using brelvin::LocationModel;

// The trailing slash lets a button's name be appended as it is.
constexpr const char* kBar = "Canvas/SafeArea/ActionBar/";
constexpr const char* kOk = "Canvas/SafeArea/Popup/Box/Validate";
constexpr const char* kCancel = "Canvas/SafeArea/Popup/Box/Cancel";

// Both indices count from 0, so (2, 5) is the sixth house of the third street. They must not be
// negative: the casts would turn -1 into a huge index.
LocationModel& House(const brelvin::SheetScene& s, int street, int index) {
  return *s.Player->Locations->Rows[static_cast<std::size_t>(street)]
              ->Locations[static_cast<std::size_t>(index)];
}

// The object at `path` must carry an `engine::Text`, because the component is used without a null
// check.
std::string Text(SceneApp& s, const std::string& path) {
  return s.app.Find(path).GetComponent<engine::Text>()->GetText();
}

// The app as a player starts it: the first step has come and the bar has slid its buttons into place.
struct StartedApp : SceneApp {
  // These 0.5 s come on top of the two frames that `SceneApp` runs in its own constructor.
  explicit StartedApp(testing_support::HeadlessApp::Options options = Screen(1280, 720))
      : SceneApp(std::move(options)) {
    app.Advance(0.5);
  }
};

TEST(SheetFlow, StartUpLandsInTheFreeSheetWithItsInstructionAndOnlyTheRestartButton) {
  StartedApp s;
  EXPECT_TRUE(s.app.Log().Contains(engine::LogLevel::Information, "Move to step FreeScoreSheetGameStep"));
  ASSERT_NE(s.scene.Flow->CurrentStep(), nullptr);
  EXPECT_EQ(Text(s, "Canvas/SafeArea/Instruction"), s.scene.Flow->CurrentInstruction());
  // `rfind` with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the instruction free.
  EXPECT_EQ(Text(s, "Canvas/SafeArea/Instruction").rfind("Game started on ", 0), 0u);
  const auto y = [&](const char* button) {
    return s.app.Find(std::string(kBar) + button).Rect().AnchoredPosition().y;
  };
  EXPECT_FLOAT_EQ(y("RestartButton"), brelvin::ActionBarController::ShownY);
  for (const char* hidden : {"UndoButton", "SkipButton", "ValidateButton"})
    EXPECT_FLOAT_EQ(y(hidden), brelvin::ActionBarController::HiddenY) << hidden;
  // The free sheet computes where numbers may go: an empty house is open to the rail again.
  EXPECT_TRUE(House(s.scene, 1, 3).IsAllowed());
  EXPECT_TRUE(s.app.Log().Texts(engine::LogLevel::Error).empty());
}

TEST(SheetFlow, NothingIsShownBeforeTheFirstStepHasLoadedTheSheet) {
  TempDir data;
  {
    // The inner scope ends the first app, whose quit has saved the 7, before the second one opens
    // the same folder. `data` is declared outside it so that the folder outlives both.
    SceneApp first(Screen(1280, 720, "en", data.Path()));
    House(first.scene, 0, 2).SetStreetNumber(7);
    first.app.Quit();
  }
  // A bare app instead of `SceneApp`, whose constructor would already have run the two frames
  // examined one at a time below.
  testing_support::HeadlessApp app(Screen(1280, 720, "en", data.Path()));
  const brelvin::SheetScene scene =
      brelvin::BuildSheetScene(app.Scene(), app.Platform(), brelvin::DefaultLayoutDir());
  app.Frame();
  EXPECT_EQ(scene.Flow->CurrentStep(), nullptr);
  EXPECT_EQ(app.Platform().PresentCount(), 0) << "an empty sheet would flash before the saved one";
  app.Frame();
  ASSERT_NE(scene.Flow->CurrentStep(), nullptr) << "the step comes one frame after start-up";
  EXPECT_EQ(House(scene, 0, 2).StreetNumber(), 7);
  EXPECT_EQ(app.Platform().PresentCount(), 1) << "the first frame shown is the loaded sheet";
}

TEST(SheetFlow, RestartDeclinedLeavesTheSheetAndConfirmedClearsIt) {
  StartedApp s(Screen(1280, 720, "fr"));
  // Two streets and a fence are filled, so a reset that missed a street or the fences would show.
  House(s.scene, 0, 0).SetStreetNumber(3);
  House(s.scene, 2, 5).SetStreetNumber(9);
  House(s.scene, 2, 5).Fence()->SetIsSet(true);
  s.app.Advance(0.5);

  s.app.Click(std::string(kBar) + "RestartButton");
  s.app.Advance(0.5);
  ASSERT_TRUE(s.scene.Popup->IsOpen());
  EXPECT_EQ(Text(s, "Canvas/SafeArea/Popup/Box/Title"),
            brelvin::LocalizationManager::Instance()->GetLocalizedValue("confirm_reset"));
  // The comparison above would hold in either language. The French word shows which table is in
  // use.
  EXPECT_NE(Text(s, "Canvas/SafeArea/Popup/Box/Title").find("partie"), std::string::npos) << "in French";
  s.app.Click(kCancel);
  s.app.Advance(0.5);
  EXPECT_FALSE(s.scene.Popup->IsOpen());
  EXPECT_EQ(House(s.scene, 0, 0).StreetNumber(), 3);
  EXPECT_EQ(House(s.scene, 2, 5).StreetNumber(), 9);
  EXPECT_TRUE(House(s.scene, 2, 5).Fence()->IsSet());

  // The menu's new game asks the same question; Ok clears the sheet.
  s.app.Click("Canvas/SafeArea/Menu");
  // The menu needs this time to open before its item can be clicked.
  s.app.Advance(0.4);
  s.app.Click("Canvas/SafeArea/Panels/MenuPanel/Content/RestartItem");
  s.app.Advance(0.5);
  ASSERT_TRUE(s.scene.Popup->IsOpen());
  s.app.Click(kOk);
  s.app.Advance(0.5);
  EXPECT_FALSE(s.scene.Popup->IsOpen());
  // -1 is the number of a house with nothing written in it.
  EXPECT_EQ(House(s.scene, 0, 0).StreetNumber(), -1);
  EXPECT_EQ(House(s.scene, 2, 5).StreetNumber(), -1);
  EXPECT_FALSE(House(s.scene, 2, 5).Fence()->IsSet());
  // The restart and quit questions share one popup and its buttons, so this shows that Ok answered
  // the right one.
  EXPECT_EQ(s.app.QuitRequests(), 0);
}

TEST(SheetFlow, TheBackKeyAnswersThePopupElseAsksBeforeQuittingInThePlayersLanguage) {
  for (const char* language : {"en", "fr"}) {
    StartedApp s(Screen(1280, 720, language));
    // Read after `s` is built, so that each pass compares with the text of its own language.
    const std::string exit = brelvin::LocalizationManager::Instance()->GetLocalizedValue("confirm_exit");

    // Nothing open: the back key asks whether to quit; Cancel stays.
    s.app.Back();
    s.app.Advance(0.5);
    ASSERT_TRUE(s.scene.Popup->IsOpen()) << language;
    EXPECT_EQ(Text(s, "Canvas/SafeArea/Popup/Box/Title"), exit);
    s.app.Click(kCancel);
    s.app.Advance(0.5);
    EXPECT_EQ(s.app.QuitRequests(), 0);

    // A question on screen: the back key answers it as Cancel, and asks nothing more.
    s.app.Click(std::string(kBar) + "RestartButton");
    s.app.Advance(0.5);
    ASSERT_TRUE(s.scene.Popup->IsOpen());
    s.app.Back();
    s.app.Advance(0.5);
    // If the back key had also asked its own question, the popup would be open again here.
    EXPECT_FALSE(s.scene.Popup->IsOpen()) << "the back key answered the restart question";
    EXPECT_EQ(s.app.QuitRequests(), 0);

    // Asked again and answered Ok: the app quits.
    s.app.Back();
    s.app.Advance(0.5);
    ASSERT_TRUE(s.scene.Popup->IsOpen());
    s.app.Click(kOk);
    // Once quitting, the loop runs no more frames: the clock stands still.
    s.app.Frames(2);
    // Exactly 1 also shows that neither the Cancel nor the back key's answer above was counted as
    // a request to quit.
    EXPECT_EQ(s.app.QuitRequests(), 1) << language;
  }
}

}  // namespace
