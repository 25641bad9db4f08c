#pragma once

#include "engine/rx/Rx.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

#include <optional>

namespace brelvin {

// The app's press receiver: overlays, selector options, buttons that need more than a click. Its listener
// lists are laid out with the scene; code may add and remove listeners.
class PointerHandler : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler {
 public:
  static constexpr double kDoubleTapWindow = 0.3;

  // A release on this element also goes to the global pointer-up stream (it opens a pending selection).
  bool GenerateGlobalSelectableOpenEvent = false;
  // Presses, releases and clicks are also handed to the receivers of the ancestors.
  bool Propagate = false;

  engine::rx::Event<> PointerDown;
  engine::rx::Event<> PointerUp;
  engine::rx::Event<> PointerClick;
  // Absent unless the element reacts to a double tap; set it up before the component starts.
  std::optional<engine::rx::Event<>> DoubleTap;
  // Raised first on every press, with this component as the sender.
  engine::rx::Event<PointerHandler&> PointerDownEvent;

  engine::rx::Observable<engine::PointerEventData> PointerDownObservable() const {
    return _pointerDownSubject;
  }
  void EnableDoubleTap() {
    if (!DoubleTap) DoubleTap.emplace();
  }
  int TapCount() const { return _tapCount; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  // Hands the event to every receiver of its kind on the parent and each ancestor above it.
  template <typename Receiver, typename Call>
  void SendUpwards(Call call);

  int _tapCount = 0;
  engine::rx::Subject<int> _tapCountSubject;
  engine::rx::Subject<engine::PointerEventData> _pointerDownSubject;
  engine::rx::Subscription _tapResetSub;
};

}  // namespace brelvin
