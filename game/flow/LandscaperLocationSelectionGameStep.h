#pragma once

#include "game/flow/LocationSelectionGameStep.h"

namespace brelvin {

class LandscaperModel;

// Places a landscaper's number: the park track of the street the number goes to ticks its next box as
// provisional, follows the number to another street, and keeps the tick when the number is validated.
// Leaving the step any other way takes the provisional tick back.
class LandscaperLocationSelectionGameStep : public LocationSelectionGameStep {
 public:
  using LocationSelectionGameStep::LocationSelectionGameStep;

  void ExitState() override;
  void OnLocationSelected(LocationController& location) override;
  void OnCancelButtonClick() override;

 protected:
  void OnValidateButtonClick() override;

 private:
  LandscaperModel* TrackOf(const LocationController& location) const;
  void ResetAllTracks();
};

}  // namespace brelvin
