#pragma once

#include "engine/async/Task.h"
#include "game/flow/LocationSelectionGameStep.h"

#include <cstdint>

namespace brelvin {

// Places a temp agency's number: any house where the card's number, or one up to two away from it (never
// below 0), fits is offered; the number written can then be shifted with plus and minus within what fits
// between the house's numbered neighbours. Validated, it hires a temp on the temp-agency board.
class TempAgencyLocationSelectionGameStep : public LocationSelectionGameStep {
 public:
  static constexpr std::int32_t Reach = 2;
  static constexpr double TickDelaySeconds = 0.2;
  static constexpr double ShowSeconds = 0.4;

  using LocationSelectionGameStep::LocationSelectionGameStep;

  void Init() override;
  std::int32_t GetBiggerStreetNumber() override { return _absoluteMaxStreetNumber; }
  std::int32_t GetLowerStreetNumber() override { return _absoluteMinStreetNumber; }
  void OnLocationSelected(LocationController& location) override;
  void MoveToEffectStep() override;

  void OnPlusButton();
  void OnMinusButton();

  std::int32_t CurrentMin() const { return _currentMinStreetNumber; }
  std::int32_t CurrentMax() const { return _currentMaxStreetNumber; }

 protected:
  ValidationPanel& BuildValidationPanel(engine::Component& location) override;

 private:
  // The range that fits at `location` between its street's nearest numbered houses (a written 0 counts; a
  // roundabout ends the search on its side). False when nothing of the card's range fits there.
  bool ComputeBounds(const LocationController& location);
  void Write(std::int32_t number);
  engine::async::Task<void> HireTemp();

  std::int32_t _initialStreetNumber = 0;
  std::int32_t _currentMaxStreetNumber = 0;
  std::int32_t _currentMinStreetNumber = 0;
  std::int32_t _absoluteMaxStreetNumber = 0;
  std::int32_t _absoluteMinStreetNumber = 0;
};

}  // namespace brelvin
