#pragma once

#include <vector>

namespace brelvin {

class PlayerModel;

// A track whose score compares the players with each other (the temp agency's ranking), computed when the
// game ends. The sheet reaches it through this interface, so it never needs to know the score tracks.
class IEndGameScoreHolder {
 public:
  virtual ~IEndGameScoreHolder() = default;
  virtual void ComputeEndGame(PlayerModel& currentPlayer, const std::vector<PlayerModel*>& allPlayers) = 0;
};

}  // namespace brelvin
