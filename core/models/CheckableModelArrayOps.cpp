/*
 * Moves tracks stored as plain values, replacing entries through Set so that the array announces
 * them.
 */
#include "core/models/CheckableModelArrayOps.h"

namespace brelvin {

void CheckableModelArrayOps::CheckCount(CheckableValueArray& row, int count) {
  // The signed comparison lets a negative count untick every box.
  for (std::size_t i = 0; i < row.Count(); ++i)
    row.Set(i, row[i].WithIsChecked(static_cast<long long>(i) < count));
}

void CheckableModelArrayOps::CheckFirstUnchecked(CheckableValueArray& row) {
  for (std::size_t i = 0; i < row.Count(); ++i)
    if (!row[i].IsChecked && !row[i].IsLocked) {
      row.Set(i, row[i].WithIsChecked(true));
      return;
    }
}

void CheckableModelArrayOps::UncheckLastChecked(CheckableValueArray& row) {
  std::size_t run = 0;
  while (run < row.Count() && row[run].IsChecked) ++run;
  // With ticked, ticked, unticked, ticked, the run is 2 and index 1 is unticked.
  if (run > 0) row.Set(run - 1, row[run - 1].WithIsChecked(false));
}

}  // namespace brelvin
