#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class AppContext;
class Scene;
class RectTransform;
class Transform;

// A node of the scene tree. It owns its components and its children; sibling order is draw order. Every
// object carries a RectTransform as its first component.
class Object : public Trackable {
 public:
  Object(Scene& scene, std::string name, Object* parent);
  ~Object() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int GetInstanceID() const { return _instanceId; }
  Scene& GetScene() const { return *_scene; }
  AppContext& Context() const;
  RectTransform& Rect() const { return *_rect; }

  // --- activity
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroying() const { return _destroying; }

  // --- hierarchy
  Object* Parent() const { return _parent; }
  std::size_t ChildCount() const { return _children.size(); }
  Object& Child(std::size_t index) const { return *_children.at(index); }
  const std::vector<std::unique_ptr<Object>>& Children() const { return _children; }
  Object& AddChild(std::string name);
  // Moves this object below `parent` (nullptr: to the scene's roots), last among its new siblings.
  void SetParent(Object* parent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A descendant by a slash-separated path of names ("Sheet/Street 0/House 3"); nullptr when absent.
  Object* Find(std::string_view path);
  const Object* Find(std::string_view path) const;
  bool IsDescendantOf(const Object& ancestor) const;
  std::string Path() const;

  // --- components
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    ConstructionScope scope(Handles());
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroying) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroying) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->_parent)
      if (includeInactive || o->ActiveInHierarchy())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Tree order: this object's components first, then each child's subtree in child order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroying) out.push_back(t);
    for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
  }

 private:
  friend class Scene;
  friend class Component;
  friend class WalkGuard;

  // Names this object's handle table to the components built inside it (see detail::ConstructingTable).
  class ConstructionScope {
   public:
    explicit ConstructionScope(detail::HandleTable& table)
        : _previous(std::exchange(detail::ConstructingTable(), &table)) {}
    ~ConstructionScope() { detail::ConstructingTable() = _previous; }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    detail::HandleTable* _previous;
  };
  detail::HandleTable& Handles() const;
  const Object* FindBelow(std::string_view path) const;
  void Attach(std::unique_ptr<Component> component);
  // The first component: the transform the app's context makes (see Transform).
  void AttachTransform();
  void PropagateActivation(bool active);
  void RequireNotWalked(const char* what) const;
  std::unique_ptr<Object> DetachFromParent();

  Scene* _scene;
  std::string _name;
  int _instanceId;
  bool _activeSelf = true;
  bool _destroying = false;
  Object* _parent = nullptr;
  Transform* _transform = nullptr;
  RectTransform* _rect = nullptr;  // the same component as _transform, as the full rectangle
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<Object>> _children;
  // ActiveInHierarchy as last found, valid while _activeVersion is the scene's activity version.
  mutable std::uint64_t _activeVersion = 0;
  mutable bool _activeInHierarchy = false;
  int _walkDepth = 0;              // > 0 while a pass iterates this object's children
  std::uint64_t _changeEpoch = 0;  // the scene's change list this object is already in
};

template <typename T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}

}  // namespace engine
