#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::rx {

// Ends a subscription when disposed or destroyed. Disposing is idempotent and safe while the stream is
// delivering an item (also from inside the subscriber itself).
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
  Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      _dispose = std::exchange(other._dispose, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose() {
    if (auto d = std::exchange(_dispose, nullptr)) d();
  }
  bool IsActive() const { return static_cast<bool>(_dispose); }

 private:
  std::function<void()> _dispose;
};

// Several subscriptions ended together.
class CompositeSubscription {
 public:
  void Add(Subscription s) { _items.push_back(std::move(s)); }
  void Dispose() {
    auto items = std::move(_items);
    _items.clear();
    for (auto& s : items) s.Dispose();
  }
  bool Empty() const { return _items.empty(); }
  ~CompositeSubscription() { Dispose(); }

 private:
  std::vector<Subscription> _items;
};

}  // namespace engine::rx
