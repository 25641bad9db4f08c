#pragma once

#include "core/interaction/IActionPanelController.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace brelvin {

// A validate and a cancel button next to an element; the step that opens it listens to both.
class ValidationPanel : public engine::Component, public IActionPanelController {
 public:
  engine::Ref<engine::Button> ValidationButton;
  engine::Ref<engine::Button> CancelButton;

  engine::rx::Observable<engine::rx::Unit> CloseRequest() const override { return _closeSubject; }
  engine::Object& PanelObject() const override { return GetObject(); }

 private:
  engine::rx::Subject<engine::rx::Unit> _closeSubject;
};

}  // namespace brelvin
