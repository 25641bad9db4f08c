#include "core/interaction/PointerUpGlobalHandler.h"

#include "core/interaction/GlobalPointerUpEvent.h"
#include "engine/AppContext.h"
#include "engine/input/Input.h"

namespace brelvin {

void PointerUpGlobalHandler::Update(float /*dt*/) {
  const engine::Input& input = Context().Input();
  const int n = input.TouchCount();
  if (input.GetMouseButtonUp(0) || n < _touchCount) GlobalPointerUpEvent::Add(Context(), nullptr);
  _touchCount = n;
}

}  // namespace brelvin
