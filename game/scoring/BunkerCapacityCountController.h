#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>

namespace engine {
class Text;
}

namespace brelvin {

class GameConfigurationModel;

// A bunker capacity printed on the sheet (a street's or the whole sheet's), only on a map that scores
// bunkers; it follows the map selection as well as its model. `M` is the model counted; Count says how.
template <typename M>
class BunkerCapacityCountController : public ControllerBase<M> {
 public:
  // Layout data.
  engine::Ref<GameConfigurationModel> Configuration;
  engine::Ref<engine::Text> BunkerCapacityText;

 protected:
  virtual std::int32_t Count(const M& model) const = 0;

  void Start() override {
    ControllerBase<M>::Start();
    _configObs = FollowMapSelection(Configuration.Get(), [this] { this->Refresh(false); });
  }
  void Refresh(bool /*setup*/) override {
    if (const M* model = this->Model())
      ShowCapacity(BunkerCapacityText.Get(), Configuration.Get(), Count(*model));
  }
  void OnDestroy() override {
    _configObs.Dispose();
    ControllerBase<M>::OnDestroy();
  }

 private:
  engine::rx::Subscription _configObs;
};

// What every bunker count shares, kept out of the template.
engine::rx::Subscription FollowMapSelection(GameConfigurationModel* configuration,
                                            std::function<void()> refresh);
// `count` in `text` on a map that scores bunkers, nothing on the others.
void ShowCapacity(engine::Text* text, const GameConfigurationModel* configuration, std::int32_t count);

}  // namespace brelvin
