#pragma once

#include "engine/rx/Observable.h"

namespace brelvin {

// The score board as the rest of the app sees it: handlers on its elements ignore presses while it is
// opening, the back key closes it while it is open, and the free score sheet restores its selections at
// every opening and closing.
class IScoreBoard {
 public:
  virtual ~IScoreBoard() = default;
  virtual bool IsOpening() const = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // True at every opening, false at every closing.
  virtual engine::rx::Observable<bool> IsOpenObservable() const = 0;
};

}  // namespace brelvin
