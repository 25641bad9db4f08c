#pragma once

#include <cstdint>

namespace brelvin {

// The state of one printed box of a score track.
struct CheckableValue {
  std::int32_t Value = 0;    // the number printed in the box
  bool IsChecked = false;    // ticked
  bool IsTemporary = false;  // ticked during the current turn, not yet confirmed
  bool IsLocked = false;     // never ticked by CheckFirstUnchecked

  CheckableValue WithIsChecked(bool newValue) const {
    CheckableValue copy = *this;
    copy.IsChecked = newValue;
    return copy;
  }

  friend bool operator==(const CheckableValue&, const CheckableValue&) = default;
};

}  // namespace brelvin
