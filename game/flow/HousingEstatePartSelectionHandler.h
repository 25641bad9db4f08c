#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "engine/scene/Ref.h"

namespace brelvin {

class HousingEstatePartController;
class HousingEstatePartModel;

// A press on the estate bracket under a house: a filled-or-empty choice that claims or frees the whole
// segment the house is in.
class HousingEstatePartSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  static constexpr float kLimitScreenRatio = 0.65f;

  HousingEstatePartSelectionHandler(ISelectionGameStep& gameStep, HousingEstatePartController& part);

  bool CanSelect() const override;

 protected:
  void OnItemSelected() override;

 private:
  engine::Ref<HousingEstatePartController> _part;
};

}  // namespace brelvin
