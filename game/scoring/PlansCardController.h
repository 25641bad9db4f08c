#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/scoring/PlansViewState.h"

#include <array>
#include <vector>

namespace brelvin {

class PlanCardController;

// The stack of plan cards: pushed out to the left, stacked small, or opened side by side. A press on the
// stack opens or closes it; each sequence starts the cards' moves one after the other.
class PlansCardController : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr double StartInterval = 0.05;
  static constexpr float SmallScale = 0.2f;
  static constexpr float OpenedSpacing = 250;
  static constexpr double EnterPause = 1;
  static constexpr std::array<engine::Vec2, 3> OutPositions{{{-55, 5}, {-50, 0}, {-45, -5}}};
  static constexpr std::array<engine::Vec2, 3> ClosedPositions{{{35, 5}, {40, 0}, {45, -5}}};

  // Layout data: the initial state.
  PlansViewState ViewState = PlansViewState::Closed;
  // Layout data: where the small stack sits, added to the closed and out positions, so the sheet can give the
  // stack a place of its own that covers nothing the player writes in.
  engine::Vec2 StackOffset{0, 0};

  engine::Vec2 ClosedPosition(std::size_t i) const { return ClosedPositions[i] + StackOffset; }

  // Every plan card view below the stack, in sheet order; set by Init.
  std::vector<engine::Ref<PlanCardController>> PlanCardControllers;

  void Init();

  // Each completes StartInterval after its last card started; the moves may still be running.
  engine::async::Task<void> Open();
  engine::async::Task<void> Close();
  engine::async::Task<void> Leave();
  // Opens, waits a second, closes.
  engine::async::Task<void> Enter();
  void ToggleOpen();
  void TryOpen();
  void TryClose();

  void OnPointerDown(engine::PointerEventData& eventData) override;

 protected:
  void Start() override { Init(); }

 private:
  engine::async::Task<void> Run(PlansViewState state, std::vector<engine::Vec2> positions, float scale,
                                bool lastFirst);
};

}  // namespace brelvin
