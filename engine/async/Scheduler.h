#pragma once

#include "engine/scene/Ref.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Component;
}

namespace engine::async {

// Where a suspended coroutine can be resumed from. One per coroutine frame, shared by whatever waits hold
// it; the epoch makes sure each suspension is resumed at most once, and a frame that is gone clears it.
struct Resumer {
  std::coroutine_handle<> handle;
  std::uint64_t epoch = 0;
};

struct ResumeToken {
  std::shared_ptr<Resumer> resumer;
  std::uint64_t epoch = 0;
  void Resume() const {
    if (resumer && resumer->handle && resumer->epoch == epoch) {
      ++resumer->epoch;
      resumer->handle.resume();
    }
  }
  // The suspension this token stands for will never be resumed: the frame is destroyed (its locals are
  // released and whatever only it could have completed is abandoned in turn).
  void Abandon() const;
};

class Scheduler;

// A one-shot timer on the game clock. The callback is set once; arming and cancelling allocate nothing,
// which is what keeps debounced streams allocation-free in steady state.
//
// A timer runs on the scheduler it is bound to (the app's, reached through a component's context); arming
// one that is bound to none is a logic error.
class Timer {
 public:
  Timer() = default;
  explicit Timer(Scheduler& scheduler, std::function<void()> callback = {})
      : _scheduler(&scheduler), _callback(std::move(callback)) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { Cancel(); }

  void SetCallback(std::function<void()> callback) { _callback = std::move(callback); }
  // Binds the timer to `scheduler`; an armed timer is cancelled first.
  void Bind(Scheduler& scheduler);
  Scheduler* BoundScheduler() const { return _scheduler; }
  void ArmAfter(double seconds);
  void ArmAt(double gameTime);
  void Cancel();
  bool Armed() const { return _index >= 0; }
  double Due() const { return _due; }

 private:
  friend class Scheduler;
  Scheduler* _scheduler = nullptr;
  std::function<void()> _callback;
  double _due = 0;
  int _index = -1;  // position in the scheduler's armed list
  std::uint64_t _armedPass = 0;
};

// The game clock and the continuations that run on it: timers, delays bound to a component, next-frame and
// end-of-frame waits. Everything runs on the main thread, from the frame loop. One per app
// (AppContext::Scheduler()).
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  double Time() const { return _time; }
  float DeltaTime() const { return _deltaTime; }
  std::uint64_t FrameCount() const { return _frame; }

  // Moves the clock forward by one frame's duration.
  void BeginFrame(float dt);
  // Fires due timers, resumes due delays (dropping those whose component went away) and next-frame waits.
  void RunContinuations();
  void RunEndOfFrame();

  void WaitFor(double seconds, Component& owner, ResumeToken token);
  void WaitNextFrame(ResumeToken token);
  void WaitEndOfFrame(ResumeToken token);

  bool HasPendingWork() const;

  // --- what the frame loop may sleep through
  // Something on screen moves (an animation, a glide): the next frame is needed as well. Asked again on
  // every frame that needs the one after it.
  void KeepAwake() { RequestWakeAt(_time); }
  // Something must run by game time `time` though no timer says so (a countdown kept in fixed steps). A
  // request holds until the first frame that begins at or after that time.
  void RequestWakeAt(double time) {
    if (time < _wakeAt) _wakeAt = time;
  }
  // Game seconds from now until the next timer, delay, next-frame or end-of-frame wait, or wake request: 0
  // when the next frame is needed at once, nothing when nothing at all is waiting.
  std::optional<double> TimeToNextWork() const;
  std::size_t ArmedTimerCount() const { return _armed.size(); }
  // Drops every wait and timer and sets the clock back to 0; tests call it between cases.
  void Reset();

 private:
  friend class Timer;
  struct Wait {
    Ref<Component> owner;
    std::uint64_t deactivations;
    double due;
    ResumeToken token;
    bool OwnerGone() const;
  };
  void Arm(Timer& timer, double due);
  void Cancel(Timer& timer);
  void RunTimers();
  void RunWaits();

  double _time = 0;
  double _wakeAt = std::numeric_limits<double>::infinity();
  float _deltaTime = 0;
  std::uint64_t _frame = 0;
  std::vector<Timer*> _armed;
  std::vector<Wait> _waits;
  std::vector<Wait> _dueWaits;  // scratch, keeps its capacity between frames
  std::vector<Wait> _droppedWaits;
  std::uint64_t _timerPass = 0;
  std::vector<ResumeToken> _nextFrame;     // waiting since this frame began: due in the next one
  std::vector<ResumeToken> _nextFrameDue;  // due in this frame
  std::vector<ResumeToken> _nextFrameRunning;
  std::vector<ResumeToken> _endOfFrame;
  std::vector<ResumeToken> _endOfFrameRunning;
};

// The scheduler of the app `component` belongs to.
Scheduler& SchedulerOf(const Component& component);

}  // namespace engine::async
