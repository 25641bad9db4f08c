#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {
// Process-wide table of live scene objects and components. A slot's generation changes when its occupant is
// freed, so a handle taken earlier reads as absent instead of pointing at whatever reuses the memory.
struct HandleTable {
  static std::uint32_t Acquire();
  static void Release(std::uint32_t slot);
  static bool IsLive(std::uint32_t slot, std::uint32_t generation);
  static std::uint32_t Generation(std::uint32_t slot);
};
}  // namespace detail

// Base of everything a Ref can point at.
class Trackable {
 public:
  Trackable();
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable();

  std::uint32_t HandleSlot() const { return _slot; }
  std::uint32_t HandleGeneration() const { return _generation; }

 private:
  std::uint32_t _slot;
  std::uint32_t _generation;
};

// A weak handle to a scene object or component. It reads as absent once the target has been freed, so a
// coroutine, timer or subscriber that holds one across a wait never touches a dead object.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, Refs are taken from plain pointers everywhere
    if (target) {
      _ptr = target;
      _slot = target->HandleSlot();
      _generation = target->HandleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const {
    return (_ptr && detail::HandleTable::IsLive(_slot, _generation)) ? _ptr : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { _ptr = nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* _ptr = nullptr;
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

}  // namespace engine
