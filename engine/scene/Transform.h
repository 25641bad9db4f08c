#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Object;
class RectTransform;

// What the scene needs of the transform every object carries as its first component: to be told when the
// object moves in the tree, and to hand out the full rectangle. The rectangle itself (anchors, sizes, the
// layout bookkeeping) is the UI toolkit's RectTransform; the scene asks its app's context for one
// (AppContext::MakeTransform), so the scene code stands below the UI code it carries.
class Transform : public Component {
 public:
  // The object was moved below another parent (`oldParent` is where it was; nullptr for a root).
  virtual void OnHierarchyChanged(Object* oldParent) = 0;
  // The object took another place among its siblings.
  virtual void OnSiblingOrderChanged() = 0;
  virtual RectTransform& AsRect() = 0;
};

}  // namespace engine
