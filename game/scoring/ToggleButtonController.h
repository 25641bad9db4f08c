#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/IToggleModel.h"

namespace engine {
class CanvasGroup;
}

namespace brelvin {

// A button that flips its model's state and shows it: fully opaque while pushed, faded otherwise.
class ToggleButtonController : public ControllerBase<IToggleModel> {
 public:
  static constexpr float ReleasedAlpha = 0.7f;

  // Layout data.
  engine::Ref<engine::CanvasGroup> CanvasGroup;

  // The button's press.
  void OnPushed();

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
