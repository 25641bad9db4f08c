#pragma once

#include "core/interaction/ModelRef.h"
#include "core/interaction/TrackedPtr.h"
#include "core/models/IModel.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <type_traits>

namespace brelvin {

// The views of the app. `ControllerBase<>` is the common type of every view (the selection framework keeps
// the panels it opened as a set of them); `ControllerBase<T>` is a view bound to one model of type T and
// derives from it directly. Both are one class template, so both keep the name ControllerBase.
template <typename T = void>
class ControllerBase;

template <>
class ControllerBase<void> : public engine::Component {
 public:
  ~ControllerBase() override = default;
  // The bound model seen through its interface; none for a view that shows no model.
  virtual IModel* BaseModel() const { return nullptr; }
};

// A view bound to one model and kept in step with it.
//
// Drawing has one entry point, Refresh(setup). A view is drawn in full (setup true) when it is enabled and
// when it is given a model while active and enabled; every name its model raises afterwards redraws it with
// setup false. Its start draws it only when nothing has drawn it with its model yet: a view made on an
// active object is enabled before the caller could lay it out (its model and elements are set after), so
// that first draw may have shown nothing. A view bound to its model is thus drawn once when it comes up.
//
// While active and enabled it holds one subscription to the model's change stream; disabled, it holds none
// and is drawn in full when enabled again. A model is either a scene component (held weakly: a model
// destroyed under the view reads as absent), a plain object that the view keeps alive (passed as a
// shared_ptr), or a plain object owned elsewhere.
template <typename T>
class ControllerBase : public ControllerBase<void> {
  static_assert(std::is_base_of_v<IModel, T>, "a controller's model must be an IModel");

 public:
  IModel* BaseModel() const override { return Model(); }

  T* Model() const { return _model.Get(); }

  // Binds `model`. An active and enabled view subscribes to it and draws it at once with setup true; an
  // inactive one only keeps it. Setting the same model again re-subscribes and redraws; setting none
  // unsubscribes and draws nothing.
  void SetModel(ModelRef<T> model) {
    _propertyChangedSub.Dispose();
    _model = model.ptr;
    _owner = std::move(model.owner);
    if (!Model() || !IsActiveAndEnabled()) return;
    Subscribe();
    Draw(true);
  }

 protected:
  // Overrides call this base first.
  void Start() override {
    CheckInit();
    if (!_drawnWithModel) Draw(true);
  }

  // A check for scene authoring; the running app accepts a view without a model, which then draws nothing.
  virtual void CheckInit() {}

  // One name raised by the model, once the view has been drawn; by default a redraw with setup false. A
  // view that reacts only to some names overrides it.
  virtual void OnModelPropertyChanged(const std::string& /*propertyName*/) { Refresh(false); }

  // Draws the view's whole state from the model, which may be absent (views test it before reading it).
  // setup is true for a full draw (the view just started, was enabled again or got a new model) and false
  // for a redraw caused by one change of the model; views that animate changes animate only then.
  virtual void Refresh(bool /*setup*/) {}

  void OnEnable() override {
    Subscribe();
    Draw(true);
  }
  void OnDisable() override { _propertyChangedSub.Dispose(); }
  void OnDestroy() override { SetModel(nullptr); }

  bool HasModelSubscription() const { return _propertyChangedSub.IsActive(); }

 private:
  void Draw(bool setup) {
    _drawn = true;
    if (Model()) _drawnWithModel = true;
    Refresh(setup);
  }

  void Subscribe() {
    _propertyChangedSub.Dispose();
    if (T* model = Model())
      _propertyChangedSub =
          model->PropertyObservable().Subscribe([this](const std::string& name) { OnModelValidation(name); });
  }

  // A change before the first draw is not drawn on its own: that draw shows the whole state anyway.
  void OnModelValidation(const std::string& propertyName) {
    if (Model() && _drawn) OnModelPropertyChanged(propertyName);
  }

  TrackedPtr<T> _model;
  std::shared_ptr<T> _owner;  // set when the view keeps a plain model alive
  engine::rx::Subscription _propertyChangedSub;
  bool _drawn = false;
  bool _drawnWithModel = false;
};

}  // namespace brelvin
