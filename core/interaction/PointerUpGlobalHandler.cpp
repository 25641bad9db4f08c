#include "core/interaction/PointerUpGlobalHandler.h"

#include "core/interaction/GlobalPointerUpEvent.h"
#include "engine/ui/Input.h"

namespace brelvin {

void PointerUpGlobalHandler::Update(float /*dt*/) {
  const int n = engine::Input::TouchCount();
  if (engine::Input::GetMouseButtonUp(0) || n < _touchCount) GlobalPointerUpEvent::Add(nullptr);
  _touchCount = n;
}

}  // namespace brelvin
