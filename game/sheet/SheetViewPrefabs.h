#pragma once

namespace engine {
class Resources;
}

namespace brelvin {

// The templates the sheet's views make at run time, registered by path with the engine's resources:
// "Prefabs/HousingEstateLocation", one house icon of an estate-size pictogram. Registering again (after the
// prefabs were cleared) is harmless.
struct SheetViewPrefabs {
  static void Register(engine::Resources& resources);
};

}  // namespace brelvin
