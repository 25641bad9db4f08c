#pragma once

#include "core/models/CheckableModel.h"
#include "core/models/CheckableModelArray.h"

#include <cstdint>

namespace brelvin {

// The rule most tracks share: a row of boxes is worth the printed value of its first unticked box, and 0
// once every box is ticked.
class BoxLadder {
 public:
  template <typename Row>
  static std::int32_t Value(const Row& row) {
    for (const auto* box : row)
      if (box && !box->IsChecked()) return box->CheckableValue().Value;
    return 0;
  }
  static std::int32_t Value(const CheckableValueArray& row) {
    for (const CheckableValue& box : row)
      if (!box.IsChecked) return box.Value;
    return 0;
  }
  // How many boxes a counted track ticks for `count` marks. A ladder keeps the locked boxes at its end
  // unticked, so a full ladder keeps its top value instead of dropping to 0 once the marks outnumber its
  // boxes (the counting itself does not look at the locks).
  template <typename Row>
  static std::int32_t CountedTicks(const Row& row, std::int32_t count) {
    std::int32_t open = static_cast<std::int32_t>(row.Count());
    for (auto it = row.end(); it != row.begin();) {
      --it;
      if (!*it || !(*it)->CheckableValue().IsLocked) break;
      --open;
    }
    return count < open ? count : open;
  }
  template <typename Row>
  static std::int32_t CheckedCount(const Row& row) {
    std::int32_t count = 0;
    for (const auto* box : row)
      if (box && box->IsChecked()) ++count;
    return count;
  }
};

}  // namespace brelvin
