#pragma once

#include "engine/async/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Component;
}

namespace engine::async {

// The coroutine frames alive in the process (tests check that stopped routines are reclaimed). A frame that
// waits on an app's scheduler goes when its wait is dropped or that scheduler is reset, whatever other apps
// do.
std::size_t LiveFrameCount();

namespace detail {

void ReportUnobservedFailure(const std::exception_ptr& error);

struct Continuation {
  ResumeToken token;
  std::function<void()> callback;
  void Run() const;
};

struct StateBase {
  bool done = false;
  bool observed = false;
  // Set once nothing is left that could complete the task: what awaits it can never resume.
  bool abandoned = false;
  // What can still complete the task: its running coroutine frame, or the completion sources that share it.
  int producers = 0;
  std::exception_ptr error;
  std::vector<Continuation> continuations;

  void AddProducer() { ++producers; }
  void ReleaseProducer() {
    if (--producers == 0 && !done) Abandon();
  }
  // The routines awaiting a task nobody can complete are destroyed (which may abandon what only they could
  // have completed, and so on); callbacks are dropped uncalled.
  void Abandon() {
    abandoned = true;
    auto list = std::move(continuations);
    continuations.clear();
    for (auto& c : list)
      if (!c.callback) c.token.Abandon();
  }

  StateBase() = default;
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;
  ~StateBase() {
    if (error && !observed) ReportUnobservedFailure(error);
  }
  void RunContinuations(bool soleOwner) {
    if (error && continuations.empty() && soleOwner) {
      observed = true;
      ReportUnobservedFailure(error);
    }
    if (!continuations.empty()) observed = true;
    auto list = std::move(continuations);
    continuations.clear();
    for (auto& c : list) c.Run();
  }
};

template <typename T>
struct State : StateBase {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  std::optional<Stored> value;
};

// The bookkeeping every coroutine frame of ours carries: its resumer (and its count among the live frames).
struct PromiseBase {
  PromiseBase();
  ~PromiseBase();
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;

  ResumeToken Token() const { return {resumer, resumer->epoch}; }

  std::shared_ptr<Resumer> resumer = std::make_shared<Resumer>();
};

template <typename Promise>
ResumeToken TokenOf(std::coroutine_handle<Promise> h) {
  static_assert(std::is_base_of_v<PromiseBase, Promise>, "only our Task coroutines can await these");
  return h.promise().Token();
}

}  // namespace detail

template <typename T = void>
class Task;

template <typename T>
class TaskCompletionSource;

namespace detail {

template <typename T>
struct FinalAwaiter {
  std::shared_ptr<State<T>> state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept {
    auto s = std::move(state);
    h.destroy();  // the frame goes before anyone resumes, so nothing it held is touched again
    s->done = true;
    try {
      s->RunContinuations(s.use_count() == 1);
    } catch (...) {
      ReportUnobservedFailure(std::current_exception());
    }
  }
  void await_resume() const noexcept {}
};

template <typename T>
struct PromiseCommon : PromiseBase {
  PromiseCommon() { state->AddProducer(); }
  ~PromiseCommon() {
    // Still set only when the frame is destroyed before it finished (the final step takes it first).
    if (state) state->ReleaseProducer();
  }
  PromiseCommon(const PromiseCommon&) = delete;
  PromiseCommon& operator=(const PromiseCommon&) = delete;
  std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  // Takes the state out of the frame: destroying a finished frame must not count as abandoning its task.
  FinalAwaiter<T> final_suspend() noexcept { return {std::move(state)}; }
  void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseCommon<T> {
  template <typename U>
  void return_value(U&& v) {
    this->state->value.emplace(std::forward<U>(v));
  }
};
template <>
struct Promise<void> : PromiseCommon<void> {
  void return_void() { this->state->value.emplace(); }
};

}  // namespace detail

// An eagerly started asynchronous sequence: it runs to its first wait inside the call that creates it and
// resumes on the main thread. A failure that nobody awaits is logged as an error and goes no further.
template <typename T>
class Task {
 public:
  using promise_type = detail::Promise<T>;

  Task() = default;
  explicit Task(std::shared_ptr<detail::State<T>> state) : _state(std::move(state)) {}

  bool Valid() const { return static_cast<bool>(_state); }
  bool IsCompleted() const { return _state && _state->done; }
  bool IsFaulted() const { return IsCompleted() && _state->error; }

  // The result of a completed task; rethrows its failure. Throws if it has not completed.
  decltype(auto) Result() const {
    if (!IsCompleted()) throw std::logic_error("the task has not completed");
    _state->observed = true;
    if (_state->error) std::rethrow_exception(_state->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
  }

  // Runs `callback` once the task completes (now, if it already has).
  void Then(std::function<void()> callback) const {
    if (!_state) return;
    if (_state->done) {
      _state->observed = true;
      callback();
      return;
    }
    _state->continuations.push_back({ResumeToken{}, std::move(callback)});
  }

  struct Awaiter {
    std::shared_ptr<detail::State<T>> state;
    bool await_ready() const { return !state || state->done; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
      if (state->abandoned) {
        // Nothing can complete it any more: this routine would wait forever. The frame (this awaiter
        // included) goes now; nothing here is touched after that.
        detail::TokenOf(h).Abandon();
        return;
      }
      state->continuations.push_back({detail::TokenOf(h), nullptr});
    }
    decltype(auto) await_resume() const {
      if (!state) throw std::logic_error("awaited an empty task");
      state->observed = true;
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return T(*state->value);
    }
  };
  Awaiter operator co_await() const { return Awaiter{_state}; }

 private:
  std::shared_ptr<detail::State<T>> _state;
};

template <typename T>
Task<T> detail::PromiseCommon<T>::get_return_object() {
  resumer->handle = std::coroutine_handle<Promise<T>>::from_promise(static_cast<Promise<T>&>(*this));
  return Task<T>(state);
}

// The producer side of a task completed by hand. Completing runs the awaiting code at once, inside the call.
//
// Copies share the task. Once the last copy is gone without completing it, the routines awaiting it are
// destroyed: nothing could ever resume them, and what they hold across the wait is released.
template <typename T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : _state(std::make_shared<detail::State<T>>()) { _state->AddProducer(); }
  TaskCompletionSource(const TaskCompletionSource& other) : _state(other._state) { _state->AddProducer(); }
  // Moving copies: a moved-from source stays usable.
  TaskCompletionSource(TaskCompletionSource&& other) noexcept : TaskCompletionSource(std::as_const(other)) {}
  TaskCompletionSource& operator=(const TaskCompletionSource& other) {
    if (_state != other._state) {
      other._state->AddProducer();
      // Released after the switch: what the release destroys sees this source already holding its new task.
      auto old = std::exchange(_state, other._state);
      old->ReleaseProducer();
    }
    return *this;
  }
  TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
    return *this = std::as_const(other);
  }
  ~TaskCompletionSource() { _state->ReleaseProducer(); }

  Task<T> GetTask() const { return Task<T>(_state); }
  bool IsCompleted() const { return _state->done; }

  template <typename... U>
  bool TrySetResult(U&&... v) {
    if (_state->done) return false;
    _state->value.emplace(std::forward<U>(v)...);
    Finish();
    return true;
  }
  template <typename... U>
  void SetResult(U&&... v) {
    if (!TrySetResult(std::forward<U>(v)...)) throw std::logic_error("the task was already completed");
  }
  bool TrySetException(std::exception_ptr error) {
    if (_state->done) return false;
    _state->error = std::move(error);
    Finish();
    return true;
  }

 private:
  void Finish() {
    auto keep = _state;
    keep->done = true;
    keep->RunContinuations(false);
  }
  std::shared_ptr<detail::State<T>> _state;
};

template <typename T>
Task<T> FromResult(T value) {
  TaskCompletionSource<T> tcs;
  tcs.SetResult(std::move(value));
  return tcs.GetTask();
}
inline Task<void> CompletedTask() {
  TaskCompletionSource<void> tcs;
  tcs.SetResult();
  return tcs.GetTask();
}

// Completes when every task has; the first failure, in list order, is rethrown.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& t : tasks) results.push_back(co_await t);
  co_return results;
}

// Waits `seconds` of game time on `owner`'s frame loop; never resumes if the owner is deactivated or
// destroyed first.
struct DelayAwaiter {
  Component* owner;
  double seconds;
  bool await_ready() const { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    SchedulerOf(*owner).WaitFor(seconds, *owner, detail::TokenOf(h));
  }
  void await_resume() const {}
};
inline DelayAwaiter Delay(Component& owner, double seconds) {
  return {&owner, seconds};
}

// The next frame and the end of this frame, on the frame loop of `owner`'s app (or of `scheduler`).
struct NextFrameAwaiter {
  Scheduler* scheduler;
  bool await_ready() const { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    scheduler->WaitNextFrame(detail::TokenOf(h));
  }
  void await_resume() const {}
};
inline NextFrameAwaiter NextFrame(Scheduler& scheduler) {
  return {&scheduler};
}
inline NextFrameAwaiter NextFrame(const Component& owner) {
  return {&SchedulerOf(owner)};
}

struct EndOfFrameAwaiter {
  Scheduler* scheduler;
  bool await_ready() const { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    scheduler->WaitEndOfFrame(detail::TokenOf(h));
  }
  void await_resume() const {}
};
inline EndOfFrameAwaiter EndOfFrame(Scheduler& scheduler) {
  return {&scheduler};
}
inline EndOfFrameAwaiter EndOfFrame(const Component& owner) {
  return {&SchedulerOf(owner)};
}

}  // namespace engine::async
