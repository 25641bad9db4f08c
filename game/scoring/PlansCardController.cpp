/*
 * Moves the plan cards between their three places. Open, Close and Leave all go through Run, which
 * records the new state, gives each card its targets and then starts the cards one by one. The
 * state is recorded before the first move, so a press during a sequence acts on where the cards
 * are heading, not on where they are. Init must have filled the card list first, or a sequence
 * changes the state and moves nothing.
 */
#include "game/scoring/PlansCardController.h"

#include "core/animation/TaskUtil.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/scoring/PlanCardController.h"

#include <algorithm>
#include <exception>

namespace brelvin {
namespace {

// A sequence that the press started and nobody awaits reports its failure and goes no further.
engine::async::Task<void> Forget(engine::async::Task<void> task) {
  try {
    co_await task;
  } catch (const std::exception& e) {
    engine::Log::Error("The plan cards could not move: {}", e.what());
  }
}

std::vector<engine::Vec2> Shifted(const std::array<engine::Vec2, 3>& positions, engine::Vec2 offset) {
  std::vector<engine::Vec2> shifted;
  for (const engine::Vec2& p : positions) shifted.push_back(p + offset);
  return shifted;
}

}  // namespace

void PlansCardController::Init() {
  PlanCardControllers.clear();
  for (PlanCardController* card : GetObject().GetComponentsInChildren<PlanCardController>(true))
    PlanCardControllers.emplace_back(card);
}

engine::async::Task<void> PlansCardController::Run(PlansViewState state, std::vector<engine::Vec2> positions,
                                                   float scale, bool lastFirst) {
  ViewState = state;
  std::vector<PlanCardController*> cards;
  for (std::size_t i = 0; i < PlanCardControllers.size(); ++i) {
    PlanCardController* card = PlanCardControllers[i].Get();
    if (!card) continue;
    cards.push_back(card);
    // A card beyond the given positions keeps its earlier target but still gets the scale and its
    // start.
    if (auto* position = card->PositionAnimator.Get(); position && i < positions.size())
      position->TargetValue = positions[i];
    if (auto* scaleAnimator = card->ScaleAnimator.Get()) scaleAnimator->TargetValue = {scale, scale, scale};
  }
  // Reverses only the starting order. The targets were set by index above, so with three cards the
  // third starts first and still goes to the third position.
  if (lastFirst) std::reverse(cards.begin(), cards.end());
  // Refs instead of bare pointers: a card may be destroyed during the delays between the starts,
  // and is then skipped.
  std::vector<engine::Ref<PlanCardController>> order(cards.begin(), cards.end());
  for (const auto& ref : order) {
    if (PlanCardController* card = ref.Get()) card->StartAnimation();
    co_await TaskUtil::Delay(StartInterval, *this);
  }
}

engine::async::Task<void> PlansCardController::Open() {
  const engine::RectTransform* parent = Rect().ParentRect();
  // With a parent 1000 wide, m is 500 and the cards go to x 250, 500 and 750.
  const float m = parent ? parent->Width() * 0.5f : 0;
  return Run(PlansViewState::Opened, {{m - OpenedSpacing, 0}, {m, 0}, {m + OpenedSpacing, 0}}, 1, true);
}

engine::async::Task<void> PlansCardController::Close() {
  return Run(PlansViewState::Closed, Shifted(ClosedPositions, StackOffset), SmallScale, false);
}

engine::async::Task<void> PlansCardController::Leave() {
  return Run(PlansViewState::Out, Shifted(OutPositions, StackOffset), SmallScale, false);
}

engine::async::Task<void> PlansCardController::Enter() {
  // The controller may be destroyed while a sequence or the pause runs, so self is tested after
  // each of them before a member is used.
  engine::Ref<PlansCardController> self(this);
  co_await Open();
  if (!self) co_return;
  co_await TaskUtil::Delay(EnterPause, *this);
  if (!self) co_return;
  co_await Close();
}

void PlansCardController::ToggleOpen() {
  Forget(ViewState == PlansViewState::Opened ? Close() : Open());
}

void PlansCardController::TryOpen() {
  if (ViewState != PlansViewState::Opened) Forget(Open());
}

void PlansCardController::TryClose() {
  // The Out state passes this test too, so the call also brings a pushed-out stack back in.
  if (ViewState != PlansViewState::Closed) Forget(Close());
}

void PlansCardController::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  ToggleOpen();
}

}  // namespace brelvin
