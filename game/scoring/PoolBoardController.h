#pragma once

#include "game/scoring/PoolScoreModel.h"
#include "game/scoring/BoardController.h"

namespace brelvin {

// The pool track's board.
class PoolBoardController : public BoardController<PoolScoreModel> {};

}  // namespace brelvin
