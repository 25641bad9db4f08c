/*
 * Answers what the groups at and above an object make of its opacity, raycasts and interaction.
 * The three static queries share one walk up the parents, which stops after a group that ignores
 * its parents. They cache nothing, so a changed flag counts from the next query; the setters that
 * mark the object as changed do so for those who must react to it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/anim/PropertyRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A disabled group counts as absent, so its ignore-parents flag does not stop the walks either.
const CanvasGroup* GroupOf(const Object& o) {
  const CanvasGroup* g = o.Rect().GetCanvasGroup();
  return g && g->IsActiveAndEnabled() ? g : nullptr;
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  if (_alpha == alpha) return;
  _alpha = alpha;
  GetScene().MarkChanged(GetObject());
}

void CanvasGroup::SetInteractable(bool value) {
  if (_interactable == value) return;
  _interactable = value;
  GetScene().MarkChanged(GetObject());  // buttons below may change their tint
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  // Hit tests read this flag as they walk the tree, so no change mark is made.
  _blocksRaycasts = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (_ignoreParentGroups == value) return;
  _ignoreParentGroups = value;
  GetScene().MarkChanged(GetObject());
}

float CanvasGroup::EffectiveAlpha(const Object& object) {
  float alpha = 1;
  for (const Object* o = &object; o; o = o->Parent()) {
    if (const CanvasGroup* g = GroupOf(*o)) {
      // Alphas 0.5 on the object and 0.8 on its parent give 0.4; if the object's group ignores its
      // parents, the result is 0.5.
      alpha *= g->_alpha;
      if (g->_ignoreParentGroups) break;
    }
  }
  return alpha;
}

bool CanvasGroup::AllowsRaycasts(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent()) {
    if (const CanvasGroup* g = GroupOf(*o)) {
      if (!g->_blocksRaycasts) return false;
      if (g->_ignoreParentGroups) break;
    }
  }
  return true;
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent()) {
    if (const CanvasGroup* g = GroupOf(*o)) {
      // Tested before the ignore-parents flag: a group that ignores its parents can still refuse
      // for itself.
      if (!g->_interactable) return false;
      if (g->_ignoreParentGroups) break;
    }
  }
  return true;
}

void CanvasGroup::Awake() {
  Rect().RegisterCanvasGroup(this);
}
void CanvasGroup::OnEnable() {
  // Enabling or disabling adds or removes this group's effect on the whole subtree without any
  // setter running.
  GetScene().MarkChanged(GetObject());
}
void CanvasGroup::OnDisable() {
  GetScene().MarkChanged(GetObject());
}
void CanvasGroup::OnDestroy() {
  if (Rect().GetCanvasGroup() == this) Rect().RegisterCanvasGroup(nullptr);
}

void CanvasGroup::RegisterProperties(PropertyRegistry& registry) {
  registry.For<CanvasGroup>("CanvasGroup", "engine::CanvasGroup")
      .Float("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
}

}  // namespace engine
