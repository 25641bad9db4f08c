#pragma once

#include "core/models/SerializableArray.h"

#include <cstdint>

namespace brelvin {

// A saved, reorderable list of numbers (the values of a plan card).
using IntArray = SerializableArray<std::int32_t>;

}  // namespace brelvin
