#pragma once

#include "core/interaction/ISelectionHandler.h"

#include <memory>

namespace brelvin {

// A scene component that attaches a selection handler to a sheet element; the game state controller asks it
// for the handler and owns what it gets.
class ISelectionBehaviour {
 public:
  virtual ~ISelectionBehaviour() = default;
  virtual std::unique_ptr<ISelectionHandler> BuildSelectionHandler() = 0;
};

}  // namespace brelvin
