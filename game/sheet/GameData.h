#pragma once

#include "core/persistence/DateTime.h"
#include "core/persistence/IData.h"

namespace brelvin {

// The saved start of the game.
struct GameData : IData {
  DateTime StartDate{};
};

}  // namespace brelvin
