#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/HousingEstatePartModel.h"

namespace engine {
class CanvasGroup;
class Object;
}  // namespace engine

namespace brelvin {

class SelectableItem;

// The view of a house's share of an estate segment: the claim mark, faded while temporary. Without the part
// image or the opacity group it draws nothing.
class HousingEstatePartController : public ModelControllerBase<HousingEstatePartModel> {
 public:
  // Layout data.
  engine::Ref<SelectableItem> Selectable;
  engine::Ref<engine::Object> PartImage;
  engine::Ref<engine::Object> Overlay;
  engine::Ref<engine::CanvasGroup> PartCanvasGroup;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
