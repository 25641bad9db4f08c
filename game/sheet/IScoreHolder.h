#pragma once

namespace brelvin {

// A track that can recompute its score (or scores) from the sheet as it is now. Idempotent; the player model
// calls every holder on the shown part of the sheet at the moments the turn flow and the score board choose.
class IScoreHolder {
 public:
  virtual ~IScoreHolder() = default;
  virtual void ComputeScore() = 0;
};

}  // namespace brelvin
