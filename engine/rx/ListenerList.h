#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace engine::rx::detail {

// The listeners of a subject or an event. Delivery walks the list by index and removal only marks an entry
// during a delivery, so listeners may subscribe or unsubscribe (themselves or others) while an item is
// delivered, and steady-state delivery allocates nothing.
template <typename... Args>
class ListenerList : public std::enable_shared_from_this<ListenerList<Args...>> {
 public:
  using Fn = std::function<void(Args...)>;

  std::uint64_t Add(Fn fn) {
    const auto id = ++_nextId;
    _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), true}));
    return id;
  }

  void Remove(std::uint64_t id) {
    // The listener may be the one running: its captures are released by the compaction after the
    // delivery, never under its own feet.
    for (auto& e : _entries)
      if (e->id == id) {
        e->alive = false;
        break;
      }
    if (_depth == 0) Compact();
  }

  template <typename... A>
  void Deliver(A&&... args) {
    auto keepAlive = this->shared_from_this();
    const std::size_t count = _entries.size();
    ++_depth;
    struct Done {
      ListenerList* self;
      ~Done() {
        if (--self->_depth == 0) self->Compact();
      }
    } done{this};
    for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
      Entry* e = _entries[i].get();
      if (e->alive) e->fn(args...);
    }
  }

  bool Empty() const {
    for (const auto& e : _entries)
      if (e->alive) return false;
    return true;
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : _entries) n += e->alive ? 1 : 0;
    return n;
  }
  void Clear() {
    for (auto& e : _entries) e->alive = false;
    if (_depth == 0) Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Fn fn;
    bool alive;
  };
  // Releasing a listener's captures can run arbitrary code (a captured subscription to this very list
  // removes itself), so the dead entries leave the list first and are freed once it is consistent again.
  void Compact() {
    const auto isAlive = [](const auto& e) { return e->alive; };
    auto firstDead = std::find_if_not(_entries.begin(), _entries.end(), isAlive);
    if (firstDead == _entries.end()) return;
    firstDead = std::stable_partition(firstDead, _entries.end(), isAlive);
    std::vector<std::unique_ptr<Entry>> dead(std::make_move_iterator(firstDead),
                                             std::make_move_iterator(_entries.end()));
    _entries.erase(firstDead, _entries.end());
    dead.clear();
  }

  std::vector<std::unique_ptr<Entry>> _entries;
  std::uint64_t _nextId = 0;
  int _depth = 0;
};

}  // namespace engine::rx::detail
