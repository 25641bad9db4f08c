/*
 * Passes the used mark on to each house of the estate, skipping empty entries.
 */
#include "game/sheet/HousingEstateModel.h"

#include "game/sheet/LocationModel.h"

namespace brelvin {

void HousingEstateModel::SetUsed() const {
  for (LocationModel* location : Locations)
    if (location) location->SetUsedInHousingEstate(true);
}

}  // namespace brelvin
