/*
 * Ties one selectable item to one landscaper model, both given to the constructor by reference.
 * The model is held through a tracked pointer, so what Model() returns needs a null check before
 * use.
 */
#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class LandscaperModel;

// A press on a street's parks: plus and minus buttons.
class LandscaperSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  LandscaperSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                             LandscaperModel& model);

  LandscaperModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<LandscaperModel> _model;
};

}  // namespace brelvin
