#pragma once

#include "game/scoring/BoardController.h"
#include "game/scoring/RefusalModel.h"

namespace brelvin {

// The refusal track's board.
class RefusalBoardController : public BoardController<RefusalModel> {};

}  // namespace brelvin
