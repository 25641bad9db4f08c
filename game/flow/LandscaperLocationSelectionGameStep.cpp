/*
 * Keeps a provisional tick on the landscaper track of the street that is taking the number.
 * Selecting a house moves the tick, validating makes it final, and cancelling or leaving the step
 * clears it; the base class handles the number itself.
 */
#include "game/flow/LandscaperLocationSelectionGameStep.h"

#include "game/flow/GameStateController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/sheet/LocationController.h"

namespace brelvin {

LandscaperModel* LandscaperLocationSelectionGameStep::TrackOf(const LocationController& location) const {
  const LocationModel* model = location.Model();
  if (!model) return nullptr;
  const auto& tracks = Controller().Landscapers;
  // Tracks are indexed by street row. A negative row would turn into a huge index and fail the
  // size check too, giving null.
  const auto row = static_cast<std::size_t>(model->RowNumber());
  return row < tracks.size() ? tracks[row].Get() : nullptr;
}

void LandscaperLocationSelectionGameStep::ResetAllTracks() {
  for (const auto& ref : Controller().Landscapers)
    if (LandscaperModel* track = ref.Get()) track->ResetTemp();
}

void LandscaperLocationSelectionGameStep::OnLocationSelected(LocationController& location) {
  LocationSelectionGameStep::OnLocationSelected(location);
  ResetAllTracks();
  if (LandscaperModel* track = TrackOf(location)) track->SelectFirstUnchecked();
}

void LandscaperLocationSelectionGameStep::OnCancelButtonClick() {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationSelectionGameStep::OnCancelButtonClick();
  if (LandscaperModel* track = location ? TrackOf(*location) : nullptr) track->ResetTemp();
}

void LandscaperLocationSelectionGameStep::OnValidateButtonClick() {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  if (!model || !model->IsTemporary()) return;
  // The tick must be final before the base call moves the flow on, since ExitState resets the
  // tracks. The check above mirrors the base's, so no tick is validated without its number.
  if (LandscaperModel* track = TrackOf(*location)) track->ValidateTemp();
  LocationSelectionGameStep::OnValidateButtonClick();
}

void LandscaperLocationSelectionGameStep::ExitState() {
  // A tick validated with the number is no longer provisional: only an untaken one goes.
  ResetAllTracks();
  LocationSelectionGameStep::ExitState();
}

}  // namespace brelvin
