#pragma once

#include "core/models/SerializableArray.h"

namespace brelvin {

class LocationRowModel;

// The sheet's streets, top to bottom.
using LocationRowModelArray = SerializableArray<LocationRowModel*>;

}  // namespace brelvin
