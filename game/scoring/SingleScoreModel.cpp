/*
 * Carries a single score to and from its save record and sets it back to zero on reset.
 */
#include "game/scoring/SingleScoreModel.h"

namespace brelvin {

std::optional<std::string> SingleScoreModel::PersistentId() const {
  if (!_mustPersist) return std::nullopt;
  return "SingleScoreModel-" + Name();
}

SingleScoreData SingleScoreModel::Save() const {
  SingleScoreData data;
  // A score that is not persisted has no id, so its record gets an empty one.
  data.Id = PersistentId().value_or("");
  data.Score = Score();
  return data;
}

std::shared_ptr<IData> SingleScoreModel::SaveTo() const {
  return std::make_shared<SingleScoreData>(Save());
}

void SingleScoreModel::OnResetData() {
  ScoreModelBase::OnResetData();
  SetScore(0);
}

}  // namespace brelvin
