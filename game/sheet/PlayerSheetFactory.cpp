/*
 * Turns the layout files of a folder into a SheetLayout, and a SheetLayout into the tree of
 * objects and models that makes up one player's sheet. LoadSheetLayout must come first: it parses
 * sheet.json into plain structs, checking ranges and cross-references, and keeps the parsed
 * scoring.json beside them. BuildPlayerSheet then creates map descriptions, streets, houses and
 * roundabout boxes from those structs, links them by pointer, and hands the result to
 * BuildScoringTracks. Only when the tree is complete are its links checked and its models wired,
 * since both steps walk the whole tree. Layout problems found here surface as SheetLayoutError.
 */
#include "game/sheet/PlayerSheetFactory.h"

#include "core/models/CheckableModel.h"
#include "engine/scene/Object.h"
#include "game/scoring/ScoringFactory.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/GameModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LayoutReader.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/RoundaboutModel.h"
#include "game/sheet/TruckModel.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <typeinfo>
#include <limits>
#include <set>
#include <sstream>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;

using Reader = LayoutReader;

// Reads the whole file before parsing and turns both a failed open and a JSON exception into
// SheetLayoutError with the path in front, so a caller has one type to catch. An empty file opens,
// but then fails in the parse.
Json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SheetLayoutError(path.string() + ": cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::exception& e) {
    throw SheetLayoutError(path.string() + ": is not valid JSON: " + e.what());
  }
}

// "houses" lists of a street name houses counted from 1; each must exist, and appear once.
std::vector<int> HouseList(const Reader& r, const Json& street, const std::string& key,
                           const std::string& where, int houseCount) {
  std::vector<int> out;
  const Json* list = r.Optional(street, key);
  // An absent list is no error: the caller loops over nothing and the houses keep their defaults.
  if (!list) return out;
  r.Array(*list, where + "." + key);
  std::set<int> seen;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
    // The range refuses 0 as well as numbers past the end, so the index stored below always fits
    // the street's house vector. With 10 houses, [1, 10] gives {0, 9}, while 11 is refused.
    const int house = r.Int((*list)[i], at, 1, houseCount);
    if (!seen.insert(house).second) r.Fail(at, "names house " + std::to_string(house) + " twice");
    out.push_back(house - 1);
  }
  return out;
}

// [[house, count], ...] with houses counted from 1.
std::vector<std::pair<int, int>> HouseCounts(const Reader& r, const Json& street, const std::string& key,
                                             const std::string& where, int houseCount) {
  std::vector<std::pair<int, int>> out;
  const Json* list = r.Optional(street, key);
  if (!list) return out;
  r.Array(*list, where + "." + key);
  std::set<int> seen;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
    const Json& pair = (*list)[i];
    // The shape is checked before pair[0] and pair[1] are read, because indexing a const JSON
    // array past its end is undefined.
    if (!pair.is_array() || pair.size() != 2) r.Fail(at, "is not a pair [house, count]");
    const int house = r.Int(pair[0], at + "[0]", 1, houseCount);
    // A count of 0 is accepted and leaves the house as if it had not been listed.
    const int count = r.Int(pair[1], at + "[1]", 0, 99);
    if (!seen.insert(house).second) r.Fail(at, "names house " + std::to_string(house) + " twice");
    out.emplace_back(house - 1, count);
  }
  return out;
}

// Fills the layout in file order, checking each part as it goes. The order matters in two places:
// the zombie paths look up house counts in the streets read before them, and the name check at the
// end needs the streets and boxes in place. A failure part way leaves the layout partly filled, so
// it must then be dropped.
void ParseSheet(const Json& root, const Reader& r, SheetLayout& layout) {
  if (!root.is_object()) r.Fail("the top level", "is not an object");
  const Json& objects = r.Member(root, "objects", "");
  layout.PlayerObjectName = r.Text(objects, "player", "objects");
  layout.ConfigurationObjectName = r.Text(objects, "configuration", "objects");
  layout.GameObjectName = r.Text(objects, "game", "objects");
  layout.LocationsObjectName = r.Text(objects, "locations", "objects");
  layout.RoundaboutsObjectName = r.Text(objects, "roundabouts", "objects");

  const Json& maps = r.Array(r.Member(root, "maps", ""), "maps");
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const std::string where = "maps[" + std::to_string(i) + "]";
    const Json& m = maps[i];
    SheetLayout::Map map;
    map.ObjectName = r.Text(m, "object", where);
    map.Name = r.Text(m, "name", where);
    const std::string type = r.Text(m, "type", where);
    const auto parsed = ParseMapType(type);
    // The dereference on the next line relies on Fail not returning.
    if (!parsed) r.Fail(where + ".type", "is not a map type (\"" + type + "\")");
    map.Type = *parsed;
    map.MapPath = r.Text(m, "mapPath", where);
    map.HasEggScore = r.Bool(m, "hasEggScore", where, false);
    map.HasDoomsdayScore = r.Bool(m, "hasDoomsdayScore", where, false);
    const Json& parks = r.Array(r.Member(m, "landscaperPositions", where), where + ".landscaperPositions");
    for (std::size_t p = 0; p < parks.size(); ++p)
      map.LandscaperPositions.push_back(
          r.Point(parks[p], where + ".landscaperPositions[" + std::to_string(p) + "]"));
    map.CityTitlePosition = r.Point(r.Member(m, "cityTitlePosition", where), where + ".cityTitlePosition");
    map.CityTitleOrientation =
        r.Float(r.Member(m, "cityTitleOrientation", where), where + ".cityTitleOrientation");
    const Json& bg = r.Member(m, "bgColor", where);
    // Exactly four numbers are needed, alpha included; a colour of three is refused rather than
    // given a default alpha.
    if (!bg.is_array() || bg.size() != 4) r.Fail(where + ".bgColor", "is not a colour [r, g, b, a]");
    map.BgColor = {r.Float(bg[0], where + ".bgColor"), r.Float(bg[1], where + ".bgColor"),
                   r.Float(bg[2], where + ".bgColor"), r.Float(bg[3], where + ".bgColor")};
    layout.Maps.push_back(std::move(map));
  }
  if (layout.Maps.empty()) r.Fail("maps", "is empty");

  const Json& streets = r.Array(r.Member(root, "streets", ""), "streets");
  // The zombie paths below accept street numbers 0 to 2 and index Streets with them unchecked, so
  // this count and that range must change together.
  if (streets.size() != 3) r.Fail("streets", "must hold exactly three streets");
  for (std::size_t s = 0; s < streets.size(); ++s) {
    const std::string where = "streets[" + std::to_string(s) + "]";
    const Json& st = streets[s];
    SheetLayout::Street street;
    street.ObjectName = r.Text(st, "object", where);
    const std::string prefix = r.Text(st, "houseObjectPrefix", where);
    // This count sizes the house vector and is the upper limit for the house lists below, so it
    // has to be read before them.
    const int houseCount = r.Int(r.Member(st, "houses", where), where + ".houses", 1, 64);
    const Json& truck = r.Member(st, "truck", where);
    street.TruckObjectName = r.Text(truck, "object", where + ".truck");
    street.TruckCanSwitchDirection = r.Bool(truck, "canSwitchDirection", where + ".truck", false);
    street.Houses.resize(static_cast<std::size_t>(houseCount));
    // Object names count from 0 although the file's lists count houses from 1: with the prefix
    // "House" and 3 houses, the names are House0, House1 and House2, and house 1 of a list is
    // House0.
    for (int h = 0; h < houseCount; ++h)
      street.Houses[static_cast<std::size_t>(h)].ObjectName = prefix + std::to_string(h);
    // The lists come back as zero-based indexes: "pools": [1, 3] marks Houses[0] and Houses[2].
    for (int h : HouseList(r, st, "pools", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].HasPool = true;
    for (int h : HouseList(r, st, "bunkers", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].HasBunker = true;
    for (int h : HouseList(r, st, "trickOrTreat", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].HasTrickOrTreat = true;
    // Houses not listed keep the count 0 that the struct gives them.
    for (auto [h, n] : HouseCounts(r, st, "eggs", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].TotalEggCount = n;
    for (auto [h, n] : HouseCounts(r, st, "iceCreamScoops", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].IceCreamScoopCount = n;
    layout.Streets.push_back(std::move(street));
  }

  const Json& boxes = r.Array(r.Member(root, "roundabouts", ""), "roundabouts");
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::string where = "roundabouts[" + std::to_string(i) + "]";
    SheetLayout::Box box;
    box.ObjectName = r.Text(boxes[i], "object", where);
    // The whole int range is allowed, so a box may be worth a negative value.
    box.Value = r.Int(r.Member(boxes[i], "value", where), where + ".value", std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max());
    box.IsLocked = r.Bool(boxes[i], "locked", where, false);
    box.ResetValue = r.Bool(boxes[i], "resetTicked", where, false);
    // Unlike the two flags above, this one defaults to true: a box is saved unless the file says
    // otherwise.
    box.MustPersist = r.Bool(boxes[i], "persist", where, true);
    layout.RoundaboutBoxes.push_back(std::move(box));
  }

  if (const Json* paths = r.Optional(root, "zombiePaths")) {
    r.Array(*paths, "zombiePaths");
    for (std::size_t i = 0; i < paths->size(); ++i) {
      const std::string where = "zombiePaths[" + std::to_string(i) + "]";
      SheetLayout::ZombiePath path;
      path.ObjectName = r.Text((*paths)[i], "object", where);
      const Json& houses = r.Array(r.Member((*paths)[i], "houses", where), where + ".houses");
      for (std::size_t h = 0; h < houses.size(); ++h) {
        const std::string at = where + ".houses[" + std::to_string(h) + "]";
        const int row = r.Int(r.Member(houses[h], "street", at), at + ".street", 0, 2);
        // The limit is that of the street named in this entry, as streets may differ in length. If
        // street 1 has 11 houses, {"street": 1, "house": 11} becomes {1, 10} and house 12 is
        // refused. Streets count from 0 here, houses from 1.
        const int count = static_cast<int>(layout.Streets[static_cast<std::size_t>(row)].Houses.size());
        const int house = r.Int(r.Member(houses[h], "house", at), at + ".house", 1, count);
        path.Houses.push_back({row, house - 1});
      }
      layout.ZombiePaths.push_back(std::move(path));
    }
  }

  // Object names are persistent ids: two persistent models on objects of one name would share a record.
  std::set<std::string> names;
  // One set serves all the kinds checked below, so a box may not share a name with a street or a
  // truck either, not just with another box.
  auto unique = [&](const std::string& name, const std::string& what) {
    if (!names.insert(name).second) r.Fail(what, "reuses the object name \"" + name + "\"");
  };
  unique(layout.ConfigurationObjectName, "objects.configuration");
  for (const auto& street : layout.Streets) {
    unique(street.ObjectName, "streets");
    unique(street.TruckObjectName, "streets.truck");
  }
  for (const auto& box : layout.RoundaboutBoxes) unique(box.ObjectName, "roundabouts");
}

}  // namespace

// Returns a layout only when both files were read and the sheet was accepted; the layout is local
// until then, so a failure hands nothing half filled to the caller. Problems in sheet.json are
// reported before scoring.json is opened.
SheetLayout LoadSheetLayout(const std::filesystem::path& dir) {
  SheetLayout layout;
  const std::filesystem::path sheetPath = dir / "sheet.json";
  auto sheet = std::make_shared<Json>(ReadJsonFile(sheetPath));
  ParseSheet(*sheet, Reader(sheetPath.string()), layout);
  layout.Sheet = std::move(sheet);
  // Only the JSON syntax is checked here; the content is left to the code that builds the score
  // tracks.
  layout.Scoring = std::make_shared<Json>(ReadJsonFile(dir / "scoring.json"));
  return layout;
}

// Walks the models below the root, hidden ones included, and throws at the first link that is
// unset, so one run reports one missing link. A model takes part by listing its links in Links().
void CheckSheetLinks(const engine::Object& root) {
  for (const ModelBase* model : root.GetComponentsInChildren<ModelBase>(true))
    for (const ModelBase::ModelLink& link : model->Links())
      if (!link.Target) {
        int status = 0;
        // typeid on the dereferenced model gives its dynamic type, not ModelBase. The demangled
        // text is allocated with malloc, so it is copied into a string and then released with
        // free; free accepts the null left by a failed demangling.
        char* demangled = abi::__cxa_demangle(typeid(*model).name(), nullptr, nullptr, &status);
        const std::string type = status == 0 && demangled ? demangled : typeid(*model).name();
        std::free(demangled);
        throw SheetLayoutError("the model " + type + " on \"" + model->GetObject().Name() + "\" has no " +
                               link.Name + " link");
      }
}

// Adds one player below the parent and returns its model, ready for use. Children are created in
// the order configuration, game, locations, roundabouts; searches of the tree return models in
// that order, so moving a block also changes the order of wiring, loading and score counting.
PlayerModel& BuildPlayerSheet(engine::Object& parent, const SheetLayout& layout) {
  // Checked before anything is added, so this failure leaves the parent as it was; the pointer is
  // dereferenced further down without another check.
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
    // Keeps the maps in the layout's order.
    configuration.MapConfigurations.push_back(&map);
  }

  player.GameInfo = &playerObject.AddChild(layout.GameObjectName).AddComponent<GameModel>();

  engine::Object& locationsObject = playerObject.AddChild(layout.LocationsObjectName);
  auto& locations = locationsObject.AddComponent<LocationsModel>();
  player.Locations = &locations;
  for (std::size_t r = 0; r < layout.Streets.size(); ++r) {
    const SheetLayout::Street& description = layout.Streets[r];
    engine::Object& streetObject = locationsObject.AddChild(description.ObjectName);
    auto& street = streetObject.AddComponent<LocationRowModel>();
    // The street needs the configuration, which is why that object is built before the locations.
    street.GameConfiguration = &configuration;
    street.Parent = &locations;
    auto& truck = streetObject.AddChild(description.TruckObjectName).AddComponent<TruckModel>();
    truck.SetCanSwitchDirection(description.TruckCanSwitchDirection);
    street.Truck = &truck;
    // Row and index both start at 0, matching HouseRef in the layout: the first house of the
    // second street is row 1, index 0.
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
      // The fence and the estate part sit on the house's own object and get the same row and index
      // as the house, so the three must be kept in step.
      auto& fence = houseObject.AddComponent<FenceModel>();
      fence.Configure(row, index);
      fence.Location = &house;
      auto& part = houseObject.AddComponent<HousingEstatePartModel>();
      part.Configure(row, index);
      part.Location = &house;
      // The street's wiring collects its houses again; having them now lets the score tracks find them.
      street.Locations.Add(&house);
      house.SetParent(&street);
    }
    locations.Rows.Add(&street);
  }

  engine::Object& roundaboutsObject = playerObject.AddChild(layout.RoundaboutsObjectName);
  auto& roundabouts = roundaboutsObject.AddComponent<RoundaboutModel>();
  roundabouts.Locations = &locations;
  for (const SheetLayout::Box& description : layout.RoundaboutBoxes) {
    auto& box = roundaboutsObject.AddChild(description.ObjectName).AddComponent<CheckableModel>();
    // The argument order is value, locked, reset value, persist; the last three are all bools, so
    // the compiler would not notice a swap.
    box.Configure(description.Value, description.IsLocked, description.ResetValue, description.MustPersist);
    roundabouts.Checks.Add(&box);
  }

  ScoringBuildContext context{playerObject, player, configuration,  locations,
                              roundabouts,  layout, *layout.Scoring};
  // Runs after the houses and boxes exist, because the tracks look them up. Of the links
  // PlayerModel lists, this function sets only GameInfo and Locations; the others must be set by
  // the end of this call or the check below throws.
  BuildScoringTracks(context);

  // Comes before the wiring, so that a missing link is reported by name before any model's
  // validation runs.
  CheckSheetLinks(playerObject);

  // Wire everything now, in tree order, so the sheet can be used before its first frame; the models' starts
  // then leave them as they are. Nothing outside the tree can listen yet, so the wiring announces nothing.
  for (ModelBase* model : playerObject.GetComponentsInChildren<ModelBase>(true)) model->ValidateQuietly();
  return player;
}

}  // namespace brelvin
