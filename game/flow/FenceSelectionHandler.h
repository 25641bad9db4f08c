#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "engine/scene/Ref.h"

namespace brelvin {

class FenceController;
class FenceModel;

// A press on a fence slot of the free sheet: a filled-or-empty choice that draws or erases the fence. A fence
// that may not change (it would part a number from its bis copy or cut a claimed estate) ignores the press,
// as does the slot after a street's last house, which closes nothing.
class FenceSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  static constexpr float kLimitScreenRatio = 0.65f;

  FenceSelectionHandler(ISelectionGameStep& gameStep, FenceController& fence);

  FenceController* Fence() const { return _fence.Get(); }
  bool CanSelect() const override;

 protected:
  void OnItemSelected() override;

 private:
  FenceModel* Model() const;
  engine::Ref<FenceController> _fence;
};

}  // namespace brelvin
