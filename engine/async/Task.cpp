#include "engine/async/Task.h"

#include "engine/log/Log.h"

namespace engine::async {
namespace {
detail::PromiseBase* g_frames = nullptr;
std::size_t g_frameCount = 0;
}  // namespace

void ResumeToken::Abandon() const {
  if (resumer && resumer->handle && resumer->epoch == epoch) {
    ++resumer->epoch;
    const auto handle = resumer->handle;
    handle.destroy();
  }
}

namespace detail {

PromiseBase::PromiseBase() {
  next = g_frames;
  if (g_frames) g_frames->prev = this;
  g_frames = this;
  ++g_frameCount;
}

PromiseBase::~PromiseBase() {
  resumer->handle = nullptr;
  if (prev) prev->next = next;
  else g_frames = next;
  if (next) next->prev = prev;
  --g_frameCount;
}

void Continuation::Run() const {
  if (callback) callback();
  else token.Resume();
}

void ReportUnobservedFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("An asynchronous sequence failed: {}", e.what());
  } catch (...) {
    Log::Error("An asynchronous sequence failed with an unknown error");
  }
}

}  // namespace detail

void DestroyAbandonedFrames() {
  while (g_frames) {
    auto& resumer = *g_frames->resumer;
    auto handle = resumer.handle;
    if (!handle) {  // cannot happen for a well-formed frame; unlink so the loop ends
      g_frames = g_frames->next;
      continue;
    }
    // Outdates the frame's own token first: what its destruction abandons may lead back to it.
    ++resumer.epoch;
    handle.destroy();
  }
}

std::size_t LiveFrameCount() { return g_frameCount; }

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine::async
