#pragma once

#include "core/models/CheckableValue.h"
#include "core/models/SerializableArray.h"

namespace brelvin {

class CheckableModel;

// A row of score boxes, left to right.
using CheckableModelArray = SerializableArray<CheckableModel*>;
// Box states kept without box models (park tracks, real-estate views).
using CheckableValueArray = SerializableArray<CheckableValue>;

}  // namespace brelvin
