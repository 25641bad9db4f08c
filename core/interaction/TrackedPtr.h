#pragma once

#include "engine/scene/Ref.h"

#include <type_traits>

namespace brelvin {

// A pointer to something that may be a scene object or component (then held weakly: it reads as absent once
// freed) or a plain object whose lifetime its owner guarantees. Interfaces such as ISelectable or
// ISelectorModel are implemented by both kinds, so a Ref alone cannot hold them.
template <typename T>
class TrackedPtr {
 public:
  TrackedPtr() = default;
  TrackedPtr(T* target)  // NOLINT: taken from plain pointers like a Ref
      : _ptr(target),
        _liveness(dynamic_cast<engine::Trackable*>(target)),
        _tracked(_liveness.Get() != nullptr) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TrackedPtr(const engine::Ref<U>& target) : TrackedPtr(target.Get()) {}  // NOLINT: a model's link, say

  T* Get() const {
    if (!_ptr || (_tracked && !_liveness)) return nullptr;
    return _ptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* _ptr = nullptr;
  engine::Ref<engine::Trackable> _liveness;
  bool _tracked = false;
};

}  // namespace brelvin
