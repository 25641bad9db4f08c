#pragma once

#include "core/interaction/OpenableControllerBase.h"
#include "core/models/ModelBase.h"
#include "engine/scene/Math.h"

namespace brelvin {

// The app's menu: grows from its button's square to its open size and place. Its model is not used.
class MenuController : public OpenableControllerBase<ModelBase> {
 public:
  engine::Vec2 ClosedPosition{0, 0};
  engine::Vec2 OpenedPosition{0, 0};
  engine::Vec2 OpenedSize{0, 0};

 protected:
  engine::Vec2 GetClosedPosition() const override { return ClosedPosition; }
  engine::Vec2 GetOpenedPosition() const override { return OpenedPosition; }
  engine::Vec2 GetOpenedSize() const override { return OpenedSize; }
};

}  // namespace brelvin
