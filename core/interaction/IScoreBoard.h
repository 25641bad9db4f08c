#pragma once

namespace brelvin {

// The score board as the framework and the turn flow see it: handlers on its elements ignore presses while
// it is opening, and the back key closes it when it is open.
class IScoreBoard {
 public:
  virtual ~IScoreBoard() = default;
  virtual bool IsOpening() const = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

}  // namespace brelvin
