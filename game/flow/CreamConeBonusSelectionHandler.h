#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"

#include <vector>

namespace brelvin {

class CreamConeBonusModel;

// A press on a cream-cone bonus (ice-cream map): its options, drawn with the behaviour's pictures.
class CreamConeBonusSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  CreamConeBonusSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                 CreamConeBonusModel& model, std::vector<engine::Sprite> options);

  CreamConeBonusModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<CreamConeBonusModel> _model;
  std::vector<engine::Sprite> _options;
};

}  // namespace brelvin
