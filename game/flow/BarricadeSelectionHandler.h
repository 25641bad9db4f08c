#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class LocationModel;

// A press on a house's barricade spot (zombie map): a filled-or-empty choice that draws or erases the
// barricade.
class BarricadeSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  BarricadeSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable, LocationModel& model);

  LocationModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<LocationModel> _model;
};

}  // namespace brelvin
