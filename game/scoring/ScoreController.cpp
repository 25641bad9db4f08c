/*
 * Prints the model's score through the attached text component, and leaves the screen alone while
 * no text is attached.
 */
#include "game/scoring/ScoreController.h"

#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace brelvin {

std::string ScoreController::Format(std::int32_t score, bool absolute) {
  std::int64_t value = score;
  if (absolute && value < 0) value = -value;
  return std::to_string(value);
}

void ScoreController::Refresh(bool /*setup*/) {
  engine::Text* text = ScoreText.Get();
  if (!text) return;
  const ScoreModelBase* model = Model();
  // Without a model the view prints 0 instead of keeping old digits.
  text->SetText(Format(model ? model->Score() : 0, ShowAbsoluteValue));
}

}  // namespace brelvin
