#pragma once

#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/sheet/MapType.h"

#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

class GameConfigurationModel;

// Shows the views of a map variant only on the maps that use them: Target is active exactly while the
// selected map's type is one of Types. It keeps following the selection while Target is hidden, so it
// belongs on an object that stays active (or is wired by the builder, which it is until it is destroyed).
class ShowOnMapType : public engine::Component {
 public:
  // Layout data.
  engine::Ref<GameConfigurationModel> Configuration;
  std::vector<MapType> Types;
  engine::Ref<engine::Object> Target;

  // Follows the configuration from now on and applies the selected map at once.
  void Wire();
  void Apply();

 protected:
  void Start() override { Wire(); }
  void OnDestroy() override { _sub.Dispose(); }

 private:
  engine::rx::Subscription _sub;
};

}  // namespace brelvin
