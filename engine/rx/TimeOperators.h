/*
 * Limits how often a stream emits, by the scheduler's clock. Throttle holds the latest item until
 * a timer fires, while ThrottleFirst passes an item at once and only compares times. State is made
 * per subscription, but the scheduler is captured by address and must outlive its use here.
 */
#pragma once

#include "engine/async/Scheduler.h"
#include "engine/rx/Observable.h"

#include <memory>
#include <optional>

namespace engine::rx {

template <typename T>
Observable<T> Observable<T>::Throttle(double seconds, async::Scheduler& scheduler) const {
  auto source = *this;
  if (source.NeverEmits()) return source;
  return Observable<T>([source, seconds, scheduler = &scheduler](Observer<T> observer) {
    // The timer and the pending item live as long as the subscription; re-arming reuses both.
    struct State {
      async::Timer timer;
      std::optional<T> pending;
      Observer<T> observer;
    };
    auto state = std::make_shared<State>();
    state->timer.Bind(*scheduler);
    state->observer = std::move(observer);
    // The timer belongs to the state, so a strong capture in its callback would let the state keep
    // itself alive.
    std::weak_ptr<State> weak = state;
    state->timer.SetCallback([weak] {
      auto s = weak.lock();
      if (!s || !s->pending) return;
      // Copied, because the observer may push a new item that overwrites pending while it runs.
      const T item = *s->pending;
      s->observer(item);
    });
    auto inner = source.Subscribe([weak, seconds](const T& v) {
      auto s = weak.lock();
      if (!s) return;
      s->pending = v;
      s->timer.ArmAfter(seconds);
    });
    auto innerHolder = std::make_shared<Subscription>(std::move(inner));
    return Subscription([state, innerHolder]() mutable {
      // The source goes first, so that no further item can re-arm the timer once it is cancelled.
      innerHolder->Dispose();
      state->timer.Cancel();
      state.reset();
    });
  });
}

template <typename T>
Observable<T> Observable<T>::ThrottleFirst(double seconds, async::Scheduler& scheduler) const {
  auto source = *this;
  if (source.NeverEmits()) return source;
  return Observable<T>([source, seconds, scheduler = &scheduler](Observer<T> observer) {
    struct State {
      bool gated = false;
      double openAt = 0;
    };
    auto state = std::make_shared<State>();
    return source.Subscribe([state, seconds, scheduler, observer = std::move(observer)](const T& v) {
      const double now = scheduler->Time();
      // With seconds = 0.5, an item at 1.0 sets openAt to 1.5: one at 1.4 is dropped without
      // extending the wait, one at 1.5 passes.
      if (state->gated && now < state->openAt) return;
      state->gated = true;
      state->openAt = now + seconds;
      observer(v);
    });
  });
}

}  // namespace engine::rx
