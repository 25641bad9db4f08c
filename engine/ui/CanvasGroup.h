#pragma once

#include "engine/scene/Component.h"

namespace engine {

class PropertyRegistry;

class Object;

// An opacity group over an object and its subtree: its alpha multiplies into every graphic below it, and it
// can make the subtree ignore presses (BlocksRaycasts false) or refuse interaction (Interactable false).
// A group with IgnoreParentGroups starts a fresh chain: the groups above it do not count.
//
// What the renderer may rely on: EffectiveAlpha(object) is the product of the alphas of the enabled groups
// from the object up (stopping after a group that ignores its parents); while walking the tree top-down it is
// cheaper to multiply Alpha() of each RectTransform::GetCanvasGroup() on the way.
class CanvasGroup : public Component {
 public:
  // Adds this type's animatable properties to `registry`.
  static void RegisterProperties(PropertyRegistry& registry);
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value);
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value);
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value);

  // The alpha the groups at and above `object` give it.
  static float EffectiveAlpha(const Object& object);
  // False when an enabled group at or above `object` blocks raycasts.
  static bool AllowsRaycasts(const Object& object);
  // False when an enabled group at or above `object` is not interactable.
  static bool AllowsInteraction(const Object& object);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
