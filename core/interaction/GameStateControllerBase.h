#pragma once

#include "core/interaction/ISelectionGameStep.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace brelvin {

class IGameStep;
class ISelectionBehaviour;
class ISelectionHandler;

// The game state controller as the framework sees it: the owner of the current step, the selection it
// forwards to that step, the panels and frames the selection handlers open, and the registry of handlers that
// score elements register when they are enabled.
class GameStateControllerBase : public engine::Component, public ISelectionGameStep {
 public:
  virtual ISelectionHandler* CurrentSelection() const = 0;

  // Makes `step` current. Runs to its first wait and returns; the task ends when the step is fully shown.
  virtual engine::async::Task<void> MoveToStep(std::shared_ptr<IGameStep> step) = 0;
  // Remembers the panel the current step has open.
  virtual void SetActionPanel(engine::Component* panel) = 0;
  // Asks `selectionHandler` for a handler and keeps it under `id` (the instance id of the registering scene
  // object); a second registration under the same id replaces the first handler by a new one.
  virtual void RegisterSelectionHandler(std::int32_t id, ISelectionBehaviour& selectionHandler) = 0;
  // Disposes the handler kept under `id`; an id without one is ignored.
  virtual void UnregisterSelectionHandler(std::int32_t id) = 0;
};

}  // namespace brelvin
