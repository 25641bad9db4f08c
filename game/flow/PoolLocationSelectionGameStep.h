#pragma once

#include "engine/async/Task.h"
#include "game/flow/LocationSelectionGameStep.h"

namespace brelvin {

// Places a pool manufacturer's number: written on a house with a pool spot, the pool is built with it, and
// once the number is validated the pool board shows the pool counted before the turn ends.
class PoolLocationSelectionGameStep : public LocationSelectionGameStep {
 public:
  static constexpr double TickDelaySeconds = 0.2;
  static constexpr double ShowSeconds = 0.4;

  using LocationSelectionGameStep::LocationSelectionGameStep;
  void MoveToEffectStep() override;

 private:
  engine::async::Task<void> ShowPool();
};

}  // namespace brelvin
