#pragma once

#include "game/scoring/BisScoreModel.h"
#include "game/scoring/BoardController.h"

namespace brelvin {

// The bis track's board.
class BisBoardController : public BoardController<BisScoreModel> {};

}  // namespace brelvin
