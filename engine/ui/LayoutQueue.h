#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;

// The layouts waiting for the next layout pass of one app, and the pass's own bookkeeping. LayoutPass
// reaches it through the scene of the rect it is given.
struct LayoutQueue {
  std::vector<Ref<RectTransform>> queue;
  std::vector<Ref<RectTransform>> running;  // scratch, keeps its capacity between frames
  std::vector<std::pair<int, RectTransform*>> roots;
  std::vector<RectTransform*> rebuilding;  // the roots being rebuilt now, innermost last
  std::size_t next = 0;                    // in `roots`: the first one not rebuilt yet in this round
};

}  // namespace engine
