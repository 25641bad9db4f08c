#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "core/models/CheckableModel.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brelvin {

// One printed box of a score track: its number, its tick, and its background (hidden on a locked box).
class CheckableImageController : public ModelControllerBase<CheckableModel> {
 public:
  bool Improvable = false;
  engine::Ref<engine::Image> CheckAnimation;
  engine::Ref<engine::Image> CheckImage;
  engine::Ref<engine::Text> Text;
  engine::Ref<engine::Image> Background;
  engine::Sprite ImprovableSprite;
  engine::Sprite NotImprovableSprite;

  // The background picture follows Improvable; laid-out boxes get it when they awake.
  void ApplyBackgroundSprite();

 protected:
  void Awake() override { ApplyBackgroundSprite(); }
  void Refresh(bool setup) override;
};

}  // namespace brelvin
