#pragma once

#include "core/models/IModel.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {

template <typename T>
class SerializableArray;

// A piece of sheet state that lives on a scene object and announces each change by name. Its references to
// other models are set when the sheet is laid out; it wires its subscriptions in OnValidate, which runs when
// the component starts unless the model was wired already (the sheet's builder wires its whole tree at once,
// and wiring it again at the first frame would announce a change on every model that nobody made).
class ModelBase : public engine::Component, public virtual IModel {
 public:
  ModelBase() = default;

  engine::rx::Observable<std::string> PropertyObservable() const override { return _propertyObservable; }
  PropertyChangedEvent& PropertyChanged() override { return _propertyChanged; }

  // Notifies the handlers, then the stream, whatever the notification flag says.
  void RaisePropertyChanged(const std::string& propertyName);

  // Assigns and raises only on a real change (and only while notifications are enabled).
  template <typename T>
  bool SetProperty(T& field, const T& value, const std::string& propertyName) {
    if (field == value) return false;
    field = value;
    if (_notificationsEnabled) RaisePropertyChanged(propertyName);
    return true;
  }

  // Who listens now: the stream's subscribers and the event's handlers. A view or model that let go of this
  // one leaves nothing here.
  std::size_t ListenerCount() const {
    return _propertyObservable.ObserverCount() + _propertyChanged.HandlerCount();
  }

  void DisableNotifications() { _notificationsEnabled = false; }
  void EnableNotifications() { _notificationsEnabled = true; }
  bool NotificationsEnabled() const { return _notificationsEnabled; }

  // A reference to another model that the sheet's layout sets, by its field name. A link left unset is a
  // fault of the layout, not a state of the game: the builder checks every link once and refuses the sheet,
  // so the code that follows a link dereferences it without asking (a Ref's dereference asserts it is
  // there in the debug and sanitizer builds).
  struct ModelLink {
    template <typename T>
    ModelLink(const char* name, const engine::Ref<T>& target) : Name(name), Target(target.Get()) {}
    const char* Name;
    const void* Target;  // none when unset or when its model is gone
  };
  // Every link of this model; models with links override it.
  virtual std::vector<ModelLink> Links() const { return {}; }

  // Back to the state of a new game. Raises nothing by itself; overrides raise through their setters.
  void ResetData() { OnResetData(); }

  // Wires the model now instead of waiting for its start; used where a tree is built and used in one go.
  void Validate() { OnValidate(); }
  // Wires the model without announcing it: for a tree that is built and wired in one pass, where the only
  // listeners are the tree's own models, wired in the same pass. Announcing would only set their reactions
  // going (debounced recounts, forwarded names) after the build, as changes that nobody made.
  void ValidateQuietly();
  // OnValidate has run at least once: the start leaves the model's wiring as it is.
  bool IsWired() const { return _wired; }

 protected:
  virtual void OnResetData() {}
  // The wiring hook: overrides call this base (which raises "OnValidate") and rebuild their subscriptions.
  virtual void OnValidate();
  void Start() override {
    if (!_wired) OnValidate();
  }

  // One stream carrying the names raised by any element of the array as it is now.
  template <typename T>
  static engine::rx::Observable<std::string> OnAnyChildPropertyChanged(const SerializableArray<T*>& array) {
    std::vector<engine::rx::Observable<std::string>> streams;
    streams.reserve(array.Count());
    for (T* element : array)
      if (element) streams.push_back(element->PropertyObservable());
    return engine::rx::Merge<std::string>(streams);
  }

 private:
  PropertyChangedEvent _propertyChanged;
  engine::rx::Subject<std::string> _propertyObservable;
  bool _notificationsEnabled = true;
  bool _wired = false;
  bool _quietWiring = false;
};

}  // namespace brelvin
