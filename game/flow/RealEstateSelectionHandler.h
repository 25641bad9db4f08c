#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class RealEstateTypeModel;

// A press on an estate size's real-estate values: plus and minus buttons.
class RealEstateSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  RealEstateSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                             RealEstateTypeModel& model);

  RealEstateTypeModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<RealEstateTypeModel> _model;
};

}  // namespace brelvin
