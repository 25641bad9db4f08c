#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class RefusalModel;

// A press on the refusal board: plus and minus buttons.
class RefusalSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  RefusalSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable, RefusalModel& model);

  RefusalModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<RefusalModel> _model;
};

}  // namespace brelvin
