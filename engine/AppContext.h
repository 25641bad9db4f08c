#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextFont.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class EventSystem;
class Input;
class Platform;
class PropertyRegistry;
class Resources;
class Transform;
struct LayoutQueue;
namespace async {
class Scheduler;
}
namespace render {
class SceneRenderer;
}

// Thrown when something asks the context for a platform and none is attached (a scene built without an
// app, in a unit test that did not give it one).
class NoPlatformError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Everything one app keeps for itself: the game clock and its waits, pointer and key state, the layout
// queue, resources, the platform, the event systems, the handles of live objects, instance ids, the
// animatable properties and whatever the upper layers keep per app (Service<T>). The App owns one and
// components reach it through their scene (Component::Context()); a scene built without an App makes its
// own. Two apps never share one, so nothing leaks from one to the other, in a test process or elsewhere.
class AppContext {
 public:
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  async::Scheduler& Scheduler() const { return *_scheduler; }
  engine::Input& Input() const { return *_input; }
  LayoutQueue& Layout() const { return *_layout; }
  engine::Resources& Resources() const { return *_resources; }
  PropertyRegistry& Properties() const { return *_properties; }
  detail::HandleTable& Handles() const { return *_handles.get(); }
  int NextInstanceId() { return _nextInstanceId++; }
  // The transform every new object carries as its first component: the UI toolkit's RectTransform. The
  // scene asks here so that it does not depend on the UI code.
  std::unique_ptr<Transform> MakeTransform() const;

  // --- the platform the app runs on (the App attaches its backend)
  bool HasPlatform() const { return _platform != nullptr; }
  // Throws NoPlatformError when none is attached.
  engine::Platform& Platform() const;
  engine::Platform* PlatformOrNull() const { return _platform; }
  // Returns the one it replaces.
  engine::Platform* SetPlatform(engine::Platform* platform) { return std::exchange(_platform, platform); }

  // --- event systems: the latest one alive is current
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  EventSystem* CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.back(); }

  // --- renderers: the latest one alive is current, and measures the texts of the layout
  void AddRenderer(render::SceneRenderer& renderer);
  void RemoveRenderer(render::SceneRenderer& renderer);
  render::SceneRenderer* CurrentRenderer() const { return _renderers.empty() ? nullptr : _renderers.back(); }
  using TextMeasurer =
      std::function<Vec2(std::string_view text, float fontSize, bool bold, float wrapWidth, TextFont font)>;
  void SetTextMeasurer(TextMeasurer measurer) { _measurer = std::move(measurer); }
  const TextMeasurer& GetTextMeasurer() const { return _measurer; }

  // The app's one instance of T, made on first use and destroyed with the context (latest made first). For
  // state the upper layers keep per app (the pointer lock, the global release stream...).
  template <typename T>
  T& Service() {
    const std::type_index key(typeid(T));
    for (auto& [type, service] : _services)
      if (type == key) return *static_cast<T*>(service.get());
    auto made = std::make_shared<T>();
    T& ref = *made;
    _services.emplace_back(key, std::move(made));
    return ref;
  }

 private:
  detail::TableRef _handles;
  int _nextInstanceId = 1;
  std::unique_ptr<async::Scheduler> _scheduler;
  std::unique_ptr<engine::Input> _input;
  std::unique_ptr<LayoutQueue> _layout;
  std::unique_ptr<engine::Resources> _resources;
  std::unique_ptr<PropertyRegistry> _properties;
  engine::Platform* _platform = nullptr;
  std::vector<EventSystem*> _eventSystems;
  std::vector<render::SceneRenderer*> _renderers;
  TextMeasurer _measurer;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _services;
};

}  // namespace engine
