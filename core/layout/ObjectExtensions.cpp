/*
 * Removes objects and components through the scene that owns them, and brings a parent's list of
 * children to a wanted length. GenerateChildren sends its surplus through Destroy, so those
 * children are inactive before the scene takes them.
 */
#include "core/layout/ObjectExtensions.h"

#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

namespace brelvin {

void ObjectExtensions::Destroy(engine::Object* object) {
  if (!object) return;
  object->SetActive(false);
  object->GetScene().Destroy(*object);
}

void ObjectExtensions::Destroy(engine::Component* component) {
  if (!component) return;
  component->GetScene().Destroy(*component);
}

std::vector<engine::Object*> ObjectExtensions::GenerateChildren(engine::Object& parent, int newChildCount,
                                                                const std::string& childName,
                                                                const std::string& templatePath) {
  std::vector<engine::Object*> result;
  // A negative count is treated as 0: every child not already being destroyed is then destroyed
  // and the result is empty.
  const std::size_t wanted = newChildCount > 0 ? static_cast<std::size_t>(newChildCount) : 0;
  result.reserve(wanted);
  // Children already on their way out (destroyed earlier this frame) are neither reused nor counted.
  std::size_t kept = 0;
  const std::size_t existing = parent.ChildCount();
  for (std::size_t i = 0; i < existing; ++i) {
    engine::Object& child = parent.Child(i);
    if (child.IsDestroying()) continue;
    if (kept < wanted) {
      result.push_back(&child);
      ++kept;
    } else {
      Destroy(&child);
    }
  }
  // Numbering goes on from the kept children: with 2 kept and 4 wanted, the new names end in 2 and
  // 3. Reused children keep the names they had.
  for (std::size_t k = kept; k < wanted; ++k) {
    engine::Object& created = parent.Context().Resources().Instantiate(templatePath, parent);
    created.SetName(fmt::format("{} {}", childName, k));
    result.push_back(&created);
  }
  return result;
}

}  // namespace brelvin
