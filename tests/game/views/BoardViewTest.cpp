/*
 * Checks how the scoring boards play their animations and tick their boxes. The fixture puts a
 * board on the sheet with an animator and one checkbox view per box of a scoring model, so a tick
 * asked of the board can be read back from the model. The tests move time with app.Frame and
 * app.Advance, then compare tasks, animator states, ticks and logged warnings.
 */
#include "core/animation/AwaitableAnimator.h"
#include "core/animation/OnExitBehaviour.h"
#include "core/interaction/CheckableImageController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/scoring/BisBoardController.h"
#include "game/scoring/BisScoreModel.h"
#include "game/scoring/PoolBoardController.h"
#include "game/scoring/RealEstateBoardController.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "tests/game/views/ViewsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::CheckableImageController;
using brelvin::CheckableModel;

// The waits in the tests are written as fractions of this length, so changing it moves the clips
// and the waits together.
constexpr float kStateSeconds = 0.5f;

// Appear, Disappear, Show and Hide, each half a second long and reporting its end.
std::shared_ptr<engine::AnimatorController> BoardAnimations() {
  auto controller = std::make_shared<engine::AnimatorController>();
  // Idle loops and gets no exit behaviour, so leaving it for a board animation reports no end.
  controller->AddState("Idle").loop = true;
  for (const char* name : {"Appear", "Disappear", "Show", "Hide"}) {
    auto& state = controller->AddState(name);
    state.length = kStateSeconds;
    // Disappear and Hide use the same rising curve as Appear and Show; the tests here look at the
    // state and its end, not at the opacity.
    state.tracks.push_back(
        {"", "CanvasGroup", "Alpha", engine::AnimationCurve::Linear(0, 0, kStateSeconds, 1)});
    state.exitBehaviours.push_back(std::make_shared<brelvin::OnExitBehaviour>());
  }
  controller->SetDefaultState("Idle");
  return controller;
}

class Boards : public views_test::ViewsTest {
 protected:
  // A board object with its animators and one box view per box of `boxes`.
  template <typename Board>
  Board& BuildBoard(const std::string& name, const brelvin::CheckableModelArray& boxes,
                    bool awaitable = true) {
    engine::Object& root = sheet->AddChild(name);
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<engine::Animator>().SetController(BoardAnimations());
    if (awaitable) root.AddComponent<brelvin::AwaitableAnimator>();
    // The board is added while it has no boxes yet, so it must collect them later: when the next
    // frame starts it, or when it is first used.
    auto& board = root.AddComponent<Board>();
    for (std::size_t i = 0; i < boxes.Count(); ++i) {
      engine::Object& box = root.AddChild("Box " + std::to_string(i));
      auto& view = box.AddComponent<CheckableImageController>();
      view.CheckImage = &box.AddChild("Check").AddComponent<engine::Image>();
      // Box view i shows boxes[i], so "Box 1" in a test is the view of model box 1.
      view.SetModel(boxes[i]);
    }
    return board;
  }
  template <typename T>
  T& SheetModel() const {
    T* model = player->GetObject().GetComponentInChildren<T>(true);
    // The exception fails the test with a reason, where the dereference below would crash on a
    // null model.
    if (!model) throw std::logic_error("the sheet has no such model");
    return *model;
  }
  // Copies the whole track in model order, so one comparison also catches a box that was ticked by
  // mistake.
  static std::vector<bool> Ticks(const brelvin::CheckableModelArray& boxes) {
    std::vector<bool> out;
    for (std::size_t i = 0; i < boxes.Count(); ++i) out.push_back(boxes[i]->IsChecked());
    return out;
  }
};

TEST_F(Boards, AppearAndDisappearCompleteWhenTheirAnimationHasRunOut) {
  auto& bis = SheetModel<brelvin::BisScoreModel>();
  auto& board = BuildBoard<brelvin::BisBoardController>("BisBoard", bis.BisChecks);
  app.Frame();
  auto* animator = board.GetObject().GetComponent<engine::Animator>();
  for (const char* state : {"Appear", "Disappear"}) {
    SCOPED_TRACE(state);
    auto task = std::string(state) == "Appear" ? board.StartAppear() : board.StartDisappear();
    EXPECT_TRUE(animator->IsInState(state));
    // 0.6 of 0.5 s is 0.3 s, short of the end; the second wait brings the total to 0.6 s, past it.
    app.Advance(kStateSeconds * 0.6);
    EXPECT_FALSE(task.IsCompleted()) << "still playing";
    app.Advance(kStateSeconds * 0.6);
    EXPECT_TRUE(task.IsCompleted());
  }
}

TEST_F(Boards, ABoardWithoutAnAwaitableAnimatorDoesNotHoldItsStepUp) {
  auto& pools = SheetModel<brelvin::PoolScoreModel>();
  auto& board = BuildBoard<brelvin::PoolBoardController>("PoolBoard", pools.PoolChecks, false);
  app.Frame();
  // With no component to report the end of the animation, the task must already be complete on
  // return, or a step awaiting it would hang. The warning names the board's object.
  auto task = board.StartAppear();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "PoolBoard"));
}

TEST_F(Boards, SetCheckedNextAvailableTicksTheFirstOpenBoxOfTheShownViews) {
  auto& bis = SheetModel<brelvin::BisScoreModel>();
  auto& board = BuildBoard<brelvin::BisBoardController>("BisBoard", bis.BisChecks);
  const std::size_t count = bis.BisChecks.Count();
  // Boxes 0 to 3 are used by index below.
  ASSERT_GE(count, 4u);
  // A hidden box view is not one of the board's boxes.
  board.GetObject().Find("Box 1")->SetActive(false);
  // The box was hidden before this frame starts the board, so the count below shows that hidden
  // views are left out when the boxes are collected.
  app.Frame();
  ASSERT_EQ(board.Checkables().size(), count - 1);

  std::vector<bool> expected(count, false);
  board.SetCheckedNextAvailable();
  expected[0] = true;
  EXPECT_EQ(Ticks(bis.BisChecks), expected);
  EXPECT_TRUE(board.GetObject().Find("Box 0/Check")->GetComponent<engine::Image>()->Enabled())
      << "the ticked box is drawn";

  bis.BisChecks[3]->Check();  // ticked elsewhere: skipped
  expected[3] = true;
  // Box 0 is ticked, box 1 is hidden and box 3 was ticked through its model, so the next open one
  // is box 2.
  board.SetCheckedNextAvailable();
  expected[2] = true;
  EXPECT_EQ(Ticks(bis.BisChecks), expected) << "box 1 has no shown view";
  // Boxes 0, 2 and 3 are ticked by now, which leaves count - 4 shown boxes open; count calls
  // therefore run four past the last one.
  for (std::size_t i = 0; i < count; ++i) board.SetCheckedNextAvailable();
  for (std::size_t i = 0; i < count; ++i) expected[i] = i != 1;
  EXPECT_EQ(Ticks(bis.BisChecks), expected) << "every shown box ticked; the calls left over do nothing";
}

TEST_F(Boards, TheRefusalAndTempBoardsTickTheirOwnTracks) {
  auto& refusals = SheetModel<brelvin::RefusalModel>();
  auto& refusalBoard = BuildBoard<brelvin::RefusalBoardController>("RefusalBoard", refusals.RefusalChecks);
  auto& temps = SheetModel<brelvin::TempAgencyModel>();
  auto& tempBoard = BuildBoard<brelvin::TempAgencyBoardController>("TempAgencyBoard", temps.Checks);
  app.Frame();
  // One call here and two on the other board: the unequal numbers would show a board ticking the
  // wrong track.
  refusalBoard.SetCheckedNextAvailable();
  tempBoard.SetCheckedNextAvailable();
  tempBoard.SetCheckedNextAvailable();
  EXPECT_TRUE(refusals.RefusalChecks[0]->IsChecked());
  EXPECT_FALSE(refusals.RefusalChecks[1]->IsChecked());
  EXPECT_TRUE(temps.Checks[0]->IsChecked());
  EXPECT_TRUE(temps.Checks[1]->IsChecked());
  EXPECT_FALSE(temps.Checks[2]->IsChecked());
}

TEST_F(Boards, ABoardUsedBeforeItStartedTakesItsBoxesThen) {
  auto& refusals = SheetModel<brelvin::RefusalModel>();
  auto& board = BuildBoard<brelvin::RefusalBoardController>("RefusalBoard", refusals.RefusalChecks);
  board.SetCheckedNextAvailable();  // no frame yet: the board has not started
  EXPECT_TRUE(refusals.RefusalChecks[0]->IsChecked());
}

TEST_F(Boards, TheRealEstateBoardPlaysEachStateAtOnce) {
  engine::Object& root = sheet->AddChild("RealEstateBoard");
  root.AddComponent<engine::CanvasGroup>();
  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetController(BoardAnimations());
  auto& board = root.AddComponent<brelvin::RealEstateBoardController>();
  app.Frame();
  struct Case {
    void (brelvin::RealEstateBoardController::*start)();
    const char* state;
  } cases[] = {{&brelvin::RealEstateBoardController::StartShow, "Show"},
               {&brelvin::RealEstateBoardController::StartHide, "Hide"},
               {&brelvin::RealEstateBoardController::StartAppear, "Appear"},
               {&brelvin::RealEstateBoardController::StartDisappear, "Disappear"}};
  // No time passes between the calls, so each start must cut off the state before it, which is
  // still playing.
  for (const Case& c : cases) {
    (board.*c.start)();
    EXPECT_TRUE(animator.IsInState(c.state)) << c.state;
  }
  engine::Object& bare = sheet->AddChild("BareBoard");
  // This object has no animator, so the call can play nothing; it must return and log a warning
  // with the object's name.
  bare.AddComponent<brelvin::RealEstateBoardController>().StartShow();
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "BareBoard"));
}

}  // namespace
