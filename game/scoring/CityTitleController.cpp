#include "game/scoring/CityTitleController.h"

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/sheet/MapConfigurationModel.h"

namespace brelvin {

void CityTitleController::Refresh(bool /*setup*/) {
  if (engine::InputField* field = InputField.Get()) field->SetInteractable(!IsReadOnly);
  engine::RectTransform* rect = FieldTransform.Get();
  GameConfigurationModel* configuration = Model();
  if (!rect || !configuration) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  if (!map) return;
  rect->SetAnchoredPosition(map->CityTitlePosition);
  rect->SetRotation(map->CityTitleOrientation);
}

}  // namespace brelvin
