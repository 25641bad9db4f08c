#pragma once

#include "core/models/CheckableValue.h"
#include "core/persistence/IData.h"
#include "core/persistence/RecordRegistry.h"

namespace brelvin {

// The save record of one score box.
struct CheckableData : IData {
  brelvin::CheckableValue CheckableValue;
};

// A box state as the nested object {"_type":"CheckableValue, BrelvinCore","Value":..,"IsChecked":..,
// "IsTemporary":..,"IsLocked":..}. Records that hold box states (one, or an array of them) use these.
Json WriteCheckableValue(const CheckableValue& value);
// Refuses an object whose "_type" is not the box state's, and any member of the wrong kind or range.
CheckableValue ReadCheckableValue(const Json& object);

void WriteCheckableData(const CheckableData& record, Json& object);
void ReadCheckableData(const Json& object, CheckableData& record);

}  // namespace brelvin
