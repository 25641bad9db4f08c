#pragma once

#include "engine/scene/Ref.h"
#include "game/scoring/BoardController.h"
#include "game/scoring/TempAgencyModel.h"

namespace brelvin {

class TempAgencyScoreChecksController;
class TempAgencyTempChecksController;

// The temp agency's board: the temps hired and the agency's score boxes, each with the area a press edits
// them through.
class TempAgencyBoardController : public BoardController<TempAgencyModel> {
 public:
  // Layout data.
  engine::Ref<brelvin::TempAgencyTempChecksController> TempAgencyTempChecksController;
  engine::Ref<brelvin::TempAgencyScoreChecksController> TempAgencyScoreChecksController;
};

}  // namespace brelvin
