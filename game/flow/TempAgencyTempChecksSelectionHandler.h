/*
 * Declares the handler that links one selectable to a temp agency model and opens plus and minus
 * buttons on a press. It holds the model through a tracked pointer, so Model() can return null.
 */
#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class TempAgencyModel;

// A press on the temps hired: plus and minus buttons.
class TempAgencyTempChecksSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  TempAgencyTempChecksSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                       TempAgencyModel& model);

  TempAgencyModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<TempAgencyModel> _model;
};

}  // namespace brelvin
