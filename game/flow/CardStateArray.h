#pragma once

#include "game/flow/CardState.h"

#include <vector>

namespace brelvin {

// A preset deal, one entry per turn card in the cards' order.
using CardStateArray = std::vector<CardState>;

}  // namespace brelvin
