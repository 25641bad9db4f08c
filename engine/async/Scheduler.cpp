#include "engine/async/Scheduler.h"

#include "engine/AppContext.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>

namespace engine::async {

namespace {
Scheduler& Bound(Scheduler* scheduler) {
  if (!scheduler) throw std::logic_error("a timer armed before it was bound to a scheduler");
  return *scheduler;
}
}  // namespace

Scheduler& SchedulerOf(const Component& component) {
  return component.Context().Scheduler();
}

void Timer::Bind(Scheduler& scheduler) {
  if (_scheduler == &scheduler) return;
  Cancel();
  _scheduler = &scheduler;
}
void Timer::ArmAfter(double seconds) {
  Scheduler& s = Bound(_scheduler);
  s.Arm(*this, s.Time() + seconds);
}
void Timer::ArmAt(double gameTime) {
  Bound(_scheduler).Arm(*this, gameTime);
}
void Timer::Cancel() {
  if (_index >= 0) _scheduler->Cancel(*this);
}

Scheduler::~Scheduler() {
  // Timers outliving their scheduler (members of something freed later) must not point back into it.
  for (Timer* t : _armed) t->_index = -1;
}

void Scheduler::Arm(Timer& timer, double due) {
  timer._due = due;
  timer._armedPass = _timerPass;
  if (timer._index < 0) {
    timer._index = static_cast<int>(_armed.size());
    _armed.push_back(&timer);
  }
}

void Scheduler::Cancel(Timer& timer) {
  const int i = timer._index;
  if (i < 0) return;
  Timer* last = _armed.back();
  _armed[i] = last;
  last->_index = i;
  _armed.pop_back();
  timer._index = -1;
}

void Scheduler::BeginFrame(float dt) {
  _deltaTime = dt;
  _time += dt;
  ++_frame;
  // A request is kept until its time has come: a countdown that asked once is not forgotten by a frame
  // that ran no fixed step. (One made obsolete wakes the loop once for nothing, which is harmless.)
  if (_wakeAt <= _time) _wakeAt = std::numeric_limits<double>::infinity();
  // Only what waited before this frame began is due in it: a routine that waits for the next frame from
  // this frame's Update must see this frame's layout and drawing happen first.
  _nextFrameDue.insert(_nextFrameDue.end(), std::make_move_iterator(_nextFrame.begin()),
                       std::make_move_iterator(_nextFrame.end()));
  _nextFrame.clear();
}

void Scheduler::RunTimers() {
  // Fire the earliest due timer first; a callback may arm or cancel others, so look again after each one.
  // A timer armed by a callback of this pass waits for the next frame even when it is already due, or a
  // zero-delay timer that re-arms itself would never let the frame end.
  const std::uint64_t pass = ++_timerPass;
  for (;;) {
    Timer* earliest = nullptr;
    for (Timer* t : _armed)
      if (t->_armedPass < pass && t->_due <= _time && (!earliest || t->_due < earliest->_due)) earliest = t;
    if (!earliest) return;
    Cancel(*earliest);
    try {
      earliest->_callback();
    } catch (const std::exception& e) {
      Log::Error("A timer callback failed: {}", e.what());
    }
  }
}

bool Scheduler::Wait::OwnerGone() const {
  Component* c = owner.Get();
  return !c || c->IsDestroying() || c->DeactivationCount() != deactivations ||
         !c->GetObject().ActiveInHierarchy();
}

void Scheduler::RunWaits() {
  _dueWaits.clear();
  _droppedWaits.clear();
  for (std::size_t i = 0; i < _waits.size();) {
    Wait& w = _waits[i];
    const bool dropped = w.OwnerGone();
    if (dropped || w.due <= _time) {
      (dropped ? _droppedWaits : _dueWaits).push_back(std::move(w));
      _waits[i] = std::move(_waits.back());
      _waits.pop_back();
    } else {
      ++i;
    }
  }
  std::stable_sort(_dueWaits.begin(), _dueWaits.end(),
                   [](const Wait& a, const Wait& b) { return a.due < b.due; });
  // A routine resumed first may deactivate or destroy the owner of one due after it in the same pass.
  for (auto& w : _dueWaits) {
    if (w.OwnerGone())
      _droppedWaits.push_back(std::move(w));
    else
      w.token.Resume();
  }
  _dueWaits.clear();
  // A routine whose component went away never resumes: its frame (and what it holds across the wait, a
  // subscription calling back into the dead component) goes now rather than at shutdown.
  for (auto& w : _droppedWaits) w.token.Abandon();
  _droppedWaits.clear();
}

void Scheduler::RunContinuations() {
  RunTimers();
  RunWaits();
  std::swap(_nextFrameDue, _nextFrameRunning);
  for (auto& t : _nextFrameRunning) t.Resume();
  _nextFrameRunning.clear();
}

void Scheduler::RunEndOfFrame() {
  std::swap(_endOfFrame, _endOfFrameRunning);
  for (auto& t : _endOfFrameRunning) t.Resume();
  _endOfFrameRunning.clear();
}

void Scheduler::WaitFor(double seconds, Component& owner, ResumeToken token) {
  _waits.push_back({Ref<Component>(owner), owner.DeactivationCount(), _time + seconds, std::move(token)});
}
void Scheduler::WaitNextFrame(ResumeToken token) {
  _nextFrame.push_back(std::move(token));
}
void Scheduler::WaitEndOfFrame(ResumeToken token) {
  _endOfFrame.push_back(std::move(token));
}

std::optional<double> Scheduler::TimeToNextWork() const {
  if (!_nextFrame.empty() || !_nextFrameDue.empty() || !_endOfFrame.empty()) return 0.0;
  double next = _wakeAt;
  for (const Timer* t : _armed) next = std::min(next, t->_due);
  for (const Wait& w : _waits) next = std::min(next, w.due);
  if (next == std::numeric_limits<double>::infinity()) return std::nullopt;
  return std::max(0.0, next - _time);
}

bool Scheduler::HasPendingWork() const {
  return !_armed.empty() || !_waits.empty() || !_nextFrame.empty() || !_nextFrameDue.empty() ||
         !_endOfFrame.empty();
}

void Scheduler::Reset() {
  _wakeAt = std::numeric_limits<double>::infinity();
  for (Timer* t : _armed) t->_index = -1;
  _armed.clear();
  // The routines waiting here never resume: their frames go, and what only they could complete is abandoned
  // in turn. Only this scheduler's: another app's routines are none of its business. Abandoning may take new
  // waits (a frame's locals going away), so this runs until nothing waits.
  std::vector<ResumeToken> dropped;
  while (!_waits.empty() || !_dueWaits.empty() || !_droppedWaits.empty() || !_nextFrame.empty() ||
         !_nextFrameDue.empty() || !_endOfFrame.empty()) {
    for (auto* waits : {&_waits, &_dueWaits, &_droppedWaits}) {
      for (auto& w : *waits) dropped.push_back(std::move(w.token));
      waits->clear();
    }
    for (auto* tokens : {&_nextFrame, &_nextFrameDue, &_endOfFrame}) {
      for (auto& t : *tokens) dropped.push_back(std::move(t));
      tokens->clear();
    }
    for (auto& t : dropped) t.Abandon();
    dropped.clear();
  }
  _time = 0;
  _deltaTime = 0;
  _frame = 0;
}

}  // namespace engine::async
