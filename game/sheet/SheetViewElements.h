#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace brelvin {

// Shows or hides an element of a sheet view; an element the scene does not have is skipped.
inline void ShowElement(const engine::Ref<engine::Object>& element, bool shown) {
  if (engine::Object* object = element.Get()) object->SetActive(shown);
}

}  // namespace brelvin
