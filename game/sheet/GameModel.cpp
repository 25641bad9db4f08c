/*
 * Stamps the start time at construction and again on a reset, while loading a record puts the
 * saved time back.
 */
#include "game/sheet/GameModel.h"

namespace brelvin {

GameModel::GameModel() : StartDate(Now()) {}

std::shared_ptr<IData> GameModel::SaveTo() const {
  auto data = std::make_shared<GameData>();
  data->Id = "GameModel";
  data->StartDate = StartDate;
  return data;
}

void GameModel::OnResetData() {
  StartDate = Now();
}

}  // namespace brelvin
