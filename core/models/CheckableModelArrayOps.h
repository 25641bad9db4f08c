#pragma once

#include "core/models/CheckableModel.h"
#include "core/models/CheckableModelArray.h"

#include <cstddef>
#include <vector>

namespace brelvin {

// How the score tracks move. A counted track is redrawn from a number (CheckCount); a track advanced by hand
// grows with CheckFirstUnchecked and shrinks with UncheckLastChecked, and only growing looks at the locks.
// Every change of a box goes through its CheckableValue setter, so each touched box raises "CheckableValue";
// on a CheckableValueArray each touched entry is written through the index and announces a collection change.
// Absent (null) boxes in a row are skipped.
class CheckableModelArrayOps {
 public:
  // Box i is ticked exactly when i < count; locks are ignored, and every box is written.
  static void CheckCount(const CheckableModelArray& row, int count) { CountRow(row, count); }
  static void CheckCount(const std::vector<CheckableModel*>& row, int count) { CountRow(row, count); }
  static void CheckCount(CheckableValueArray& row, int count);

  // Ticks the first box that is neither ticked nor locked; nothing when there is none.
  static void CheckFirstUnchecked(const CheckableModelArray& row) { FirstUnchecked(row); }
  static void CheckFirstUnchecked(const std::vector<CheckableModel*>& row) { FirstUnchecked(row); }
  static void CheckFirstUnchecked(CheckableValueArray& row);

  // Unticks the last box of the leading run of ticked boxes; nothing when the first box is not ticked.
  static void UncheckLastChecked(const CheckableModelArray& row) { LastChecked(row); }
  static void UncheckLastChecked(const std::vector<CheckableModel*>& row) { LastChecked(row); }
  static void UncheckLastChecked(CheckableValueArray& row);

 private:
  template <typename Row>
  static void CountRow(const Row& row, int count) {
    int i = 0;
    for (CheckableModel* box : row) {
      if (box) box->SetCheckableValue(box->CheckableValue().WithIsChecked(i < count));
      ++i;
    }
  }
  template <typename Row>
  static void FirstUnchecked(const Row& row) {
    for (CheckableModel* box : row)
      if (box && !box->CheckableValue().IsChecked && !box->CheckableValue().IsLocked) {
        box->Check();
        return;
      }
  }
  template <typename Row>
  static void LastChecked(const Row& row) {
    CheckableModel* last = nullptr;
    for (CheckableModel* box : row) {
      if (!box || !box->CheckableValue().IsChecked) break;
      last = box;
    }
    if (last) last->Uncheck();
  }
};

// The same operations as free functions, for call sites that read better without the class name.
inline void CheckCount(const CheckableModelArray& row, int count) {
  CheckableModelArrayOps::CheckCount(row, count);
}
inline void CheckCount(const std::vector<CheckableModel*>& row, int count) {
  CheckableModelArrayOps::CheckCount(row, count);
}
inline void CheckCount(CheckableValueArray& row, int count) {
  CheckableModelArrayOps::CheckCount(row, count);
}
inline void CheckFirstUnchecked(const CheckableModelArray& row) {
  CheckableModelArrayOps::CheckFirstUnchecked(row);
}
inline void CheckFirstUnchecked(const std::vector<CheckableModel*>& row) {
  CheckableModelArrayOps::CheckFirstUnchecked(row);
}
inline void CheckFirstUnchecked(CheckableValueArray& row) {
  CheckableModelArrayOps::CheckFirstUnchecked(row);
}
inline void UncheckLastChecked(const CheckableModelArray& row) {
  CheckableModelArrayOps::UncheckLastChecked(row);
}
inline void UncheckLastChecked(const std::vector<CheckableModel*>& row) {
  CheckableModelArrayOps::UncheckLastChecked(row);
}
inline void UncheckLastChecked(CheckableValueArray& row) {
  CheckableModelArrayOps::UncheckLastChecked(row);
}

}  // namespace brelvin
