#pragma once

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <random>

namespace brelvin {

class TurnCardController;

// The turn cards of the screen as one hand: it reports the card the player picks, and owns the one random
// source every card of the hand draws its deal from. Seeded, it deals the same cards in the same order on
// every machine: the source is the standard Mersenne twister, and a card turns its raw output into a deck
// position itself (the standard's distributions differ between libraries).
class TurnCardGroup : public engine::Component {
 public:
  TurnCardGroup();

  // Raised with the card the player pressed.
  engine::rx::Event<TurnCardController&> CardSelected;

  void Select(TurnCardController& eventCard) { CardSelected.Raise(eventCard); }

  // Restarts the source: every deal from now on follows from `seed`.
  void Seed(std::uint32_t seed) { _random.seed(seed); }
  std::mt19937& Random() { return _random; }

  // A uniformly drawn position in a list of `size` (> 0) entries, from this hand's source.
  std::size_t DrawIndex(std::size_t size) { return DrawIndex(_random, size); }
  static std::size_t DrawIndex(std::mt19937& random, std::size_t size);

  // Counts the deals: a card pressed answers only once it has been dealt in the newest one.
  std::uint64_t DealNumber() const { return _dealNumber; }
  std::uint64_t BeginDeal() { return ++_dealNumber; }

 private:
  std::mt19937 _random;
  std::uint64_t _dealNumber = 0;
};

}  // namespace brelvin
