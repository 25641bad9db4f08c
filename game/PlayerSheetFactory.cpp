/*
 * Turns a sheet layout into a tree of objects and models for one player. The maps, streets, houses
 * and roundabouts are created first and linked by plain pointers, then the score tracks and the
 * city title are built on top of them. The finished tree is checked for missing links, wired, and
 * checked again before the player is returned. A layout that leaves a link empty ends in a
 * SheetLayoutError naming the object at fault.
 */
#include "game/PlayerSheetFactory.h"

#include "core/models/CheckableModel.h"
#include "engine/scene/Object.h"
#include "game/scoring/ActivateOnMapType.h"
#include "game/scoring/CityTitleModel.h"
#include "game/scoring/RoundaboutModel.h"
#include "game/scoring/ScoringBuildContext.h"
#include "game/scoring/ScoringFactory.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/GameModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/TruckModel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace brelvin {

namespace {

// __cxa_demangle returns a malloc'd buffer, or null on failure, when the raw type name is used
// instead. The name is copied into a string before the buffer is freed, and free accepts null.
[[noreturn]] void MissingLink(const char* kind, const engine::Component& holder, const char* link) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(holder).name(), nullptr, nullptr, &status);
  const std::string type = status == 0 && demangled ? demangled : typeid(holder).name();
  std::free(demangled);
  throw SheetLayoutError(std::string(kind) + " " + type + " on \"" + holder.GetObject().Name() +
                         "\" has no " + link + " link");
}

}  // namespace

// Stops at the first empty link, so a layout with several reports one per attempt. The models list
// their own links through Links(); map switches are searched for separately and their two pointers
// tested directly.
void CheckSheetLinks(const engine::Object& root) {
  for (const ModelBase* model : root.GetComponentsInChildren<ModelBase>(true))
    for (const ModelBase::ModelLink& link : model->Links())
      if (!link.Target) MissingLink("the model", *model, link.Name);
  // A map switch without its configuration or its target would leave a variant's score counting (or not)
  // on every map.
  for (const ActivateOnMapType* activation : root.GetComponentsInChildren<ActivateOnMapType>(true)) {
    if (!activation->Configuration) MissingLink("the map switch", *activation, "Configuration");
    if (!activation->Activable) MissingLink("the map switch", *activation, "Activable");
  }
}

// The scoring test comes before anything is added, so a layout without score tracks leaves the
// parent untouched. The returned player is a component of the new child object, not a separate
// allocation for the caller to release.
PlayerModel& BuildPlayerSheet(engine::Object& parent, const SheetLayout& layout) {
  if (!layout.Scoring) throw SheetLayoutError("the layout holds no score tracks (scoring.json was not read)");
  engine::Object& playerObject = parent.AddChild(layout.PlayerObjectName);
  PlayerModel& player = playerObject.AddComponent<PlayerModel>();

  engine::Object& configurationObject = playerObject.AddChild(layout.ConfigurationObjectName);
  auto& configuration = configurationObject.AddComponent<GameConfigurationModel>();
  for (const SheetLayout::Map& description : layout.Maps) {
    auto& map = configurationObject.AddChild(description.ObjectName).AddComponent<MapConfigurationModel>();
    map.Name = description.Name;
    map.MapPath = description.MapPath;
    map.LandscaperPositions = description.LandscaperPositions;
    map.CityTitlePosition = description.CityTitlePosition;
    map.CityTitleOrientation = description.CityTitleOrientation;
    map.BgColor = description.BgColor;
    map.SetHasEggScore(description.HasEggScore);
    map.SetHasDoomsdayScore(description.HasDoomsdayScore);
    map.SetType(description.Type);
    // The configuration keeps the address of a component attached to the child object, in the
    // order the layout lists the maps.
    configuration.MapConfigurations.push_back(&map);
  }

  player.GameInfo = &playerObject.AddChild(layout.GameObjectName).AddComponent<GameModel>();

  engine::Object& locationsObject = playerObject.AddChild(layout.LocationsObjectName);
  auto& locations = locationsObject.AddComponent<LocationsModel>();
  player.Locations = &locations;
  // Position in the layout is identity here: the street's place gives the row and the house's
  // place gives the index, both from zero. The third house of the second street gets row 1, index
  // 2. Reordering the layout therefore renumbers the houses.
  for (std::size_t r = 0; r < layout.Streets.size(); ++r) {
    const SheetLayout::Street& description = layout.Streets[r];
    engine::Object& streetObject = locationsObject.AddChild(description.ObjectName);
    auto& street = streetObject.AddComponent<LocationRowModel>();
    street.GameConfiguration = &configuration;
    street.Parent = &locations;
    auto& truck = streetObject.AddChild(description.TruckObjectName).AddComponent<TruckModel>();
    truck.SetCanSwitchDirection(description.TruckCanSwitchDirection);
    street.Truck = &truck;
    const auto row = static_cast<std::int32_t>(r);
    for (std::size_t i = 0; i < description.Houses.size(); ++i) {
      const SheetLayout::House& printed = description.Houses[i];
      const auto index = static_cast<std::int32_t>(i);
      engine::Object& houseObject = streetObject.AddChild(printed.ObjectName);
      auto& house = houseObject.AddComponent<LocationModel>();
      house.SetRowNumber(row);
      house.SetIndex(index);
      house.SetHasPool(printed.HasPool);
      house.SetTotalEggCount(printed.TotalEggCount);
      house.SetHasBunker(printed.HasBunker);
      house.SetIceCreamScoopCount(printed.IceCreamScoopCount);
      house.SetHasTrickOrTreat(printed.HasTrickOrTreat);
      // The fence and the estate part sit on the same object as their house and receive the same
      // row and index. All three must agree, and the Location pointers lead from the other two
      // back to the house.
      auto& fence = houseObject.AddComponent<FenceModel>();
      fence.Configure(row, index);
      fence.Location = &house;
      auto& part = houseObject.AddComponent<HousingEstatePartModel>();
      part.Configure(row, index);
      part.Location = &house;
      // The street's wiring collects its houses again; having them now lets the score tracks find them.
      street.Locations.Add(&house);
      // Links run both ways: the street lists the house, and the house knows its street.
      house.SetParent(&street);
    }
    // Streets are added in layout order, the same order that gave their houses their row numbers.
    locations.Rows.Add(&street);
  }

  // Must exist before the scoring context below, which takes the roundabout model along with the
  // locations.
  engine::Object& roundaboutsObject = playerObject.AddChild(layout.RoundaboutsObjectName);
  auto& roundabouts = roundaboutsObject.AddComponent<RoundaboutModel>();
  roundabouts.Locations = &locations;
  for (const SheetLayout::Box& description : layout.RoundaboutBoxes) {
    auto& box = roundaboutsObject.AddChild(description.ObjectName).AddComponent<CheckableModel>();
    box.Configure(description.Value, description.IsLocked, description.ResetValue, description.MustPersist);
    roundabouts.Checks.Add(&box);
  }

  // Scoring can be dereferenced because the test at the top has already refused a layout without
  // it. Everything the context names is built by now, houses included, so the tracks can link to
  // it.
  ScoringBuildContext context{playerObject, player, configuration,  locations,
                              roundabouts,  layout, *layout.Scoring};
  BuildScoringTracks(context);
  // Added before the link check and the wiring, so its models go through both like the others.
  BuildCityTitleModel(playerObject);

  // Runs before the wiring so that an empty link is reported with its holder and link name, rather
  // than being met by a model while it validates.
  CheckSheetLinks(playerObject);

  // Wire everything now, in tree order, so the sheet can be used before its first frame; the models' starts
  // then leave them as they are. Nothing outside the tree can listen yet, so the wiring announces nothing.
  for (ModelBase* model : playerObject.GetComponentsInChildren<ModelBase>(true)) model->ValidateQuietly();
  // Some tracks take their score from their own object as they are wired: checked again, so a score the
  // layout forgot there is refused too instead of being a dead link.
  CheckSheetLinks(playerObject);
  // Reached only when both checks passed, so the caller gets a sheet whose listed links are all
  // set.
  return player;
}

}  // namespace brelvin
