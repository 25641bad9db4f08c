#include "core/layout/Preloader.h"

#include "core/layout/ObjectExtensions.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"

#include <exception>

namespace brelvin {

void Preloader::Start() {
  WarmUp();
}

engine::async::Task<void> Preloader::WarmUp() {
  std::vector<engine::Ref<engine::Object>> instances;
  instances.reserve(Templates.size());
  for (const std::string& path : Templates) {
    // One template that cannot be built must not keep the others from warming up.
    try {
      instances.emplace_back(&Context().Resources().Instantiate(path, GetObject()));
    } catch (const std::exception& e) {
      engine::Log::Warning("Cannot preload '{}': {}", path, e.what());
    }
  }
  engine::Ref<Preloader> self(this);
  const auto deactivations = DeactivationCount();
  // A next-frame wait taken during Update resumes in this frame's continuations; the instances must live
  // through one whole frame (drawn once), so wait for the frame counter to move on.
  const auto frame = Context().Scheduler().FrameCount();
  do {
    co_await engine::async::NextFrame(*this);
  } while (Context().Scheduler().FrameCount() == frame);
  // Like every routine of a component, this one stops when its object is deactivated or destroyed.
  if (!self || self->DeactivationCount() != deactivations || !self->GetObject().ActiveInHierarchy())
    co_return;
  for (const auto& instance : instances) ObjectExtensions::Destroy(instance.Get());
}

}  // namespace brelvin
