#include "game/flow/GameEndGameStep.h"

#include "game/flow/GameStateController.h"
#include "game/sheet/PlayerModel.h"

namespace brelvin {

std::string GameEndGameStep::Description() const {
  return Instruction("step_game_end", "Fin du jeu !");
}

void GameEndGameStep::Init() {
  ComputeFinalScore();
  // Opened only if it is not open already: an open board would lose its place in the draw order and listen
  // to its overlay twice.
  if (const auto& open = Controller().OpenScoreBoard) open();
}

void GameEndGameStep::ComputeFinalScore() {
  const std::vector<PlayerModel*> players = Controller().AllPlayers();
  for (PlayerModel* player : players)
    if (player) player->ComputeEndGame(players);
}

}  // namespace brelvin
