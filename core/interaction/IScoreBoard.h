#pragma once

namespace brelvin {

// The score board as the selection framework sees it: handlers on its elements ignore presses while it is
// opening.
class IScoreBoard {
 public:
  virtual ~IScoreBoard() = default;
  virtual bool IsOpening() const = 0;
};

}  // namespace brelvin
