#pragma once

#include "core/interaction/IValueSelectorModel.h"
#include "core/models/IActivable.h"
#include "core/models/ModelBase.h"
#include "core/models/SerializableArray.h"

#include <cstdint>

namespace brelvin {

// One signed number of the sheet (a plan, a street's parks, the refusals, the total). A sum that lists it
// adds Multiplier x Score while it is active; an inactive score keeps its value and only leaves the sums.
class ScoreModelBase : public ModelBase, public IValueSelectorModel, public IActivable {
 public:
  // Layout data: the weight of this score in every sum that lists it.
  std::int32_t Multiplier = 1;

  std::int32_t Score() const { return _score; }
  // Raises "Score" on a real change, also while notifications are disabled: sums and views must never miss
  // a score.
  void SetScore(std::int32_t value);

  bool IsActive() const { return _isActive; }
  void SetIsActive(bool isActive) override { SetProperty(_isActive, isActive, "IsActive"); }

  // The number selector of the free score sheet writes the player's pick here. A pick other than 0 is the
  // player's own score, which a track's computation leaves alone; 0 hands the score back to the computation.
  std::int32_t Value() const { return _score; }
  void SetValue(std::int32_t value) override {
    _isChosenByHand = value != 0;
    SetScore(value);
  }
  bool IsChosenByHand() const { return _isChosenByHand; }
  void SetIsChosenByHand(bool value) { _isChosenByHand = value; }

 protected:
  void OnResetData() override {
    _isChosenByHand = false;
    SetScore(0);
  }

 private:
  std::int32_t _score = 0;
  bool _isActive = true;
  bool _isChosenByHand = false;
};

using ScoreModelArray = SerializableArray<ScoreModelBase*>;

// Box values and points come from saves too, so any two 32-bit numbers may meet: the tracks add and
// multiply them with wrapping, as the total does, never with signed overflow.
inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace brelvin
