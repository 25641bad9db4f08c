#pragma once

namespace engine {
class Resources;
}

namespace brelvin {

// The templates the score views make at run time, registered by path with the engine's resources:
// "Prefabs/HousingEstate" (one estate-size pictogram of a plan card, with its house icons from
// "Prefabs/HousingEstateLocation") and "Prefabs/CircleCheck" (the tick of a park slot). Registering again is
// harmless.
struct ScoreViewPrefabs {
  static void Register(engine::Resources& resources);
};

}  // namespace brelvin
