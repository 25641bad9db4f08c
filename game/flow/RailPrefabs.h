#pragma once

namespace engine {
class Resources;
}

namespace brelvin {

// The number rail's templates, registered by path with the engine's resources:
// "Prefabs/HouseNumberSelectorPanel" (the rail, with its strip, its empty and roundabout choices and its
// pool, truck and trick-or-treat selectors) and "Prefabs/NumberRailItem" (one entry of the strip). The rail's
// selectors are the interaction framework's own selector panels, so those are registered too. Registering
// again is harmless.
struct RailPrefabs {
  static void Register(engine::Resources& resources);
};

}  // namespace brelvin
