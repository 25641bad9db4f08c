#pragma once

#include "core/interaction/OpenableControllerBase.h"
#include "core/models/ModelBase.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace brelvin {

// The help page: opens centred in its parent at 80 % x 70 % of it, recomputed at each opening so that it
// follows screen changes, and shows the app's version. Its model (the game configuration) only triggers
// redraws, so any sheet model serves.
class HelpController : public OpenableControllerBase<ModelBase> {
 public:
  engine::Ref<engine::RectTransform> ContentRect;
  engine::Vec2 ClosedPosition{0, 0};
  engine::Ref<engine::Text> VersionText;

  engine::Vec2 GetOpenedSize() const override;
  engine::Vec2 GetOpenedPosition() const override;
  engine::Vec2 GetClosedSize() const override { return {0, 0}; }
  engine::Vec2 GetClosedPosition() const override { return ClosedPosition; }

 protected:
  void BeforeOpen() override;
  void Refresh(bool setup) override;

 private:
  engine::Vec2 ParentSize() const;
};

}  // namespace brelvin
