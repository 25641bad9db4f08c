#pragma once

#include "game/scoring/BoardController.h"
#include "game/scoring/PoolScoreModel.h"

namespace brelvin {

// The pool track's board.
class PoolBoardController : public BoardController<PoolScoreModel> {};

}  // namespace brelvin
