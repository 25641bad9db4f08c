#pragma once

#include "core/models/SerializableArray.h"

namespace brelvin {

class LocationModel;

// A street's houses, left to right.
using LocationModelArray = SerializableArray<LocationModel*>;

}  // namespace brelvin
