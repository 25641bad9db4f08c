/*
 * Checks the city plan views: a stack that fans its cards out and folds them back, and the single
 * card that shows points, estates and a score marker. BuildStack makes one card view per plan
 * model and puts the stack component over them. Tests then click the stack or call its sequences,
 * advance the clock and read positions and scales. Because the cards of a sequence start 0.05 s
 * apart, many checks depend on the exact sum of the time advanced so far.
 */
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/PlansModel.h"
#include "game/sheet/HousingEstateController.h"
#include "tests/game/scoreviews/ScoreViewsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::PlanCardController;
using brelvin::PlansCardController;
using brelvin::PlansViewState;
using engine::Vec2;
using engine::Vec3;

// Seconds that one card's move or scaling takes. It is longer than the 0.05 s between two starts,
// so the moves of neighbouring cards overlap.
constexpr float kMove = 0.2f;

class PlanViews : public scoreviews_test::ScoreViewsTest {
 protected:
  // A stack in an area 1000 wide, with one card view per plan card of the sheet, laid out closed.
  void BuildStack() {
    // The width of 1000 decides the open places: three cards split it into four equal parts, at
    // 250, 500 and 750.
    engine::Object& area = canvas->AddChild("Area");
    area.Rect().SetSizeDelta({1000, 600});
    engine::Object& stackObject = Pressable("Plans", {200, 120}, &area);
    for (std::size_t i = 0; i < player->Plans->Cards.Count(); ++i) {
      engine::Object& cardObject = stackObject.AddChild("Plan " + std::to_string(i));
      cardObject.Rect().SetSizeDelta({160, 220});
      cardObject.AddComponent<engine::Image>();
      cardObject.Rect().SetAnchoredPosition(PlansCardController::ClosedPositions[i]);
      cardObject.Rect().SetLocalScale(PlansCardController::SmallScale);
      cards.push_back(&BuildCard(cardObject, *player->Plans->Cards[i]));
    }
    // The stack component is added after its card views. Nothing here fills its
    // PlanCardControllers, yet the first test expects three of them once the frame has run.
    stack = &stackObject.AddComponent<PlansCardController>();
    app->Frame();
  }
  PlanCardController& BuildCard(engine::Object& o, brelvin::PlanCardModel& model) {
    auto& card = o.AddComponent<PlanCardController>();
    card.MinPoints = &o.AddChild("MinPoints").AddComponent<engine::Text>();
    card.MaxPoints = &o.AddChild("MaxPoints").AddComponent<engine::Text>();
    card.HousingEstates = &o.AddChild("HousingEstates");
    card.ScoreMarker = &o.AddChild("ScoreMarker");
    // The marker's starting place matters to the marker test: earning points shifts x to -30 or
    // 70, while y stays at -80.
    card.ScoreMarker->Rect().SetAnchoredPosition({0, -80});
    card.PositionAnimator =
        &AddAnimator<brelvin::Vector2PropertyAnimator, Vec2>(o, "AnchoredPosition", kMove);
    card.ScaleAnimator = &AddAnimator<brelvin::Vector3PropertyAnimator, Vec3>(o, "LocalScale", kMove);
    // The model is set last, when the texts, the estate holder and the animators are already in
    // place for it to draw into.
    card.SetModel(&model);
    return card;
  }
  Vec2 At(std::size_t card) const { return cards[card]->Rect().AnchoredPosition(); }
  Vec3 Scale(std::size_t card) const { return cards[card]->Rect().LocalScale(); }

  PlansCardController* stack = nullptr;
  std::vector<PlanCardController*> cards;
};

TEST_F(PlanViews, APressOpensTheStackSideBySideAndASecondPressClosesIt) {
  BuildStack();
  ASSERT_EQ(cards.size(), 3u);
  ASSERT_EQ(stack->PlanCardControllers.size(), 3u);
  app->Click("Canvas/Area/Plans");
  EXPECT_EQ(stack->ViewState, PlansViewState::Opened) << "the state changes when the sequence starts";
  app->Advance(1);
  EXPECT_EQ(At(0), (Vec2{250, 0}));
  EXPECT_EQ(At(1), (Vec2{500, 0}));
  EXPECT_EQ(At(2), (Vec2{750, 0}));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Scale(i), (Vec3{1, 1, 1}));

  // The open cards cover the stack: a press on one reaches the stack.
  app->Click("Canvas/Area/Plans/Plan 1");
  EXPECT_EQ(stack->ViewState, PlansViewState::Closed);
  app->Advance(1);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(At(i), PlansCardController::ClosedPositions[i]);
    EXPECT_EQ(Scale(i), (Vec3{0.2f, 0.2f, 0.2f}));
  }
}

TEST_F(PlanViews, OpenStartsTheThirdCardFirstAndCompletesAfterTheLastStart) {
  BuildStack();
  auto opening = stack->Open();
  // The times add up to 0.03, 0.08, 0.13 and 0.18 s. The starts fall at 0, 0.05 and 0.1 s, so each
  // step shows one more card moving.
  app->Advance(0.03);
  EXPECT_NE(At(2), PlansCardController::ClosedPositions[2]) << "card 3 starts at once";
  EXPECT_EQ(At(1), PlansCardController::ClosedPositions[1]);
  EXPECT_EQ(At(0), PlansCardController::ClosedPositions[0]);
  app->Advance(0.05);
  EXPECT_NE(At(1), PlansCardController::ClosedPositions[1]) << "card 2, 0.05 s later";
  EXPECT_EQ(At(0), PlansCardController::ClosedPositions[0]);
  app->Advance(0.05);
  EXPECT_NE(At(0), PlansCardController::ClosedPositions[0]) << "card 1, 0.1 s after card 3";
  EXPECT_FALSE(opening.IsCompleted());
  app->Advance(0.05);
  // The sequence ends at about 0.15 s, whereas the first card's move runs from 0.1 to 0.3 s. A
  // caller that needs the cards at rest must wait longer than the returned handle.
  EXPECT_TRUE(opening.IsCompleted()) << "0.05 s after the last start, the moves still running";
  EXPECT_NE(At(0), (Vec2{250, 0}));
}

TEST_F(PlanViews, CloseAndLeaveStartTheFirstCardFirst) {
  struct Case {
    const char* name;
    bool leave;
    PlansViewState state;
    const std::array<Vec2, 3>* targets;
  };
  for (const Case& c :
       {Case{"leave", true, PlansViewState::Out, &PlansCardController::OutPositions},
        Case{"close", false, PlansViewState::Closed, &PlansCardController::ClosedPositions}}) {
    SCOPED_TRACE(c.name);
    // The pointers of the previous case refer to views that were destroyed with its area, so they
    // are dropped before a new stack is built.
    cards.clear();
    BuildStack();
    (void)stack->Open();
    app->Advance(1);
    auto sequence = c.leave ? stack->Leave() : stack->Close();
    EXPECT_EQ(stack->ViewState, c.state);
    app->Advance(0.03);
    // After 0.03 s the first card has left its open place and the third has not, the reverse of
    // the opening order.
    EXPECT_NE(At(0), (Vec2{250, 0}));
    EXPECT_EQ(At(2), (Vec2{750, 0}));
    app->Advance(1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(At(i), (*c.targets)[i]);
    EXPECT_TRUE(sequence.IsCompleted());
    // Removing the whole area, not just the stack, leaves the canvas free for the area of the next
    // case.
    app->Scene().Destroy(stack->GetObject().Parent() ? *stack->GetObject().Parent() : stack->GetObject());
    app->Frame();
  }
}

TEST_F(PlanViews, TryOpenOnAnOpenStackAndTryCloseOnAClosedStackDoNothing) {
  BuildStack();
  stack->ViewState = PlansViewState::Closed;
  // A place that no sequence would choose serves as a probe: if the card is still at (7, 7) a
  // second later, no move was started.
  cards[1]->Rect().SetAnchoredPosition({7, 7});
  stack->TryClose();
  app->Advance(1);
  EXPECT_EQ(At(1), (Vec2{7, 7}));
  stack->TryOpen();
  app->Advance(1);
  EXPECT_EQ(At(1), (Vec2{500, 0}));
  cards[1]->Rect().SetAnchoredPosition({7, 7});
  stack->TryOpen();
  app->Advance(1);
  EXPECT_EQ(At(1), (Vec2{7, 7}));
  EXPECT_EQ(stack->ViewState, PlansViewState::Opened);
}

TEST_F(PlanViews, EnterOpensWaitsASecondAndCloses) {
  BuildStack();
  auto entering = stack->Enter();
  app->Advance(0.5);
  EXPECT_EQ(stack->ViewState, PlansViewState::Opened);
  // The opening sequence takes about 0.15 s and the pause one second, so closing starts near 1.15
  // s. The checks at 1.1 s and 1.3 s lie on either side of it.
  app->Advance(0.6);
  EXPECT_EQ(stack->ViewState, PlansViewState::Opened) << "still the pause";
  app->Advance(0.2);
  EXPECT_EQ(stack->ViewState, PlansViewState::Closed);
  app->Advance(1);
  EXPECT_TRUE(entering.IsCompleted());
  EXPECT_EQ(At(2), PlansCardController::ClosedPositions[2]);
}

TEST_F(PlanViews, TheMarkerShowsWhichPointsThePlanEarned) {
  BuildStack();
  auto& model = *player->Plans->Cards[0];
  const engine::Object* marker = cards[0]->ScoreMarker.Get();
  EXPECT_FALSE(marker->ActiveSelf()) << "not completed: no marker";
  model.SetScoreStatus(brelvin::PlanScoreStatus::Max);
  EXPECT_TRUE(marker->ActiveSelf());
  EXPECT_EQ(marker->Rect().AnchoredPosition(), (Vec2{-30, -80}));
  model.SetScoreStatus(brelvin::PlanScoreStatus::Min);
  EXPECT_EQ(marker->Rect().AnchoredPosition(), (Vec2{70, -80}));
  model.SetScoreStatus(brelvin::PlanScoreStatus::None);
  EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(PlanViews, ThePointsAndOneEstateDrawingPerSizeAskedFor) {
  BuildStack();
  auto& model = *player->Plans->Cards[1];
  // The arguments are the higher points, the lower points and the estate sizes.
  model.Apply(brelvin::PlanCardValue(13, 7, {1, 4, 5}));
  app->Frame();
  EXPECT_EQ(cards[1]->MaxPoints->GetText(), "13");
  EXPECT_EQ(cards[1]->MinPoints->GetText(), "7");
  const engine::Object& estates = *cards[1]->HousingEstates.Get();
  std::vector<int> houses;
  for (const auto& child : estates.Children()) {
    // A drawing that is being replaced can still be among the children while it waits for its
    // destruction.
    if (child->IsDestroying()) continue;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(child->Name().rfind("Housing estate", 0), 0u) << child->Name();
    const auto* view = child->GetComponent<brelvin::HousingEstateController>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Size->GetText(), std::to_string(view->Model()->Value()));
    // An estate drawing holds one child per house, so the child count must equal the size asked
    // for.
    houses.push_back(static_cast<int>(view->Locations->ChildCount()));
  }
  EXPECT_EQ(houses, (std::vector<int>{1, 4, 5}));

  model.Apply(brelvin::PlanCardValue(6, 3, {2, 5}));
  app->Frame();
  houses.clear();
  // No child is skipped this time: going from three estates to two, the frame must have removed
  // the surplus drawing completely.
  for (const auto& child : estates.Children())
    houses.push_back(
        static_cast<int>(child->GetComponent<brelvin::HousingEstateController>()->Locations->ChildCount()));
  EXPECT_EQ(houses, (std::vector<int>{2, 5})) << "the drawing that is no longer asked for is gone";
}

TEST_F(PlanViews, MaximizeBringsTheCardToTheMiddleAtFullSizeAndMinimizeSendsItBack) {
  BuildStack();
  const Vec2 place = At(2);
  auto up = cards[2]->Maximize();
  // Half the move leaves the handle pending. The next step brings the total to 1.5 moves, enough
  // for both animators to finish.
  app->Advance(kMove * 0.5);
  EXPECT_FALSE(up.IsCompleted());
  app->Advance(kMove);
  EXPECT_TRUE(up.IsCompleted());
  EXPECT_EQ(At(2), (Vec2{100, 0})) << "the middle of the stack's 200-wide rectangle";
  EXPECT_EQ(Scale(2), (Vec3{1, 1, 1}));
  auto down = cards[2]->Minimize();
  app->Advance(kMove * 1.5);
  EXPECT_TRUE(down.IsCompleted());
  EXPECT_EQ(At(2), place);
  EXPECT_EQ(Scale(2), (Vec3{0.2f, 0.2f, 0.2f}));
}

TEST_F(PlanViews, ACardViewWithoutItsTextsDrawsNothing) {
  engine::Object& o = canvas->AddChild("Bare");
  auto& card = o.AddComponent<PlanCardController>();
  // The estate holder is given but both point texts are left unset. The model does ask for
  // estates, so an empty holder shows that the card held back its whole drawing.
  card.HousingEstates = &o.AddChild("HousingEstates");
  card.SetModel(player->Plans->Cards[0]);
  app->Frame();
  EXPECT_EQ(card.HousingEstates->ChildCount(), 0u);
}

}  // namespace
