#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/models/ValueModel.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace brelvin {

// The estate-size pictogram of a plan card: the size written out and one small house per house of the
// estate, centred in a row, on a background as wide as the row.
class HousingEstateController : public ControllerBase<ValueModel<int>> {
 public:
  // Where the house icons come from; each is named "Loc" and its index.
  static constexpr const char* LocationTemplate = "Prefabs/HousingEstateLocation";
  static constexpr float IconSpacing = 30;
  static constexpr float SidePadding = 15;

  // Layout data.
  engine::Ref<engine::Text> Size;
  engine::Ref<engine::RectTransform> Background;
  engine::Ref<engine::Object> Locations;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
