/*
 * Builds the services one app shares and takes them down in a fixed order. Event systems and
 * renderers add and remove themselves in plain lists whose last entry is the current one.
 */
#include "engine/AppContext.h"

#include "engine/anim/PropertyRegistry.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

AppContext::AppContext()
    : _handles(new detail::HandleTable),
      _scheduler(std::make_unique<async::Scheduler>()),
      _input(std::make_unique<engine::Input>()),
      _layout(std::make_unique<LayoutQueue>()),
      _resources(std::make_unique<engine::Resources>()),
      _properties(std::make_unique<PropertyRegistry>()) {}

AppContext::~AppContext() {
  // Services may still use the rest as they go: they go first, the latest made first.
  while (!_services.empty()) _services.pop_back();
  // Reset runs in the destructor body, before member destruction begins, so whatever it releases
  // can still reach input, layout, resources and the handle table.
  _scheduler->Reset();
}

std::unique_ptr<Transform> AppContext::MakeTransform() const {
  return std::make_unique<RectTransform>();
}

engine::Platform& AppContext::Platform() const {
  if (!_platform) throw NoPlatformError("no platform: this scene runs without an app and was given none");
  return *_platform;
}

void AppContext::AddEventSystem(EventSystem& system) {
  _eventSystems.push_back(&system);
}
void AppContext::RemoveEventSystem(EventSystem& system) {
  // Works from any position: removing the last entry makes the one before it current again, and an
  // absent pointer changes nothing.
  std::erase(_eventSystems, &system);
}
void AppContext::AddRenderer(render::SceneRenderer& renderer) {
  _renderers.push_back(&renderer);
}
void AppContext::RemoveRenderer(render::SceneRenderer& renderer) {
  std::erase(_renderers, &renderer);
}

}  // namespace engine
