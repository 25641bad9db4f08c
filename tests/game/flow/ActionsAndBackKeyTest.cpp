/*
 * Plays the game flow as a player would, with clicks, back presses and passing time, and checks
 * the popup, the current step and the marks on the sheet after each. FlowScene holds the app, the
 * controller and the sheet, and StartGame has to come before a test acts on them. Probe steps
 * stand in for turn steps: their flags decide what the controller may do, and the step factories
 * decide where undo and skip lead. Step changes are counted from the log. The closing tests cover
 * the selection handlers and the validation panel, where lifetimes matter most.
 */
#include "core/interaction/ISelectionBehaviour.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/ModalResponse.h"
#include "core/interaction/ValidationPanel.h"
#include "engine/log/Log.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameModel.h"
#include "tests/game/flow/FlowScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::FreeScoreSheetGameStep;
using brelvin::GameStateController;
using flow_test::FlowScene;
using flow_test::ProbeStep;

int StepChanges(const testing_support::LogCapture& log) {
  int n = 0;
  // Searching backwards from position 0 can match only at the start of the line, so the words
  // further inside a message do not count.
  for (const std::string& line : log.Texts(engine::LogLevel::Information))
    n += line.rfind("Move to step ", 0) == 0;
  return n;
}

bool PopupShown(const FlowScene& s) {
  // Both are asked because they part ways on closing: the popup stops being open at once, while
  // its object may stay active for a moment longer.
  return s.popup->IsOpen() && s.popup->Popup->ActiveInHierarchy();
}

// --- the back key

TEST(BackKey, WithNothingOpenItAsksToQuitAndQuitsOnOk) {
  FlowScene s;
  s.StartGame();
  s.app->Back();
  ASSERT_TRUE(PopupShown(s));
  EXPECT_EQ(s.popup->TitleText->GetText(), "Quit the app?");
  // The click is made after 0.3 s; the back key, as the next test shows, is answered without such
  // a wait.
  s.app->Advance(0.3);
  s.app->Click("Canvas/Popup/Box/Cancel");
  EXPECT_FALSE(s.popup->IsOpen());
  EXPECT_EQ(s.app->QuitRequests(), 0);

  // Asking a second time shows that the cancelled question left nothing behind that blocks a new
  // one.
  s.app->Back();
  ASSERT_TRUE(PopupShown(s));
  s.app->Advance(0.3);
  s.app->Click("Canvas/Popup/Box/Validate");
  EXPECT_EQ(s.app->QuitRequests(), 1);
}

TEST(BackKey, AnswersAnOpenPopupWithCancel) {
  FlowScene s;
  s.StartGame();
  // A restart would clear this number, so it shows later whether one took place.
  s.House(0, 0).SetStreetNumber(4);
  s.app->Click(s.ButtonPath("Restart"));
  ASSERT_TRUE(PopupShown(s));
  s.app->Back();
  EXPECT_FALSE(s.popup->IsOpen()) << "the question is answered, no other opens";
  s.app->Advance(0.3);
  EXPECT_FALSE(s.popup->Popup->ActiveSelf());
  EXPECT_EQ(s.House(0, 0).StreetNumber(), 4) << "cancelled: no restart";
  EXPECT_EQ(s.app->QuitRequests(), 0);
  // The one change is the step that StartGame moved to.
  EXPECT_EQ(StepChanges(s.app->Log()), 1);
}

TEST(BackKey, ClosesAnOpenScoreBoardFirst) {
  FlowScene s;
  s.StartGame();
  s.scoreBoard->open = true;
  s.app->Back();
  EXPECT_FALSE(s.scoreBoard->open);
  EXPECT_EQ(s.scoreBoard->closes, 1);
  EXPECT_FALSE(s.popup->IsOpen());
  // The same key now gets past the board: the close count stays at 1 and the quit question opens.
  s.app->Back();
  EXPECT_EQ(s.scoreBoard->closes, 1);
  EXPECT_TRUE(s.popup->IsOpen()) << "with the board closed, back asks to quit";
}

TEST(BackKey, AsksInTheDevicesLanguage) {
  FlowScene s("fr");
  s.StartGame();
  s.app->Back();
  // The escapes are the UTF-8 bytes of a curly apostrophe and of the no-break space before the
  // question mark. The literal is split after the apostrophe because a hex escape takes in as many
  // hex digits as follow, and the a of the next word is one.
  EXPECT_EQ(s.popup->TitleText->GetText(),
            "Quitter l\xe2\x80\x99"
            "application\xc2\xa0?");
  EXPECT_EQ(s.popup->ValidateLabel->GetText(), "Valider");
  EXPECT_EQ(s.popup->CancelLabel->GetText(), "Annuler");
}

// --- restart

TEST(Restart, DeclinedLeavesTheSheetAndTheStep) {
  FlowScene s;
  s.StartGame();
  // Kept for its address: the same object must still be current afterwards, not just a step of the
  // same kind.
  brelvin::IGameStep* step = s.controller->CurrentStep();
  s.House(1, 4).SetStreetNumber(9);
  s.House(1, 4).Fence()->SetIsSet(true);
  s.app->Click(s.ButtonPath("Restart"));
  ASSERT_TRUE(PopupShown(s));
  EXPECT_EQ(s.popup->TitleText->GetText(), "Start a new game? The current sheet will be cleared.");
  s.app->Advance(0.3);
  s.app->Click("Canvas/Popup/Box/Cancel");
  s.app->Advance(0.3);
  EXPECT_EQ(s.controller->CurrentStep(), step);
  EXPECT_EQ(s.House(1, 4).StreetNumber(), 9);
  EXPECT_TRUE(s.House(1, 4).Fence()->IsSet());
  EXPECT_EQ(StepChanges(s.app->Log()), 1);
}

TEST(Restart, ConfirmedClearsTheSheetAndStartsANewFreeSheet) {
  FlowScene s;
  s.StartGame();
  s.House(1, 4).SetStreetNumber(9);
  // Zero is a number a house can hold, so clearing has to leave the house without a number, not
  // with 0.
  s.House(2, 0).SetStreetNumber(0);
  s.House(1, 4).Fence()->SetIsSet(true);
  // Taken before the restart. The check below accepts an equal date, as the clock may not have
  // moved on between the two.
  const brelvin::DateTime before = s.player->GameInfo->StartDate;
  s.app->Click(s.ButtonPath("Restart"));
  s.app->Advance(0.3);
  s.app->Click("Canvas/Popup/Box/Validate");
  // The cast gives null for a step of another type, so the assertion also checks the kind of step
  // the restart led to.
  auto* step = dynamic_cast<FreeScoreSheetGameStep*>(s.controller->CurrentStep());
  ASSERT_NE(step, nullptr);
  EXPECT_TRUE(step->Resets());
  // One change from StartGame and one from the restart.
  EXPECT_EQ(StepChanges(s.app->Log()), 2);
  EXPECT_FALSE(s.House(1, 4).HasStreetNumber());
  EXPECT_FALSE(s.House(2, 0).HasStreetNumber());
  EXPECT_FALSE(s.House(1, 4).Fence()->IsSet());
  EXPECT_EQ(s.HouseView(1, 4).StreetNumberText->GetText(), "");
  EXPECT_GE(s.player->GameInfo->StartDate, before);
  for (int street = 0; street < 3; ++street)
    for (int i = 0; i < static_cast<int>(s.houseViews[static_cast<std::size_t>(street)].size()); ++i)
      EXPECT_TRUE(s.House(street, i).IsAllowed())
          << street << "/" << i << ": every house takes a number again";
}

TEST(Restart, OnlyAStepThatAllowsItRestarts) {
  FlowScene s;
  s.StartGame();
  (void)s.controller->MoveToStep(std::make_shared<ProbeStep>(*s.controller, ProbeStep::Flags{}, "turn"));
  // With its default flags the step does not allow a restart. The request is then dropped before
  // the question is asked, so no popup opens.
  s.House(0, 1).SetStreetNumber(2);
  (void)s.controller->RestartGame();
  EXPECT_FALSE(s.popup->IsOpen());
  EXPECT_EQ(s.House(0, 1).StreetNumber(), 2);
}

// --- undo, skip, validate

// This turn's marks on the sheet: a temporary number, a number written this turn, a number of an earlier
// turn, a temporary fence, and a bis mark that lost its number.
struct TurnMarks {
  explicit TurnMarks(FlowScene& s) : scene(s) {
    s.House(0, 0).SetStreetNumber(3);
    // This flag is what sets an earlier turn apart: the number in the next house is just as
    // permanent but not validated, so undo takes it back and leaves this one.
    s.House(0, 0).IsValidated = true;
    s.House(0, 1).SetStreetNumber(5);
    s.House(0, 2).SetStreetNumber(6);
    s.House(0, 2).SetIsTemporary(true);
    s.House(1, 2).Fence()->SetIsSet(true);
    s.House(1, 2).Fence()->SetIsTemporary(true);
    // The house gets the mark and no number, so a cleanup that looked only at numbered houses
    // would miss it.
    s.House(2, 5).SetIsBis(true);
  }
  FlowScene& scene;
};

std::shared_ptr<ProbeStep> MoveToProbe(FlowScene& s, ProbeStep::Flags flags, const std::string& text) {
  auto step = std::make_shared<ProbeStep>(*s.controller, flags, text);
  (void)s.controller->MoveToStep(step);
  // Time passes before the step is handed back, so callers can click straight away.
  s.app->Advance(0.4);
  // The caller's share keeps the step alive after the controller has moved on, so its counters can
  // still be read.
  return step;
}

TEST(TurnActions, UndoTakesBackThisTurnAndReturnsToTheNumberPlacement) {
  FlowScene s;
  s.StartGame();
  std::shared_ptr<ProbeStep> placement;
  // The pointer is filled only when the controller calls the factory, so a null one below means
  // that undo never asked for the step. The lambda holds it by reference, and both live until the
  // end of the test.
  s.controller->LocationSelectionStepFactory = [&](GameStateController& c) {
    placement = std::make_shared<ProbeStep>(c, ProbeStep::Flags{false, false, true, false}, "place");
    return placement;
  };
  MoveToProbe(s, {true, true, true, false}, "bis");
  TurnMarks marks(s);
  s.app->Click(s.ButtonPath("Undo"));
  ASSERT_NE(placement, nullptr);
  // The controller uses the very step the factory returned.
  EXPECT_EQ(s.controller->CurrentStep(), placement.get());
  EXPECT_EQ(s.House(0, 0).StreetNumber(), 3) << "an earlier turn's number stays";
  EXPECT_FALSE(s.House(0, 1).HasStreetNumber());
  EXPECT_FALSE(s.House(0, 2).HasStreetNumber());
  EXPECT_FALSE(s.House(0, 2).IsTemporary());
  EXPECT_FALSE(s.House(1, 2).Fence()->IsSet());
  EXPECT_FALSE(s.House(1, 2).Fence()->IsTemporary());
  EXPECT_FALSE(s.House(2, 5).IsBis());
  // The instruction line follows the step change, from the old step's text to the new one's.
  EXPECT_EQ(s.instructionText->GetText(), "place");
}

TEST(TurnActions, SkipKeepsNothingTemporaryAndConfirmsTheRest) {
  FlowScene s;
  s.StartGame();
  std::shared_ptr<ProbeStep> turnEnd;
  // Skip ends the turn, so it asks for its step here and not from the factory that undo uses.
  s.controller->TurnEndStepFactory = [&](GameStateController& c) {
    turnEnd = std::make_shared<ProbeStep>(c, ProbeStep::Flags{}, "end");
    return turnEnd;
  };
  MoveToProbe(s, {true, true, true, false}, "fence");
  TurnMarks marks(s);
  s.app->Click(s.ButtonPath("Skip"));
  ASSERT_NE(turnEnd, nullptr);
  EXPECT_EQ(s.controller->CurrentStep(), turnEnd.get());
  EXPECT_FALSE(s.House(0, 2).HasStreetNumber()) << "the temporary number is gone, not confirmed";
  // Dropping the temporary marks has to come before confirming the rest. In the other order this
  // house could end up validated without a number.
  EXPECT_FALSE(s.House(0, 2).IsValidated);
  EXPECT_EQ(s.House(0, 1).StreetNumber(), 5);
  EXPECT_TRUE(s.House(0, 1).IsValidated) << "this turn's number is confirmed";
  EXPECT_FALSE(s.House(1, 2).Fence()->IsSet());
  EXPECT_FALSE(s.House(2, 5).IsBis());
}

TEST(TurnActions, UndoAndSkipChangeNothingWhereTheStepRefusesThem) {
  FlowScene s;
  s.StartGame();
  int built = 0;
  s.controller->LocationSelectionStepFactory = [&](GameStateController& c) {
    ++built;
    return std::make_shared<ProbeStep>(c, ProbeStep::Flags{}, "place");
  };
  // Both factories share one counter, so a single check covers a step built by either action.
  s.controller->TurnEndStepFactory = s.controller->LocationSelectionStepFactory;
  // The first two flags are false here, where the tests in which undo and skip work have them
  // true.
  auto step = MoveToProbe(s, {false, false, true, false}, "place the number");
  TurnMarks marks(s);
  // Called on the controller and not through the buttons, so it is the controller's own refusal
  // that is tested.
  s.controller->UndoAction();
  s.controller->SkipAction();
  EXPECT_EQ(built, 0);
  EXPECT_EQ(s.controller->CurrentStep(), step.get());
  EXPECT_EQ(s.House(0, 1).StreetNumber(), 5);
  EXPECT_EQ(s.House(0, 2).StreetNumber(), 6);
  EXPECT_TRUE(s.House(0, 2).IsTemporary());
  EXPECT_TRUE(s.House(1, 2).Fence()->IsSet());
  EXPECT_TRUE(s.House(2, 5).IsBis());
  EXPECT_FALSE(s.House(0, 1).IsValidated);
}

TEST(TurnActions, WithoutTheGuidedStepsUndoAndSkipSayWhyAndChangeNothing) {
  FlowScene s;
  s.StartGame();
  // The step allows both actions, but neither factory was set, so there is no step to go to. That
  // has to be found out before the sheet is touched, or the turn's marks would be lost with no
  // move to follow.
  auto step = MoveToProbe(s, {true, true, true, false}, "bis");
  TurnMarks marks(s);
  s.app->Click(s.ButtonPath("Undo"));
  s.app->Click(s.ButtonPath("Skip"));
  EXPECT_EQ(s.controller->CurrentStep(), step.get());
  EXPECT_EQ(s.House(0, 2).StreetNumber(), 6);
  EXPECT_TRUE(s.House(1, 2).Fence()->IsSet());
  EXPECT_TRUE(s.app->Log().Contains(engine::LogLevel::Warning, "Undo has no step"));
  EXPECT_TRUE(s.app->Log().Contains(engine::LogLevel::Warning, "Skip has no step"));
}

TEST(TurnActions, ValidateGoesToTheCurrentStepOnly) {
  FlowScene s;
  s.StartGame();
  s.controller->BindActionBarButtons();  // bound again: still one action per press
  auto first = MoveToProbe(s, {false, false, true, false}, "one");
  // Set before the press, as is done for the second step below.
  first->SetCanValidate(true);
  s.app->Click(s.ButtonPath("Validate"));
  EXPECT_EQ(first->validations, 1);
  auto second = MoveToProbe(s, {false, false, true, false}, "two");
  second->SetCanValidate(true);
  s.app->Click(s.ButtonPath("Validate"));
  // The first step is still alive but no longer current, so its count must not grow.
  EXPECT_EQ(first->validations, 1);
  EXPECT_EQ(second->validations, 1);
}

// --- the handlers score elements register

class CountingHandler : public brelvin::ISelectionHandler {
 public:
  // Holds a reference to the behaviour's journal, so a handler must be gone before the behaviour
  // is. The number is that of the build that made it.
  explicit CountingHandler(std::vector<std::string>& journal, int n) : _journal(journal), _n(n) {}
  void Reset() override { _journal.push_back("reset " + std::to_string(_n)); }
  void Dispose() override { _journal.push_back("dispose " + std::to_string(_n)); }

 private:
  std::vector<std::string>& _journal;
  int _n;
};

class CountingBehaviour : public brelvin::ISelectionBehaviour {
 public:
  std::unique_ptr<brelvin::ISelectionHandler> BuildSelectionHandler() override {
    // Counted up before use, so numbering starts at 1 and the handler made on the next line
    // carries the number just written.
    journal.push_back("build " + std::to_string(++built));
    return std::make_unique<CountingHandler>(journal, built);
  }
  std::vector<std::string> journal;
  int built = 0;
};

TEST(HandlerRegistry, KeepsOneHandlerPerIdAndDisposesWhatItDrops) {
  FlowScene s;
  s.StartGame();
  CountingBehaviour behaviour;
  s.controller->RegisterSelectionHandler(7, behaviour);
  s.controller->RegisterSelectionHandler(7, behaviour);
  // The new handler is built before the old one is disposed of, and the replaced one is disposed
  // of once.
  EXPECT_EQ(behaviour.journal, (std::vector<std::string>{"build 1", "build 2", "dispose 1"}));
  EXPECT_EQ(s.controller->SelectionBehaviourDictionary().size(), 1u);
  // An id that was never registered is passed over without an error.
  s.controller->UnregisterSelectionHandler(8);
  s.controller->UnregisterSelectionHandler(7);
  EXPECT_EQ(behaviour.journal.back(), "dispose 2");
  EXPECT_TRUE(s.controller->SelectionBehaviourDictionary().empty());
  s.controller->UnregisterSelectionHandler(7);
  // Two builds and two disposals. The repeated call finds nothing under the id and disposes of
  // nothing again.
  EXPECT_EQ(behaviour.journal.size(), 4u);
}

// --- the validation panel next to a house

TEST(ValidationPanel, OpensBelowAHouseHighOnTheScreenAndAboveOneLowerDown) {
  FlowScene s;
  s.StartGame();
  auto step = MoveToProbe(s, {false, false, true, false}, "place");
  const float screenHeight = 450;
  for (const auto& [street, below] : std::vector<std::pair<int, bool>>{{0, true}, {2, false}}) {
    SCOPED_TRACE(street);
    brelvin::LocationController& house = s.HouseView(street, 3);
    // Checks the scene before the panel: the houses must lie on the expected sides of 0.55 * 450 =
    // 247.5, with y growing upwards. Otherwise a changed layout would look like a fault of the
    // panel.
    ASSERT_EQ(house.Rect().Position().y > 0.55f * screenHeight, below);
    brelvin::ValidationPanel& panel = step->BuildValidationPanel(house);
    EXPECT_EQ(panel.GetObject().Parent(), &house.GetObject());
    s.app->Frame();
    const engine::Rect houseRect = house.Rect().WorldRect();
    const engine::Rect panelRect = panel.Rect().WorldRect();
    // Since y grows upwards, a panel below has its top edge no higher than the house's bottom
    // edge, and one above has its bottom edge no lower than the house's top edge.
    if (below)
      EXPECT_LE(panelRect.yMax(), houseRect.y) << "the panel clears the house from below";
    else
      EXPECT_GE(panelRect.y, houseRect.yMax()) << "the panel clears the house from above";
    ASSERT_NE(panel.ValidationButton.Get(), nullptr);
    ASSERT_NE(panel.CancelButton.Get(), nullptr);
  }
}

TEST(ValidationPanel, ClosingThePanelForgetsItsListenersAndKeepsAPermanentNumber) {
  FlowScene s;
  s.StartGame();
  auto step = MoveToProbe(s, {false, false, true, false}, "place");
  brelvin::LocationController& house = s.HouseView(2, 1);
  s.House(2, 1).SetStreetNumber(8);
  brelvin::ValidationPanel& panel = step->BuildValidationPanel(house);
  int presses = 0;
  panel.ValidationButton->OnClick().Add([&] { ++presses; });
  s.controller->SetCurrentValidation(&panel);
  s.controller->CurrentEditedLoc = &house;
  // A weak reference: it does not keep the panel alive and turns false once the panel is freed,
  // which the plain reference above cannot show.
  engine::Ref<brelvin::ValidationPanel> ref(panel);

  step->ResetCurrentLoc(false);
  EXPECT_EQ(s.controller->CurrentActionPanel.Get(), nullptr) << "a closed panel counts as none at once";
  // The panel object still exists here, as it is freed only with the next frame. After that frame
  // the plain reference must not be used any more.
  EXPECT_FALSE(panel.ValidationButton->OnClick().HasHandlers());
  EXPECT_EQ(s.House(2, 1).StreetNumber(), 8) << "a permanent number stays";
  // With false as the argument the edited house stays selected.
  EXPECT_EQ(s.controller->CurrentEditedLoc.Get(), &house);
  s.app->Frame();
  EXPECT_FALSE(ref) << "the panel is freed";

  // The number is still 8 and only its mark changes. Together with true as the argument, the call
  // now takes the number back and lets go of the edited house, and it does so with no panel open.
  s.House(2, 1).SetIsTemporary(true);
  step->ResetCurrentLoc(true);
  EXPECT_FALSE(s.House(2, 1).HasStreetNumber()) << "a temporary number is taken back";
  EXPECT_EQ(s.controller->CurrentEditedLoc.Get(), nullptr);
}

}  // namespace
