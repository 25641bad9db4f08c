#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/ZombieProgressModel.h"

#include <cstdint>
#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

// One zombie path: the drawn path grows to the width of its progress, and the marks at its first two houses
// show which of them the zombies hold.
class ZombieProgressController : public ControllerBase<ZombieProgressModel> {
 public:
  static constexpr float PathHeight = 127;

  // Layout data.
  std::vector<std::int32_t> TargetWidths;
  engine::Ref<Vector2PropertyAnimator> ZombiePathWidthAnimator;
  engine::Ref<engine::Object> FirstEntryPath;
  engine::Ref<engine::Object> SecondEntryPath;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
