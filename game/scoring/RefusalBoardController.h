#pragma once

#include "game/scoring/RefusalModel.h"
#include "game/scoring/BoardController.h"

namespace brelvin {

// The refusal track's board.
class RefusalBoardController : public BoardController<RefusalModel> {};

}  // namespace brelvin
