/*
 * Prints the street's current park value at each refresh; if the field or the model is missing,
 * the text stays unchanged.
 */
#include "game/scoring/LandscaperRowScoreController.h"

#include "engine/ui/Text.h"

#include <string>

namespace brelvin {

void LandscaperRowScoreController::Refresh(bool /*setup*/) {
  engine::Text* field = ScoreField.Get();
  const LandscaperModel* model = Model();
  if (field && model) field->SetText(std::to_string(model->StreetValue()));
}

}  // namespace brelvin
