/*
 * Loads a box and settles a provisional tick on the way in.
 */
#include "game/scoring/RealEstateCheckModel.h"

namespace brelvin {

void RealEstateCheckModel::LoadFromRecord(const CheckableData& data) {
  if (!data.CheckableValue.IsTemporary) {
    CheckableModel::LoadFromRecord(data);
    return;
  }
  CheckableData settled;
  settled.Id = data.Id;
  // Copies the whole value first, so that only the two flags below differ from the record.
  settled.CheckableValue = data.CheckableValue;
  settled.CheckableValue.IsChecked = false;
  settled.CheckableValue.IsTemporary = false;
  CheckableModel::LoadFromRecord(settled);
}

}  // namespace brelvin
