#pragma once

#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {
namespace detail {

// The component types a cast to one target has already refused, by their type_info. Whether a cast succeeds
// depends on the component's dynamic type alone, so a type refused once is refused for good; a tree search
// meets a few dozen types thousands of times, and a failed dynamic_cast walks the whole class hierarchy.
class RefusedTypes {
 public:
  bool Contains(const std::type_info* type) const {
    if (!_slots) return false;
    for (std::size_t i = Slot(type);; i = (i + 1) & (_capacity - 1)) {
      if (_slots[i] == type) return true;
      if (!_slots[i]) return false;
    }
  }
  void Add(const std::type_info* type) {
    if ((_size + 1) * 2 > _capacity) Grow();
    std::size_t i = Slot(type);
    while (_slots[i] && _slots[i] != type) i = (i + 1) & (_capacity - 1);
    if (!_slots[i]) {
      _slots[i] = type;
      ++_size;
    }
  }

 private:
  std::size_t Slot(const std::type_info* type) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & (_capacity - 1);
  }
  void Grow() {
    auto old = std::move(_slots);
    const std::size_t oldCapacity = _capacity;
    _capacity = _capacity ? _capacity * 2 : 64;
    _slots = std::make_unique<const std::type_info*[]>(_capacity);
    _size = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
      if (old[i]) Add(old[i]);
  }

  std::unique_ptr<const std::type_info*[]> _slots;
  std::size_t _capacity = 0;
  std::size_t _size = 0;
};

// A new table for the calling thread, kept for as long as the process lives (a few threads ever search a
// scene). Not a thread_local object: the C library registers the destructor of each such object on its
// thread's first use under the dynamic loader's lock, and a search would then wait for whatever library a
// thread of the app is opening meanwhile (several milliseconds of a first start).
RefusedTypes* KeptRefusedTypes();

}  // namespace detail

// dynamic_cast<T*> of a component, quick for the types it has refused before.
template <typename T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;
  } else {
    thread_local detail::RefusedTypes* refused = nullptr;
    if (!refused) refused = detail::KeptRefusedTypes();
    const std::type_info* type = &typeid(*component);
    if (refused->Contains(type)) return nullptr;
    T* cast = dynamic_cast<T*>(component);
    if (!cast) refused->Add(type);
    return cast;
  }
}

template <typename T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
