#pragma once

#include "core/interaction/GameStateControllerBase.h"
#include "core/interaction/ISelectionBehaviour.h"
#include "core/interaction/SelectableItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <type_traits>

namespace brelvin {

// The scene component through which a score element gets its selection handler: while its object is active
// and enabled, the element's handler is registered with the game state controller (which is then the
// handler's owner of the selection and forwards it to the current step); disabled, the controller disposes
// it. T is the handler's type.
template <typename T>
class SelectionBehaviourBase : public engine::Component, public ISelectionBehaviour {
  static_assert(std::is_base_of_v<ISelectionHandler, T>, "a selection behaviour builds a selection handler");

 public:
  // Layout data.
  engine::Ref<GameStateControllerBase> GameStateController;
  engine::Ref<SelectableItem> Selectable;

  std::unique_ptr<ISelectionHandler> BuildSelectionHandler() final {
    GameStateControllerBase* controller = GameStateController.Get();
    SelectableItem* selectable = Selectable.Get();
    if (!controller || !selectable) return nullptr;
    return BuildSelectionHandler(*controller, *selectable);
  }

  // The scene's wiring: the selectable item on the same object, then what each behaviour takes from there.
  virtual void OnValidate() {
    if (!Selectable) Selectable = GetObject().template GetComponent<SelectableItem>();
  }

 protected:
  virtual std::unique_ptr<T> BuildSelectionHandler(GameStateControllerBase& gameStateController,
                                                   SelectableItem& selectable) = 0;

  void Awake() override { OnValidate(); }
  void OnEnable() override { Register(); }
  // A behaviour added to an active object gets its fields after it was enabled: it registers when it starts.
  void Start() override { Register(); }
  void OnDisable() override {
    if (GameStateControllerBase* controller = _registeredWith.Get())
      controller->UnregisterSelectionHandler(GetObject().GetInstanceID());
    _registeredWith = nullptr;
  }

 private:
  void Register() {
    GameStateControllerBase* controller = GameStateController.Get();
    if (!controller || _registeredWith.Get() == controller) return;
    if (!Selectable) OnValidate();
    controller->RegisterSelectionHandler(GetObject().GetInstanceID(), *this);
    _registeredWith = controller;
  }

  engine::Ref<GameStateControllerBase> _registeredWith;
};

}  // namespace brelvin
