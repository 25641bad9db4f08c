#pragma once

#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class AppContext;
class Object;
class Scene;
class RectTransform;

// A behaviour attached to a scene object. The hooks run in this order: Awake (the first time its object is
// active), OnEnable (after Awake and whenever it becomes active and enabled again), Start (once, before the
// first Update), Update/FixedUpdate/LateUpdate every frame while active and enabled, OnDisable, OnDestroy.
class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  Object& GetObject() const { return *_object; }
  RectTransform& Rect() const;
  Scene& GetScene() const;
  // The app this component runs in: its clock, input, resources, platform... (through its scene).
  AppContext& Context() const;
  int GetInstanceID() const { return _instanceId; }
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Awake has run, the component is enabled and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroying() const { return _destroying; }
  // Counts the times the component stopped being active and enabled; waits bound to it compare it.
  std::uint64_t DeactivationCount() const { return _deactivations; }

  template <typename T>
  T* GetComponent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults note that the class leaves them empty, so that the scene stops calling them (an override
  // must not call these defaults).
  virtual void Update(float /*dt*/) { _emptyHooks |= kEmptyUpdate; }
  virtual void FixedUpdate(float /*dt*/) { _emptyHooks |= kEmptyFixedUpdate; }
  virtual void LateUpdate(float /*dt*/) { _emptyHooks |= kEmptyLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Scene;

  void RunAwakeAndEnable();
  void RunDisable();

  Object* _object = nullptr;
  int _instanceId = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _enableInEffect = false;  // OnEnable ran and OnDisable has not yet
  bool _started = false;
  bool _destroying = false;
  std::uint64_t _deactivations = 0;
  // Per-frame hooks found to be the empty defaults: bit 1 << pass (fixed, update, late).
  static constexpr std::uint8_t kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4;
  std::uint8_t _emptyHooks = 0;
};

}  // namespace engine
