/*
 * Shows one street's park slots as ticks and reports presses on the street to its listeners. The
 * methods of the landscaper step change the model first and then call Refresh, which rebuilds the
 * ticks from the model's slots, so the view keeps no tick state of its own. Without a model those
 * calls only clear the row.
 */
#include "game/scoring/LandscaperController.h"

#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scoring/NotSupportedError.h"

#include <vector>

namespace brelvin {

engine::rx::Observable<bool> LandscaperController::OpenedObservable() const {
  throw NotSupportedError("OpenedObservable of a park row");
}
engine::RectTransform* LandscaperController::SelectionIndicatorRect() const {
  throw NotSupportedError("SelectionIndicatorRect of a park row");
}
engine::RectTransform* LandscaperController::SelectionPanelRect() const {
  throw NotSupportedError("SelectionPanelRect of a park row");
}

void LandscaperController::SelectFirstUnchecked() {
  if (LandscaperModel* model = Model()) model->SelectFirstUnchecked();
  Refresh(false);
}

void LandscaperController::ResetTemp() {
  if (LandscaperModel* model = Model()) model->ResetTemp();
  Refresh(false);
}

void LandscaperController::ValidateTemp() {
  if (LandscaperModel* model = Model()) model->ValidateTemp();
  Refresh(false);
}

void LandscaperController::Refresh(bool /*setup*/) {
  engine::Object* checks = Checks.Get();
  if (!checks) return;
  // The children are gathered before any is destroyed, so the list is not changed while it is
  // walked; those already on their way out are left alone.
  std::vector<engine::Object*> old;
  for (const auto& child : checks->Children())
    if (!child->IsDestroying()) old.push_back(child.get());
  for (engine::Object* child : old) GetScene().Destroy(*child);
  const LandscaperModel* model = Model();
  if (!model) return;
  const CheckableValueArray& slots = model->Values();
  for (std::size_t i = 0; i < slots.Count(); ++i) {
    const CheckableValue& slot = slots[i];
    if (!slot.IsChecked) continue;
    engine::Object& tick = Context().Resources().Instantiate(CheckTemplate, *checks);
    // The slot's index sets the place, not the number of ticks drawn, so gaps stay visible: with a
    // CheckWidth of 30, ticked slots 0 and 2 land at x 0 and 60.
    tick.Rect().SetAnchoredPosition({static_cast<float>(i) * CheckWidth, 0});
    if (auto* image = tick.GetComponent<engine::Image>())
      image->SetColor({0, 0, 0, slot.IsTemporary ? ProvisionalAlpha : 1.0f});
  }
}

void LandscaperController::OnPointerDown(engine::PointerEventData& eventData) {
  if (Selected.HasHandlers()) Selected.Raise(*this);
  _selectedSubject.OnNext(SelectionEventData(this, eventData));
}

}  // namespace brelvin
