#pragma once

#include "core/persistence/IData.h"

namespace brelvin {

// The record a real-estate type would write. The type is not persistent (its boxes are saved one by one and
// its score is recomputed), so this record never reaches the save file.
struct RealEstateTypeData : IData {};

}  // namespace brelvin
