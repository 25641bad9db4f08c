/*
 * Destroys suspended coroutine frames on request, counts the live ones, logs unobserved failures
 * and joins lists of tasks.
 */
#include "engine/async/Task.h"

#include "engine/log/Log.h"

namespace engine::async {
namespace {
std::size_t g_frameCount = 0;
}  // namespace

void ResumeToken::Abandon() const {
  if (resumer && resumer->handle && resumer->epoch == epoch) {
    // Moved on before the destroy, so a local released by it cannot destroy this frame again
    // through an equal token.
    ++resumer->epoch;
    const auto handle = resumer->handle;
    handle.destroy();
  }
}

namespace detail {

PromiseBase::PromiseBase() {
  ++g_frameCount;
}

PromiseBase::~PromiseBase() {
  // Tokens may outlive the frame; the null handle turns their Resume and Abandon into no-ops.
  resumer->handle = nullptr;
  --g_frameCount;
}

void Continuation::Run() const {
  if (callback)
    callback();
  else
    token.Resume();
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

std::size_t LiveFrameCount() {
  return g_frameCount;
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      // The loop goes on: if tasks 2 and 3 fail, both errors become observed and task 2's is
      // rethrown.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine::async
