#pragma once

#include "engine/rx/Subscription.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::async {
class Scheduler;
}

namespace engine::rx {

template <typename T>
using Observer = std::function<void(const T&)>;

// A stream of items. Subscribing gives a Subscription; the stream delivers items until it is disposed.
// Operators build new observables lazily: each subscription creates its own chain.
template <typename T>
class Observable {
 public:
  using SubscribeFn = std::function<Subscription(Observer<T>)>;

  Observable() = default;  // a stream that never emits
  explicit Observable(SubscribeFn subscribe)
      : _subscribe(std::make_shared<SubscribeFn>(std::move(subscribe))) {}

  Subscription Subscribe(Observer<T> observer) const {
    if (!_subscribe) return Subscription{};
    return (*_subscribe)(std::move(observer));
  }
  bool NeverEmits() const { return !_subscribe; }

  // Operators; see TimeOperators.h for the time-based ones.
  template <typename Pred>
  Observable<T> Where(Pred pred) const;
  template <typename F>
  auto Select(F f) const -> Observable<std::decay_t<decltype(f(std::declval<const T&>()))>>;
  Observable<T> DistinctUntilChanged() const;
  Observable<T> Distinct() const;
  Observable<T> Merge(const Observable<T>& other) const;
  // Emits once `seconds` of game time after the last item of a burst, with that last item. The time is the
  // game clock of `scheduler` (the app's: Component::Context().Scheduler()).
  Observable<T> Throttle(double seconds, async::Scheduler& scheduler) const;
  Observable<T> Debounce(double seconds, async::Scheduler& scheduler) const {
    return Throttle(seconds, scheduler);
  }
  // Emits the first item of a burst, then ignores items for `seconds` of game time.
  Observable<T> ThrottleFirst(double seconds, async::Scheduler& scheduler) const;

 private:
  std::shared_ptr<SubscribeFn> _subscribe;
};

template <typename T>
Observable<T> Never() {
  return Observable<T>{};
}

template <typename T>
Observable<T> Merge(const std::vector<Observable<T>>& sources) {
  std::vector<Observable<T>> live;
  for (const auto& s : sources)
    if (!s.NeverEmits()) live.push_back(s);
  if (live.empty()) return Observable<T>{};
  return Observable<T>([live](Observer<T> observer) {
    auto shared = std::make_shared<Observer<T>>(std::move(observer));
    auto subs = std::make_shared<std::vector<Subscription>>();
    subs->reserve(live.size());
    for (const auto& s : live) subs->push_back(s.Subscribe([shared](const T& v) { (*shared)(v); }));
    return Subscription([subs] {
      auto taken = std::move(*subs);
      subs->clear();
    });
  });
}

template <typename T>
Observable<T> Observable<T>::Merge(const Observable<T>& other) const {
  return rx::Merge<T>({*this, other});
}

template <typename T>
template <typename Pred>
Observable<T> Observable<T>::Where(Pred pred) const {
  auto source = *this;
  if (source.NeverEmits()) return source;
  return Observable<T>([source, pred](Observer<T> observer) {
    return source.Subscribe([pred, observer = std::move(observer)](const T& v) {
      if (pred(v)) observer(v);
    });
  });
}

template <typename T>
template <typename F>
auto Observable<T>::Select(F f) const -> Observable<std::decay_t<decltype(f(std::declval<const T&>()))>> {
  using U = std::decay_t<decltype(f(std::declval<const T&>()))>;
  auto source = *this;
  if (source.NeverEmits()) return Observable<U>{};
  return Observable<U>([source, f](Observer<U> observer) {
    return source.Subscribe([f, observer = std::move(observer)](const T& v) { observer(f(v)); });
  });
}

template <typename T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
  auto source = *this;
  if (source.NeverEmits()) return source;
  return Observable<T>([source](Observer<T> observer) {
    struct State {
      bool has = false;
      T last{};
    };
    auto state = std::make_shared<State>();
    return source.Subscribe([state, observer = std::move(observer)](const T& v) {
      if (state->has && state->last == v) return;
      state->has = true;
      state->last = v;
      observer(v);
    });
  });
}

template <typename T>
Observable<T> Observable<T>::Distinct() const {
  auto source = *this;
  if (source.NeverEmits()) return source;
  return Observable<T>([source](Observer<T> observer) {
    auto seen = std::make_shared<std::vector<T>>();
    return source.Subscribe([seen, observer = std::move(observer)](const T& v) {
      for (const auto& s : *seen)
        if (s == v) return;
      seen->push_back(v);
      observer(v);
    });
  });
}

}  // namespace engine::rx
#include "engine/rx/TimeOperators.h"  // IWYU pragma: export
