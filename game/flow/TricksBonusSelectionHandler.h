#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class TricksBonusModel;

// A press on a trick bonus (Halloween map): its options, drawn with the bonus's own pictures.
class TricksBonusSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  TricksBonusSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                              TricksBonusModel& model);

  TricksBonusModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<TricksBonusModel> _model;
};

}  // namespace brelvin
