#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace brelvin {

// One entry of the built-in deck of city plans.
class PlanCardValue {
 public:
  PlanCardValue(std::int32_t maxPoints, std::int32_t minPoints, std::vector<std::int32_t> sizes)
      : _maxPoints(maxPoints), _minPoints(minPoints), _sizes(std::move(sizes)) {}

  std::int32_t MaxPoints() const { return _maxPoints; }
  std::int32_t MinPoints() const { return _minPoints; }
  // The estate sizes the plan asks for, one entry per estate.
  const std::vector<std::int32_t>& Sizes() const { return _sizes; }

  // The seven plans of the game, in deck order.
  static std::vector<PlanCardValue> BuiltInDeck();

 private:
  std::int32_t _maxPoints;
  std::int32_t _minPoints;
  std::vector<std::int32_t> _sizes;
};

}  // namespace brelvin
