#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace brelvin {

// Sizes the popup's box to its question: as wide as reads well (a share of the screen, between a least and
// a most width), as tall as the wrapped title plus the buttons' row. It runs after the popup has drawn its
// model, so the box it leaves is the one drawn.
class PopupFitter : public engine::Component {
 public:
  // Layout data.
  engine::Ref<engine::RectTransform> Box;
  engine::Ref<engine::Text> Title;
  float WidthFraction = 0.8f;
  float MinWidth = 260;
  float MaxWidth = 440;
  float Padding = 18;
  float ButtonRowHeight = 48;
  float Gap = 14;

  void Fit();

 protected:
  void LateUpdate(float) override { Fit(); }
};

}  // namespace brelvin
