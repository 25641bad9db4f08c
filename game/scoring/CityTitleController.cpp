/*
 * Keeps an input field and the title model in step in both directions, and places the field where
 * the selected map wants it. Typing goes through OnValueChanged to the model; a model change comes
 * back through OnModelTitleChanged and is written without notifying, so the two do not chase each
 * other. Wire makes both subscriptions and can run again at will; OnDisable drops them.
 */
#include "game/scoring/CityTitleController.h"

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/scoring/CityTitleModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

void CityTitleController::OnEnable() {
  ControllerBase<GameConfigurationModel>::OnEnable();
  Wire();
}

// When enabled, and again when the view starts: a view built in code gets its field and model after it was
// enabled.
void CityTitleController::Start() {
  ControllerBase<GameConfigurationModel>::Start();
  Wire();
}

void CityTitleController::Wire() {
  _valueChangedSub.Dispose();
  engine::InputField* field = InputField.Get();
  if (field)
    _valueChangedSub = field->OnValueChanged().Subscribe([this](const std::string&) { OnValueChanged(); });
  _cityTitleModelSub.Dispose();
  brelvin::CityTitleModel* model = CityTitleModel.Get();
  // The model's title replaces whatever the field held, so the name shows before the first change
  // is announced.
  if (field && model) field->SetTextWithoutNotify(model->Title());
  if (model)
    _cityTitleModelSub =
        model->PropertyObservable().Subscribe([this](const std::string&) { OnModelTitleChanged(); });
}

void CityTitleController::OnDisable() {
  _valueChangedSub.Dispose();
  _cityTitleModelSub.Dispose();
  ControllerBase<GameConfigurationModel>::OnDisable();
}

void CityTitleController::OnValueChanged() {
  engine::InputField* field = InputField.Get();
  brelvin::CityTitleModel* model = CityTitleModel.Get();
  if (IsReadOnly || !field || !model) return;
  model->SetTitle(field->GetText());
}

void CityTitleController::OnModelTitleChanged() {
  engine::InputField* field = InputField.Get();
  brelvin::CityTitleModel* model = CityTitleModel.Get();
  // While the player types, the field already holds the model's title; skipping the equal case
  // leaves the text being edited alone.
  if (field && model && field->GetText() != model->Title()) field->SetTextWithoutNotify(model->Title());
}

void CityTitleController::Refresh(bool /*setup*/) {
  if (engine::InputField* field = InputField.Get()) field->SetInteractable(!IsReadOnly);
  engine::RectTransform* rect = FieldTransform.Get();
  const GameConfigurationModel* configuration = Model();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  // Without a selected map the field keeps its last place.
  if (!rect || !map) return;
  rect->SetAnchoredPosition(map->CityTitlePosition);
  rect->SetRotation(map->CityTitleOrientation);
}

}  // namespace brelvin
