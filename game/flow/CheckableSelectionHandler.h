#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "engine/scene/Ref.h"

namespace brelvin {

class CheckableImageController;

// A press on a score box (the doomsday board's): a filled-or-empty choice that ticks or unticks it.
class CheckableSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  // `box` carries its selectable item on its own object.
  CheckableSelectionHandler(ISelectionGameStep& gameStep, CheckableImageController& box);

 protected:
  void OnItemSelected() override;

 private:
  engine::Ref<CheckableImageController> _box;
};

}  // namespace brelvin
