#pragma once

#include "core/interaction/TrackedPtr.h"
#include "core/models/IModel.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace brelvin {

// ControllerBase<> is the common type of every view (the selection framework keeps the panels it opened as
// a set of them); ControllerBase<T> binds one model of type T. The untyped forms are the <void>
// specialisations, so both keep their names.
// A model handed to a view: a scene model or a plain one owned elsewhere (a pointer), or a plain one that the
// view keeps alive (a shared_ptr).
template <typename T>
struct ModelRef {
  T* ptr = nullptr;
  std::shared_ptr<T> owner;

  ModelRef() = default;
  ModelRef(std::nullptr_t) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ModelRef(U* p) : ptr(p) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ModelRef(std::shared_ptr<U> p) : ptr(p.get()), owner(std::move(p)) {}  // NOLINT
};

template <typename T = void>
class ControllerBase;
template <typename T = void>
class ModelControllerBase;

template <>
class ControllerBase<void> : public engine::Component {
 public:
  ~ControllerBase() override = default;
};

// A view seen through the model it shows.
template <>
class ModelControllerBase<void> : public ControllerBase<void> {
 public:
  virtual IModel* BaseModel() const = 0;
};

// A view bound to one model and kept in step with it: while active and enabled it holds one subscription to
// the model's change stream and redraws on every name; disabled, it holds none and redraws in full when
// enabled again.
//
// A model is either a scene component (held weakly: a model destroyed under the view reads as absent) or a
// plain object that the view keeps alive (passed as a shared_ptr), or a plain object owned elsewhere.
template <typename T>
class ControllerBase : public ModelControllerBase<void> {
  static_assert(std::is_base_of_v<IModel, T>, "a controller's model must be an IModel");

 public:
  IModel* BaseModel() const override { return Model(); }

  virtual T* Model() const { return _model.Get(); }

  // Binds `model` and, if this view is active and enabled, subscribes to it and draws it at once with setup
  // true. Setting the same model again re-subscribes and redraws; setting none unsubscribes and draws nothing.
  virtual void SetModel(ModelRef<T> model) { Bind(model.ptr, std::move(model.owner)); }

 protected:
  void Start() override { Init(); }

  // Init is the start-time drawing: check, draw, then (re)subscribe.
  virtual void Init() {
    CheckInit();
    Refresh();
    Subscribe();
  }

  // A check for scene authoring; the running app accepts a view without a model, which then draws nothing.
  virtual void CheckInit() {}

  virtual void OnModelPropertyChanged(const std::string& /*propertyName*/) { Refresh(false); }

  // setup is true for a full redraw (just enabled, or a new model) and false for a redraw caused by one
  // change of the model; views that animate changes animate only then.
  virtual void Refresh(bool /*setup*/) { Refresh(); }
  // Draws the whole state from the model; must tolerate an absent model.
  virtual void Refresh() {}

  void OnEnable() override {
    Subscribe();
    Refresh(true);
  }
  void OnDisable() override { _propertyChangedSub.Dispose(); }
  void OnDestroy() override { SetModel(nullptr); }

  bool HasModelSubscription() const { return _propertyChangedSub.IsActive(); }

 private:
  void Bind(T* model, std::shared_ptr<T> owner) {
    _propertyChangedSub.Dispose();
    _model = model;
    _owner = std::move(owner);
    if (Model() && IsActiveAndEnabled()) Subscribe();
    if (Model() && IsActiveAndEnabled()) Refresh(true);
  }

  void Subscribe() {
    _propertyChangedSub.Dispose();
    if (T* model = Model())
      _propertyChangedSub =
          model->PropertyObservable().Subscribe([this](const std::string& name) { OnModelValidation(name); });
  }

  void OnModelValidation(const std::string& propertyName) {
    if (Model()) OnModelPropertyChanged(propertyName);
  }

  TrackedPtr<T> _model;
  std::shared_ptr<T> _owner;  // set when the view keeps a plain model alive
  engine::rx::Subscription _propertyChangedSub;
};

}  // namespace brelvin
