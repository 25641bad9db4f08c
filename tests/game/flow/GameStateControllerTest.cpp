/*
 * Drives the step controller in a scripted scene and checks start-up, step changes, the action
 * bar, the instruction text and failures. The controller tests each build their own FlowScene and
 * move it on with Frame and Advance; one separate test covers the date formatting used in the
 * start message. After StartGame the free sheet is the current step, and most tests then hand
 * MoveToStep a ProbeStep, which records its calls. The probe's onInit hook runs inside the
 * preparation, so a test can write state, change step, start a sequence or throw while a step
 * change is still under way.
 */
#include "core/animation/TaskUtil.h"
#include "core/interaction/ISelectionBehaviour.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/ValidationPanel.h"
#include "core/localization/ShortDateTime.h"
#include "engine/log/Log.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameModel.h"
#include "tests/game/flow/FlowScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::FreeScoreSheetGameStep;
using brelvin::GameStateController;
using brelvin::LocationModel;
using engine::LogLevel;
using flow_test::FlowScene;
using flow_test::ProbeStep;

// Searching backwards from position 0 can match only at the start of the text, so this is a prefix
// test: "Move to step ProbeStep" is kept, a line that merely mentions the phrase later on is not.
// The log order is preserved, which lets callers use back() for the latest step change.
std::vector<std::string> StepLines(const testing_support::LogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log.Texts(LogLevel::Information))
    if (line.rfind("Move to step ", 0) == 0) lines.push_back(line);
  return lines;
}

// The step must be owned by a shared_ptr, because a sequence started in a hook calls
// shared_from_this on it. The four flags stand in the order skippable, canUndo, mustValidate,
// canRestart.
std::shared_ptr<ProbeStep> Probe(GameStateController& controller, ProbeStep::Flags flags,
                                 std::string text = "probe") {
  return std::make_shared<ProbeStep>(controller, flags, std::move(text));
}

TEST(GameStateControllerStartUp, CollectsTheHouseViewsByStreetAndOneFrameLaterOpensTheFreeSheet) {
  FlowScene s;
  s.app->Frame();
  EXPECT_EQ(s.controller->CurrentStep(), nullptr) << "no step in the frame the controller starts";
  EXPECT_TRUE(StepLines(s.app->Log()).empty());
  // The streets have 10, 11 and 12 houses, so the flat list holds 33 views while the dictionary
  // has one entry per street index, 0 to 2.
  ASSERT_EQ(s.controller->Locations.size(), 10u + 11u + 12u);
  ASSERT_EQ(s.controller->LocationsDictionary.size(), 3u);
  for (int street = 0; street < 3; ++street) {
    SCOPED_TRACE(street);
    const auto& views = s.controller->LocationsDictionary.at(street);
    ASSERT_EQ(views.size(), s.houseViews[static_cast<std::size_t>(street)].size());
    // Compared by address and position: the dictionary must hold the scene's own views in house
    // order, not merely the right number of them.
    for (std::size_t i = 0; i < views.size(); ++i)
      EXPECT_EQ(views[i].Get(), s.houseViews[static_cast<std::size_t>(street)][i]);
  }

  s.app->Frame();
  ASSERT_NE(dynamic_cast<FreeScoreSheetGameStep*>(s.controller->CurrentStep()), nullptr);
  EXPECT_FALSE(static_cast<FreeScoreSheetGameStep*>(s.controller->CurrentStep())->Resets());
  EXPECT_EQ(StepLines(s.app->Log()), std::vector<std::string>{"Move to step FreeScoreSheetGameStep"});
  // Only the start of the text is compared, since the date that follows depends on when the test
  // runs.
  EXPECT_EQ(s.instructionText->GetText().rfind("Game started on ", 0), 0u) << s.instructionText->GetText();
  EXPECT_TRUE(s.app->Log().Texts(LogLevel::Warning).empty());
  EXPECT_TRUE(s.app->Log().Texts(LogLevel::Error).empty());
}

TEST(GameStateControllerStartUp, TheFreeSheetLoadsTheSavedGameAndShowsOnlyTheRestartButton) {
  const std::filesystem::path dir = testing_support::HeadlessApp::ArtifactPath("flow-saved-game");
  // Files left by an earlier run that stopped halfway would otherwise be loaded as the saved game.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  brelvin::DateTime started{};
  {
    // The inner scope ends the first scene before the second opens the same directory, so the
    // values can only reach the second one through the saved files. The start date is copied out
    // beforehand because its player goes away with the scene.
    FlowScene first("en", dir);
    first.StartGame();
    first.House(0, 2).SetStreetNumber(5);
    first.House(2, 11).SetStreetNumber(17);
    first.House(1, 3).Fence()->SetIsSet(true);
    started = first.player->GameInfo->StartDate;
    first.player->SaveAll();
  }
  FlowScene second("fr", dir);
  // One frame starts the controller but opens no step yet, which is the moment to see that the
  // sheet is still empty.
  second.app->Frame();
  EXPECT_FALSE(second.House(0, 2).HasStreetNumber()) << "nothing is loaded before the first step";
  second.StartGame();
  EXPECT_EQ(second.House(0, 2).StreetNumber(), 5);
  EXPECT_EQ(second.House(2, 11).StreetNumber(), 17);
  EXPECT_TRUE(second.House(1, 3).Fence()->IsSet());
  EXPECT_EQ(second.HouseView(0, 2).StreetNumberText->GetText(), "5") << "the view shows the loaded number";
  EXPECT_EQ(second.player->GameInfo->StartDate, started);

  // The expected sentence is built with the platform's own locale and the saved date, so it holds
  // on whatever day the test runs.
  const std::string locale = second.app->Platform().Locale();
  EXPECT_EQ(second.instructionText->GetText(), "Partie démarrée le " +
                                                   brelvin::FormatShortDate(started, locale) + " à " +
                                                   brelvin::FormatShortTime(started, locale) + ".");
  EXPECT_FLOAT_EQ(second.ButtonY("Restart"), brelvin::ActionBarController::ShownY);
  for (const char* hidden : {"Skip", "Undo", "Validate"})
    EXPECT_FLOAT_EQ(second.ButtonY(hidden), brelvin::ActionBarController::HiddenY) << hidden;
  std::filesystem::remove_all(dir);
}

// The time zone is passed explicitly, so the results don't depend on the machine's zone. Paris is
// one hour ahead of UTC in December, hence 20:41 becomes 21:41, and the English form puts a narrow
// no-break space (U+202F) before PM.
TEST(ShortDateTime, FollowsTheCulture) {
  // 24 December 2026, 20:41:05 UTC.
  const brelvin::DateTime instant{std::chrono::milliseconds(1798144865000)};
  EXPECT_EQ(brelvin::FormatShortDate(instant, "fr_FR", "UTC"), "24/12/2026");
  EXPECT_EQ(brelvin::FormatShortTime(instant, "fr_FR", "UTC"), "20:41");
  EXPECT_EQ(brelvin::FormatShortDate(instant, "en_US", "UTC"), "12/24/26");
  EXPECT_EQ(brelvin::FormatShortTime(instant, "en_US", "UTC"), "8:41\u202fPM");
  EXPECT_EQ(brelvin::FormatShortTime(instant, "fr_FR", "Europe/Paris"), "21:41");
}

struct BarCase {
  ProbeStep::Flags flags;
};

// The cases run one after another in the same scene, so buttons have to leave as well as arrive:
// Restart is shown by the free sheet and must go in the first case, then come back in the last
// one, when Undo and Validate go.
TEST(GameStateControllerSteps, TheActionBarShowsEachStepsButtons) {
  FlowScene s;
  s.StartGame();
  using F = ProbeStep::Flags;
  // Every step kind of the game, by its flags.
  const std::vector<F> cases = {
      {false, false, false, false},  // card selection, turn end
      {false, false, true, false},   // number placement
      {true, true, true, false},     // surveyor, bis
      {false, true, true, false},    // real-estate agent
      {false, false, false, true},   // game end, free sheet
  };
  for (const F& f : cases) {
    SCOPED_TRACE(testing::Message() << f.skippable << f.canUndo << f.mustValidate << f.canRestart);
    (void)s.controller->MoveToStep(Probe(*s.controller, f));
    // The buttons slide, so their heights are read only after 0.4 seconds, when they have reached
    // their ends.
    s.app->Advance(0.4);
    const auto y = [](bool shown) {
      return shown ? brelvin::ActionBarController::ShownY : brelvin::ActionBarController::HiddenY;
    };
    EXPECT_FLOAT_EQ(s.ButtonY("Skip"), y(f.skippable));
    EXPECT_FLOAT_EQ(s.ButtonY("Undo"), y(f.canUndo));
    EXPECT_FLOAT_EQ(s.ButtonY("Validate"), y(f.mustValidate));
    EXPECT_FLOAT_EQ(s.ButtonY("Restart"), y(f.canRestart));
    EXPECT_FLOAT_EQ(s.canvas->Find("ActionBar/Restart")->Rect().AnchoredPosition().x, 240) << "only y moves";
  }
  // The same flags again: the buttons slide to where they already are.
  s.bar->Refresh();
  s.app->Advance(0.4);
  EXPECT_FLOAT_EQ(s.ButtonY("Restart"), brelvin::ActionBarController::ShownY);
  EXPECT_FLOAT_EQ(s.ButtonY("Skip"), brelvin::ActionBarController::HiddenY);
}

TEST(GameStateControllerSteps, TheValidateButtonFollowsEveryWriteOfCanValidate) {
  FlowScene s;
  s.StartGame();
  auto step = Probe(*s.controller, {false, false, true, false});
  // Set while the step prepares: the controller listens already.
  step->onInit = [](ProbeStep& self) { self.SetCanValidate(true); };
  (void)s.controller->MoveToStep(step);
  s.app->Advance(0.4);
  engine::Button& validate = *s.app->Find(s.ButtonPath("Validate")).GetComponent<engine::Button>();
  EXPECT_TRUE(validate.Interactable());
  int raised = 0;
  // This listener is added after the write made in onInit, so it counts only the writes below: two
  // writes of false give 2, although the second changes nothing.
  step->CanValidateChanged().Add([&](brelvin::IGameStep& sender) {
    EXPECT_EQ(&sender, step.get());
    ++raised;
  });
  step->SetCanValidate(false);
  EXPECT_FALSE(validate.Interactable());
  step->SetCanValidate(false);
  EXPECT_EQ(raised, 2) << "raised on every write, also without a change";

  // Pressing the disabled button does nothing; enabled, it reaches the step.
  s.app->Click(s.ButtonPath("Validate"));
  EXPECT_EQ(step->validations, 0);
  step->SetCanValidate(true);
  s.app->Click(s.ButtonPath("Validate"));
  EXPECT_EQ(step->validations, 1);

  // A replaced step no longer drives the button.
  (void)s.controller->MoveToStep(Probe(*s.controller, {false, false, true, false}));
  // The old step writes false while the button is expected to stay enabled, so a listener left on
  // the replaced step would show up here.
  step->SetCanValidate(false);
  EXPECT_TRUE(validate.Interactable());
}

TEST(GameStateControllerSteps, AStepIsPreparedAndEnteredBeforeItsInstructionIsShown) {
  FlowScene s;
  s.StartGame();
  // Kept as the reference for the two probes below: during both Init and EnterState the controller
  // must still give the free sheet's line.
  const std::string freeSheetLine = s.controller->CurrentInstruction();
  auto step = Probe(*s.controller, {}, "Select a card");
  (void)s.controller->MoveToStep(step);
  EXPECT_EQ(step->calls, (std::vector<std::string>{"Init", "EnterState"}));
  EXPECT_EQ(step->instructionAtInit, freeSheetLine);
  EXPECT_EQ(step->instructionAtEnter, freeSheetLine);
  EXPECT_EQ(s.instructionText->GetText(), "Select a card");
  EXPECT_EQ(StepLines(s.app->Log()).back(), "Move to step ProbeStep");

  auto next = Probe(*s.controller, {}, "next");
  (void)s.controller->MoveToStep(next);
  EXPECT_EQ(step->calls, (std::vector<std::string>{"Init", "EnterState", "ExitState"}));
  // A reload leaves and re-enters the same step without preparing it again, so Init appears once
  // in the list while EnterState appears twice.
  s.controller->ReloadCurrentStep();
  EXPECT_EQ(next->calls, (std::vector<std::string>{"Init", "EnterState", "ExitState", "EnterState"}));
}

TEST(GameStateControllerSteps, AStepReplacedDuringItsPreparationIsDroppedUnentered) {
  FlowScene s;
  s.StartGame();
  std::weak_ptr<ProbeStep> first;
  // The journal is shared with the test because the first step is destroyed before its calls are
  // checked.
  auto firstCalls = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<ProbeStep> second = Probe(*s.controller, {false, false, true, false}, "second");
  {
    auto step = Probe(*s.controller, {true, true, false, true}, "first");
    step->journal = firstCalls;
    // This nested MoveToStep runs to its end inside the first step's Init. When control returns to
    // the outer call, the first step is no longer current, and the outer call must not enter it or
    // show its text or buttons.
    step->onInit = [&](ProbeStep& self) { (void)self.Controller().MoveToStep(second); };
    first = step;
    (void)s.controller->MoveToStep(std::move(step));
  }
  // The local pointer was moved into the call, so once the outer MoveToStep has returned, a living
  // step could only mean that the controller or a subscription still holds it.
  EXPECT_TRUE(first.expired()) << "nothing keeps the replaced step";
  EXPECT_EQ(*firstCalls, (std::vector<std::string>{"Init", "ExitState"})) << "left before it was entered";
  EXPECT_EQ(s.controller->CurrentStep(), second.get());
  EXPECT_EQ(second->calls, (std::vector<std::string>{"Init", "EnterState"}));
  EXPECT_EQ(s.instructionText->GetText(), "second");
  s.app->Advance(0.4);
  EXPECT_FLOAT_EQ(s.ButtonY("Skip"), brelvin::ActionBarController::HiddenY)
      << "the first step's flags never show";
  EXPECT_FLOAT_EQ(s.ButtonY("Validate"), brelvin::ActionBarController::ShownY);
  const auto lines = StepLines(s.app->Log());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "Move to step ProbeStep");
}

TEST(GameStateControllerSteps, AWaitingSequenceOfAReplacedStepGoesNoFurtherAndLetsTheStepGo) {
  FlowScene s;
  s.StartGame();
  engine::Button& validate = *s.app->Find(s.ButtonPath("Validate")).GetComponent<engine::Button>();
  std::weak_ptr<ProbeStep> first;
  bool resumed = false;
  {
    auto step = Probe(*s.controller, {false, false, true, false}, "first");
    // A sequence of the step: after a wait it enables validation, if its step is still current.
    step->onInit = [&resumed](ProbeStep& self) {
      // The lambda captures nothing and takes the step as a parameter by value: a coroutine copies
      // its parameters into its frame but not the captures of its lambda, which is a temporary
      // here. The copied pointer keeps the step alive across the wait, and the flag is a reference
      // to a local that outlives the sequence.
      [](std::shared_ptr<brelvin::GameStepBase> me, bool& done) -> engine::async::Task<void> {
        engine::async::Task<bool> wait = brelvin::TaskUtil::Delay(0.1f, me->Controller());
        co_await wait;
        done = true;
        if (me->IsCurrent()) me->SetCanValidate(true);
      }(self.shared_from_this(), resumed);
    };
    first = step;
    (void)s.controller->MoveToStep(std::move(step));
  }
  auto second = Probe(*s.controller, {false, false, true, false}, "second");
  (void)s.controller->MoveToStep(second);
  // Puts the button in the opposite state to the one the waiting sequence would write, so that a
  // stale write of true would be seen.
  second->SetCanValidate(false);
  EXPECT_FALSE(first.expired()) << "its own sequence still holds it";
  // 0.2 seconds outlast the 0.1 second delay. The sequence resumes, finds its step replaced, skips
  // the write and ends, which releases the last pointer to the step.
  s.app->Advance(0.2);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(first.expired());
  EXPECT_FALSE(validate.Interactable()) << "the stale sequence changed nothing";
  EXPECT_EQ(s.instructionText->GetText(), "second");
}

}  // namespace

namespace {

// The exception must end in the log and not reach the caller. The failed step is already current
// by then, but its entry, instruction and buttons come after Init and so never happen.
TEST(GameStateControllerSteps, AFailingPreparationIsLoggedAndGoesNoFurther) {
  FlowScene s;
  s.StartGame();
  const std::string before = s.instructionText->GetText();
  auto step = std::make_shared<ProbeStep>(*s.controller, ProbeStep::Flags{true, true, true, false}, "broken");
  step->onInit = [](ProbeStep&) { throw std::runtime_error("no sheet to prepare"); };
  (void)s.controller->MoveToStep(step);
  s.app->Advance(0.4);
  EXPECT_TRUE(s.app->Log().Contains(engine::LogLevel::Error, "no sheet to prepare"));
  EXPECT_EQ(s.controller->CurrentStep(), step.get()) << "the step set before the failure stays";
  EXPECT_EQ(step->calls, std::vector<std::string>{"Init"});
  EXPECT_EQ(s.instructionText->GetText(), before);
  EXPECT_FLOAT_EQ(s.ButtonY("Skip"), brelvin::ActionBarController::HiddenY);
  // The next step change still works.
  (void)s.controller->MoveToStep(std::make_shared<ProbeStep>(*s.controller, ProbeStep::Flags{}, "after"));
  // The failed step is still left in the normal way, so a step's ExitState has to cope with an
  // Init that did not finish and an EnterState that was never called.
  EXPECT_EQ(step->calls, (std::vector<std::string>{"Init", "ExitState"}));
  EXPECT_EQ(s.instructionText->GetText(), "after");
}

}  // namespace

namespace {

// One frame leaves the controller started but without a step. The two numbers, one of them
// temporary, give undo and validation something to change if a call got through.
TEST(GameStateControllerStartUp, BeforeTheFirstStepEveryForwardedOperationDoesNothing) {
  FlowScene s;
  s.app->Frame();
  ASSERT_EQ(s.controller->CurrentStep(), nullptr);
  s.House(0, 0).SetStreetNumber(1);
  s.House(0, 1).SetStreetNumber(2);
  s.House(0, 1).SetIsTemporary(true);
  s.controller->UndoAction();
  s.controller->SkipAction();
  s.controller->ValidateAction();
  s.controller->ReloadCurrentStep();
  s.controller->ResetSelection();
  s.controller->ResetSelection(true);
  s.controller->SetCurrentSelection(nullptr);
  EXPECT_EQ(s.controller->CurrentSelection(), nullptr);
  // With no step the restart hands back a task that is already complete and asks no question, so
  // nobody awaiting it would hang.
  auto restart = s.controller->RestartGame();
  EXPECT_TRUE(restart.IsCompleted());
  EXPECT_FALSE(s.popup->IsOpen());
  EXPECT_EQ(s.House(0, 0).StreetNumber(), 1);
  EXPECT_EQ(s.House(0, 1).StreetNumber(), 2);
  EXPECT_FALSE(s.House(0, 0).IsValidated);
}

}  // namespace
