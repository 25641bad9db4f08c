#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "game/sheet/LocationRowModel.h"

namespace brelvin {

// The view of a street. It draws nothing itself: it hands the street's houses and fences to the house and
// fence views below it, position by position, when the scene is laid out.
class LocationRowController : public ModelControllerBase<LocationRowModel> {
 public:
  // The layout hook: the views wired. The scene runs it once when it is assembled; the views keep their
  // models from then on.
  void OnValidate();
  // Gives the i-th shown house view below this street the street's i-th house, and the i-th shown fence view
  // the fence of that house. Views beyond the street's houses are left as they are.
  void WireViews();
};

}  // namespace brelvin
