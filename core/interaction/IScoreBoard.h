#pragma once

#include "engine/rx/Observable.h"

namespace brelvin {

// The score board as the framework and the turn flow see it: handlers on its elements ignore presses while
// it is opening, the back key closes it when it is open, and the free score sheet restores its selections
// at every opening and closing.
class IScoreBoard {
 public:
  virtual ~IScoreBoard() = default;
  virtual bool IsOpening() const = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // True at every opening, false at every closing; a board without the stream announces nothing.
  virtual engine::rx::Observable<bool> IsOpenObservable() const { return {}; }
};

}  // namespace brelvin
