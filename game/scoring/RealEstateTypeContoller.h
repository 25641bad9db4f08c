#pragma once

#include "core/interaction/ISelectable.h"
#include "core/interaction/ModelControllerBase.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/scoring/RealEstateTypeModel.h"

namespace engine {
class Text;
}

namespace brelvin {

// One estate size on the real-estate board: the number of its estates, and the button through which the
// real-estate agent step picks that size (a press, or a drag that enters it with the button held).
class RealEstateTypeContoller : public ModelControllerBase<RealEstateTypeModel>,
                                public ISelectable,
                                public engine::IPointerDownHandler,
                                public engine::IPointerEnterHandler {
 public:
  // Layout data.
  engine::Ref<engine::Text> CountText;

  // Raised before the stream item, with this view as the sender.
  engine::rx::Event<RealEstateTypeContoller&> Selected;
  engine::rx::Observable<SelectionEventData> SelectedObservable() const override { return _selectedSubject; }
  // Not offered: throw NotSupportedError.
  engine::rx::Observable<bool> OpenedObservable() const;
  engine::RectTransform* SelectionIndicatorRect() const override;
  engine::RectTransform* SelectionPanelRect() const override;

  // Removes / confirms the provisional tick of the type, then redraws.
  void ResetTemp();
  void ValidateTemp();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;

 protected:
  void Refresh(bool setup) override;
  void OnDisable() override;

 private:
  void Select(const engine::PointerEventData& eventData);
  void FollowScore();

  engine::rx::Subject<SelectionEventData> _selectedSubject;
  // The count changes only when the sheet is scored, which the type does not announce; its score does.
  engine::rx::Subscription _scoreSub;
};

}  // namespace brelvin
