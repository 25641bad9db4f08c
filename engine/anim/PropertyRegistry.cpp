/*
 * Keeps the table of properties that animation can write, filled by the UI types when the registry
 * is built. Animator looks entries up by type and property name on entering a state, then calls
 * their setters through the pointers it keeps.
 */
#include "engine/anim/PropertyRegistry.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cctype>

namespace engine {

namespace {
bool SameName(std::string_view a, std::string_view b) {
  // Compares without regard to case. The characters go through unsigned char because tolower is
  // undefined for negative values other than EOF.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool TypeMatches(const AnimatableProperty& p, std::string_view type) {
  return SameName(p.typeName, type) || SameName(p.fullTypeName, type);
}
}  // namespace

PropertyRegistry::PropertyRegistry() {
  RectTransform::RegisterProperties(*this);
  CanvasGroup::RegisterProperties(*this);
  Graphic::RegisterProperties(*this);
  Image::RegisterProperties(*this);
  Text::RegisterProperties(*this);
}

void PropertyRegistry::Register(AnimatableProperty property) {
  for (auto& p : _table)
    if (SameName(p.fullTypeName, property.fullTypeName) && SameName(p.name, property.name)) {
      // Overwrites in place, so the entry keeps its position and pointers to it see the new
      // property.
      p = std::move(property);
      return;
    }
  _table.push_back(std::move(property));
}

const AnimatableProperty* PropertyRegistry::Find(std::string_view typeName, std::string_view property) const {
  // Type names match in short or full form; if two types share a short name, the one registered
  // earlier wins.
  for (const auto& p : _table)
    if (TypeMatches(p, typeName) && SameName(p.name, property)) return &p;
  return nullptr;
}

std::vector<const AnimatableProperty*> PropertyRegistry::PropertiesOf(std::string_view typeName) const {
  std::vector<const AnimatableProperty*> out;
  for (const auto& p : _table)
    if (TypeMatches(p, typeName)) out.push_back(&p);
  return out;
}

}  // namespace engine
