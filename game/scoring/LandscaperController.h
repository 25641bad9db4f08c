#pragma once

#include "core/interaction/ISelectable.h"
#include "core/interaction/ModelControllerBase.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/scoring/LandscaperModel.h"

namespace engine {
class Object;
}

namespace brelvin {

// One street's park slots: a circled tick over every ticked slot (fainter while provisional), and the area
// through which the landscaper step picks the street.
class LandscaperController : public ModelControllerBase<LandscaperModel>,
                             public ISelectable,
                             public engine::IPointerDownHandler {
 public:
  static constexpr const char* CheckTemplate = "Prefabs/CircleCheck";
  static constexpr float ProvisionalAlpha = 0.7f;

  // Layout data.
  engine::Ref<engine::Object> Checks;
  float CheckWidth = 30;

  engine::rx::Event<LandscaperController&> Selected;
  engine::rx::Observable<SelectionEventData> SelectedObservable() const override { return _selectedSubject; }
  // Not offered: throw NotSupportedError.
  engine::rx::Observable<bool> OpenedObservable() const;
  engine::RectTransform* SelectionIndicatorRect() const override;
  engine::RectTransform* SelectionPanelRect() const override;

  // The provisional park of the landscaper step; a street whose free slots are all ticked gets none.
  void SelectFirstUnchecked();
  void ResetTemp();
  void ValidateTemp();

  void OnPointerDown(engine::PointerEventData& eventData) override;

 protected:
  void Refresh(bool setup) override;

 private:
  engine::rx::Subject<SelectionEventData> _selectedSubject;
};

}  // namespace brelvin
