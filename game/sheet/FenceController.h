#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/FenceModel.h"

namespace engine {
class CanvasGroup;
class Object;
}  // namespace engine

namespace brelvin {

class SelectableItem;

// The view of the fence on a house's right: drawn when it cuts the street (set, roundabout or infested),
// faded while temporary. Without the fence image or the opacity group it draws nothing.
class FenceController : public ModelControllerBase<FenceModel> {
 public:
  // Layout data.
  engine::Ref<SelectableItem> Selectable;
  engine::Ref<engine::Object> FenceRootView;
  engine::Ref<engine::Object> FenceImage;
  engine::Ref<engine::Object> ForbiddenImage;
  engine::Ref<engine::CanvasGroup> FenceCanvasGroup;
  engine::Ref<engine::Object> Overlay;

  // Clears a fence the player did not confirm: no longer temporary, then not drawn. A side that a roundabout
  // closes stays closed.
  void ResetFence();

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
