#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// The table of live scene objects and components of one app. A slot's generation changes when its occupant
// is freed, so a handle taken earlier reads as absent instead of pointing at whatever reuses the memory.
//
// Counted by the handles and trackables that name it (one thread, so a plain counter): a handle kept past
// its app still reads as absent instead of reading a freed table.
class HandleTable {
 public:
  std::uint32_t Acquire();
  void Release(std::uint32_t slot);
  bool IsLive(std::uint32_t slot, std::uint32_t generation) const {
    return slot < _generations.size() && _live[slot] && _generations[slot] == generation;
  }
  std::uint32_t Generation(std::uint32_t slot) const { return _generations[slot]; }
  std::size_t LiveCount() const { return _generations.size() - 1 - _freeSlots.size(); }

  void AddUse() { ++_uses; }
  void DropUse() {
    if (--_uses == 0) delete this;
  }

 private:
  std::vector<std::uint32_t> _generations{0};  // slot 0 is never handed out
  std::vector<bool> _live{false};
  std::vector<std::uint32_t> _freeSlots;
  std::uint64_t _uses = 0;
};

// A counted reference to a HandleTable.
class TableRef {
 public:
  TableRef() = default;
  explicit TableRef(HandleTable* table) : _table(table) {
    if (_table) _table->AddUse();
  }
  TableRef(const TableRef& other) : TableRef(other._table) {}
  TableRef(TableRef&& other) noexcept : _table(std::exchange(other._table, nullptr)) {}
  TableRef& operator=(const TableRef& other) {
    if (other._table) other._table->AddUse();
    if (_table) _table->DropUse();
    _table = other._table;
    return *this;
  }
  TableRef& operator=(TableRef&& other) noexcept {
    if (this != &other) {
      if (_table) _table->DropUse();
      _table = std::exchange(other._table, nullptr);
    }
    return *this;
  }
  ~TableRef() {
    if (_table) _table->DropUse();
  }
  HandleTable* get() const { return _table; }
  HandleTable* operator->() const { return _table; }
  explicit operator bool() const { return _table != nullptr; }

 private:
  HandleTable* _table = nullptr;
};

// Components are built before they are attached to their object; the object that builds one names its table
// here for the time of the construction, so a handle a constructor takes on itself already works.
HandleTable*& ConstructingTable();
}  // namespace detail

// Base of everything a Ref can point at.
class Trackable {
 public:
  // In the table of the object being built (see detail::ConstructingTable), or untracked.
  Trackable();
  explicit Trackable(detail::HandleTable& table);
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable();

  std::uint32_t HandleSlot() const { return _slot; }
  std::uint32_t HandleGeneration() const { return _generation; }
  const detail::TableRef& HandleTableRef() const { return _table; }

 private:
  detail::TableRef _table;
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

// A weak handle to a scene object or component. It reads as absent once the target has been freed, so a
// coroutine, timer or subscriber that holds one across a wait never touches a dead object. Dereferencing
// one that reads as absent is a programming error: checked in debug builds, never handed on as a null.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, Refs are taken from plain pointers everywhere
    if (target && target->HandleTableRef()) {
      _ptr = target;
      _table = target->HandleTableRef();
      _slot = target->HandleSlot();
      _generation = target->HandleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const { return (_ptr && _table->IsLive(_slot, _generation)) ? _ptr : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() {
    _ptr = nullptr;
    _table = {};
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Checked() const {
    T* p = Get();
    assert(p && "dereference of a Ref whose target is gone");
    return p;
  }

  T* _ptr = nullptr;
  detail::TableRef _table;
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

}  // namespace engine
