#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace brelvin {

// A model handed to a view: a scene model or a plain one owned elsewhere (a pointer), or a plain one that the
// view keeps alive (a shared_ptr).
template <typename T>
struct ModelRef {
  T* ptr = nullptr;
  std::shared_ptr<T> owner;

  ModelRef() = default;
  ModelRef(std::nullptr_t) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ModelRef(U* p) : ptr(p) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ModelRef(std::shared_ptr<U> p) : ptr(p.get()), owner(std::move(p)) {}  // NOLINT
  // A scene model reached through another model's link.
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ModelRef(const engine::Ref<U>& p) : ptr(p.Get()) {}  // NOLINT
};

}  // namespace brelvin
