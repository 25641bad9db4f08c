#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace brelvin {

// Shrinks a block uniformly, just enough to fit its parent with the margins; never enlarges it.
class FitScaleToParent : public engine::Component {
 public:
  float horizontalMargin = 0;
  float verticalMargin = 0;

  virtual void Handle();
  void SetScaleFactor(float scaleFactor);

 protected:
  void OnEnable() override;
  void Update(float dt) override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::RectTransform> _parentRect;
  engine::Ref<engine::RectTransform> _rect;
  float m_PrevScaleFactor = 1;
};

}  // namespace brelvin
