#pragma once

#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "game/sheet/MapType.h"

namespace brelvin {

class GameConfigurationModel;
class IActivable;

// Switches a model that exists only on one map (a variant score, a trick bonus) on exactly while that map is
// selected. It takes the selected map when it is wired, then follows every name the configuration raises.
class ActivateOnMapType : public engine::Component {
 public:
  // Layout data.
  engine::Ref<GameConfigurationModel> Configuration;
  MapType Type = MapType::Standard;
  // A component of the sheet that implements IActivable.
  engine::Ref<engine::Component> Activable;

  // (Re)subscribes and applies the selected map now. Logs "The Activable must be of type IActivable" and
  // changes nothing when the target is not activable. The start wires a switch that was not wired yet.
  void Wire();
  void Apply();

 protected:
  void Start() override {
    if (!_wired) Wire();
  }

 private:
  engine::rx::Subscription _sub;
  bool _wired = false;
};

}  // namespace brelvin
