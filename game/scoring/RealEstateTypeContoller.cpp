#include "game/scoring/RealEstateTypeContoller.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/scoring/NotSupportedError.h"
#include "game/scoring/SingleScoreModel.h"

#include <string>
#include <utility>

namespace brelvin {

engine::rx::Observable<bool> RealEstateTypeContoller::OpenedObservable() const {
  throw NotSupportedError("OpenedObservable of an estate size");
}
engine::RectTransform* RealEstateTypeContoller::SelectionIndicatorRect() const {
  throw NotSupportedError("SelectionIndicatorRect of an estate size");
}
engine::RectTransform* RealEstateTypeContoller::SelectionPanelRect() const {
  throw NotSupportedError("SelectionPanelRect of an estate size");
}

void RealEstateTypeContoller::Refresh(bool setup) {
  // A full draw comes with a new model or a new showing: follow that model's score from now on.
  if (setup) FollowScore();
  RealEstateTypeModel* model = Model();
  engine::Text* text = CountText.Get();
  if (model && text) text->SetText(std::to_string(model->Total));
}

void RealEstateTypeContoller::FollowScore() {
  _scoreSub.Dispose();
  if (RealEstateTypeModel* model = Model())
    _scoreSub = model->Score->PropertyObservable().Subscribe([this](const std::string&) { Refresh(false); });
}

void RealEstateTypeContoller::OnDisable() {
  _scoreSub.Dispose();
  ModelControllerBase<RealEstateTypeModel>::OnDisable();
}

void RealEstateTypeContoller::ResetTemp() {
  if (RealEstateTypeModel* model = Model()) model->ResetTemp();
  Refresh(false);
}

void RealEstateTypeContoller::ValidateTemp() {
  if (RealEstateTypeModel* model = Model()) model->ValidateTemp();
  Refresh(false);
}

void RealEstateTypeContoller::Select(const engine::PointerEventData& eventData) {
  if (Selected.HasHandlers()) Selected.Raise(*this);
  _selectedSubject.OnNext(SelectionEventData(this, eventData));
}

void RealEstateTypeContoller::OnPointerDown(engine::PointerEventData& eventData) {
  Select(eventData);
}

// Only a pointer pressed before it came in picks the size: the enter that a tap itself makes (a finger lands
// on the view) is followed by its press, and one tap picks once.
void RealEstateTypeContoller::OnPointerEnter(engine::PointerEventData& eventData) {
  const bool pressedBefore = eventData.eligibleForClick || eventData.dragging;
  if (eventData.buttonHeld && pressedBefore && eventData.button == engine::PointerButton::Left)
    Select(eventData);
}

}  // namespace brelvin
