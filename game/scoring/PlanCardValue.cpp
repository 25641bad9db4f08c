/*
 * Builds a fresh deck on every call, so a caller may remove entries from its own without changing
 * the next deal.
 */
#include "game/scoring/PlanCardValue.h"

namespace brelvin {

std::vector<PlanCardValue> PlanCardValue::BuiltInDeck() {
  return {
      PlanCardValue(9, 5, {4, 1, 1}),     PlanCardValue(8, 4, {1, 1, 1, 1, 1, 1}),
      PlanCardValue(11, 6, {1, 1, 1, 6}), PlanCardValue(13, 7, {1, 4, 5}),
      PlanCardValue(8, 4, {3, 3, 3}),     PlanCardValue(8, 4, {3, 6}),
      PlanCardValue(6, 3, {2, 5}),
  };
}

}  // namespace brelvin
