/*
 * Draws one box from its model: the tick, its animation, the number and the background. An absent
 * model is drawn as unticked with the number 0.
 */
#include "core/interaction/CheckableImageController.h"

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace brelvin {

void CheckableImageController::ApplyBackgroundSprite() {
  if (engine::Image* background = Background.Get())
    background->SetSprite(Improvable ? ImprovableSprite : NotImprovableSprite);
}

void CheckableImageController::Refresh(bool /*setup*/) {
  CheckableModel* model = Model();
  const bool checked = model && model->IsChecked();
  if (engine::Image* check = CheckImage.Get()) check->SetEnabled(checked);
  if (engine::Image* animation = CheckAnimation.Get()) animation->GetObject().SetActive(checked);
  if (engine::Text* text = Text.Get())
    text->SetText(std::to_string(model ? model->CheckableValue().Value : 0));
  // Without a model the background keeps the active state it had, unlike the tick and the number.
  if (engine::Image* background = Background.Get(); background && model)
    background->GetObject().SetActive(!model->CheckableValue().IsLocked);
}

}  // namespace brelvin
