#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace brelvin {

// The real-estate values board. The real-estate step drives it by its animation states, each started at
// once and never awaited.
class RealEstateBoardController : public engine::Component {
 public:
  void StartShow() { Play("Show"); }
  void StartHide() { Play("Hide"); }
  void StartAppear() { Play("Appear"); }
  void StartDisappear() { Play("Disappear"); }

 protected:
  void Start() override;

 private:
  void Play(std::string_view state);

  engine::Ref<engine::Animator> _animator;
};

}  // namespace brelvin
