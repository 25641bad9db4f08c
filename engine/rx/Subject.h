#pragma once

#include "engine/rx/ListenerList.h"
#include "engine/rx/Observable.h"

#include <memory>
#include <utility>

namespace engine::rx {

// A hot stream: items pushed with OnNext go to the subscribers present at that moment.
template <typename T>
class Subject {
 public:
  Subject() : _listeners(std::make_shared<detail::ListenerList<const T&>>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) { _listeners->Deliver(value); }

  Subscription Subscribe(Observer<T> observer) const { return SubscribeTo(_listeners, std::move(observer)); }

  Observable<T> AsObservable() const {
    std::weak_ptr<detail::ListenerList<const T&>> weak = _listeners;
    return Observable<T>([weak](Observer<T> observer) {
      auto list = weak.lock();
      if (!list) return Subscription{};
      return SubscribeTo(list, std::move(observer));
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT

  bool HasObservers() const { return !_listeners->Empty(); }
  std::size_t ObserverCount() const { return _listeners->Count(); }

 private:
  static Subscription SubscribeTo(const std::shared_ptr<detail::ListenerList<const T&>>& list,
                                  Observer<T> observer) {
    const auto id = list->Add(std::move(observer));
    std::weak_ptr<detail::ListenerList<const T&>> weak = list;
    return Subscription([weak, id] {
      if (auto l = weak.lock()) l->Remove(id);
    });
  }

  std::shared_ptr<detail::ListenerList<const T&>> _listeners;
};

// A subject that remembers its latest value and gives it to each new subscriber at once.
template <typename T>
class BehaviorSubject {
 public:
  explicit BehaviorSubject(T initial) : _state(std::make_shared<State>(std::move(initial))) {}
  BehaviorSubject(const BehaviorSubject&) = delete;
  BehaviorSubject& operator=(const BehaviorSubject&) = delete;

  void OnNext(const T& value) {
    // A listener may free this subject: the state it is delivering stays alive until the delivery ends.
    const std::shared_ptr<State> state = _state;
    state->value = value;
    state->listeners->Deliver(state->value);
  }
  const T& Value() const { return _state->value; }

  Subscription Subscribe(Observer<T> observer) const { return SubscribeTo(_state, std::move(observer)); }
  Observable<T> AsObservable() const {
    std::weak_ptr<State> weak = _state;
    return Observable<T>([weak](Observer<T> observer) {
      auto state = weak.lock();
      if (!state) return Subscription{};
      return SubscribeTo(state, std::move(observer));
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT

 private:
  struct State {
    explicit State(T v) : value(std::move(v)) {}
    T value;
    std::shared_ptr<detail::ListenerList<const T&>> listeners =
        std::make_shared<detail::ListenerList<const T&>>();
  };
  static Subscription SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer) {
    const T current = state->value;
    auto fn = observer;
    const auto id = state->listeners->Add(std::move(observer));
    std::weak_ptr<detail::ListenerList<const T&>> weak = state->listeners;
    Subscription sub([weak, id] {
      if (auto l = weak.lock()) l->Remove(id);
    });
    fn(current);
    return sub;
  }
  std::shared_ptr<State> _state;
};

// A C#-style event: handlers are added and removed by the token Add returns, and Raise calls them in the
// order they were added. Safe to add or remove handlers from inside a handler.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Event() : _listeners(std::make_shared<detail::ListenerList<Args...>>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Token Add(Handler handler) { return _listeners->Add(std::move(handler)); }
  void Remove(Token token) { _listeners->Remove(token); }
  template <typename... A>
  void Raise(A&&... args) {
    _listeners->Deliver(std::forward<A>(args)...);
  }
  bool HasHandlers() const { return !_listeners->Empty(); }
  std::size_t HandlerCount() const { return _listeners->Count(); }
  void Clear() { _listeners->Clear(); }

 private:
  std::shared_ptr<detail::ListenerList<Args...>> _listeners;
};

}  // namespace engine::rx
