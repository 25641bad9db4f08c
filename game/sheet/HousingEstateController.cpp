#include "game/sheet/HousingEstateController.h"

#include "core/layout/ObjectExtensions.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace brelvin {

void HousingEstateController::Refresh(bool /*setup*/) {
  ValueModel<int>* model = Model();
  if (!model) return;
  const int value = model->Value();
  // A size below zero has no houses to draw; the pictogram then shrinks to its padding instead of turning
  // its width negative.
  const int count = std::max(value, 0);
  if (engine::Text* size = Size.Get()) size->SetText(std::to_string(value));
  if (engine::Object* locations = Locations.Get()) {
    const auto icons = ObjectExtensions::GenerateChildren(*locations, count, "Loc", LocationTemplate);
    const float first = (static_cast<float>(count) * 0.5f - 0.5f) * -IconSpacing;
    for (std::size_t k = 0; k < icons.size(); ++k)
      icons[k]->Rect().SetAnchoredPosition({first + IconSpacing * static_cast<float>(k), 0});
  }
  const float width = static_cast<float>(count) * IconSpacing + SidePadding;
  if (engine::RectTransform* background = Background.Get())
    background->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
  GetObject().Rect().SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
}

}  // namespace brelvin
