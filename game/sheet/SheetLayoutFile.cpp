/*
 * Reads sheet.json and scoring.json from one folder into a SheetLayout and creates no scene
 * objects. LoadSheetLayout drives the work: ParseSheet walks the parsed sheet through a
 * LayoutReader, which is given the file's path, and copies it into plain structs, while
 * scoring.json is kept as parsed JSON. HouseList and HouseCounts turn the house numbers people
 * write, from 1, into vector indexes from 0. Later sections are checked against earlier ones, so
 * the reading order is part of the design.
 */
#include "game/sheet/SheetLayoutFile.h"

#include "game/sheet/LayoutReader.h"
#include "game/sheet/MapType.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;

using Reader = LayoutReader;

// "houses" lists of a street name houses counted from 1; each must exist, and appear once.
std::vector<int> HouseList(const Reader& r, const Json& street, const std::string& key,
                           const std::string& where, int houseCount) {
  // Keeps the indexes in the order of the file; the set serves only to spot repeats.
  std::vector<int> out;
  const Json* list = r.Optional(street, key);
  // Leaving the key out means the street has none of this feature.
  if (!list) return out;
  r.Array(*list, where + "." + key);
  std::set<int> seen;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
    const int house = r.Int((*list)[i], at, 1, houseCount);
    // The message gives the number as written in the file, not the index derived from it.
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
    // Guards the two element reads below, which have no bounds check of their own on a const
    // array.
    if (!pair.is_array() || pair.size() != 2) r.Fail(at, "is not a pair [house, count]");
    const int house = r.Int(pair[0], at + "[0]", 1, houseCount);
    const int count = r.Int(pair[1], at + "[1]", 0, 99);
    if (!seen.insert(house).second) r.Fail(at, "names house " + std::to_string(house) + " twice");
    // With 12 houses, the entry [12, 2] is stored as {11, 2}, while [13, 2] fails the range check
    // above.
    out.emplace_back(house - 1, count);
  }
  return out;
}

// Writes straight into the caller's layout and stops at the first problem, so the layout is usable
// only if this returns. Streets must be read before the zombie paths, which take their limits from
// them.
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
    // Fail must not return here, as an unknown type leaves nothing for the next line to
    // dereference.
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
    // The length is tested first because the four components are then read by position; an error
    // in any of them names the colour as a whole.
    if (!bg.is_array() || bg.size() != 4) r.Fail(where + ".bgColor", "is not a colour [r, g, b, a]");
    map.BgColor = {r.Float(bg[0], where + ".bgColor"), r.Float(bg[1], where + ".bgColor"),
                   r.Float(bg[2], where + ".bgColor"), r.Float(bg[3], where + ".bgColor")};
    layout.Maps.push_back(std::move(map));
  }
  if (layout.Maps.empty()) r.Fail("maps", "is empty");

  const Json& streets = r.Array(r.Member(root, "streets", ""), "streets");
  // Matches the street range 0 to 2 of the zombie paths, which index the vector directly.
  if (streets.size() != 3) r.Fail("streets", "must hold exactly three streets");
  for (std::size_t s = 0; s < streets.size(); ++s) {
    const std::string where = "streets[" + std::to_string(s) + "]";
    const Json& st = streets[s];
    SheetLayout::Street street;
    street.ObjectName = r.Text(st, "object", where);
    const std::string prefix = r.Text(st, "houseObjectPrefix", where);
    const int houseCount = r.Int(r.Member(st, "houses", where), where + ".houses", 1, 64);
    const Json& truck = r.Member(st, "truck", where);
    street.TruckObjectName = r.Text(truck, "object", where + ".truck");
    street.TruckCanSwitchDirection = r.Bool(truck, "canSwitchDirection", where + ".truck", false);
    // All the houses exist before the feature lists are applied, so those loops can write by index
    // in any order.
    street.Houses.resize(static_cast<std::size_t>(houseCount));
    // Names carry the zero-based index: prefix "A" with two houses gives A0 and A1. Since object
    // names serve as persistent ids, changing this numbering would detach existing saves from
    // their houses.
    for (int h = 0; h < houseCount; ++h)
      street.Houses[static_cast<std::size_t>(h)].ObjectName = prefix + std::to_string(h);
    for (int h : HouseList(r, st, "pools", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].HasPool = true;
    for (int h : HouseList(r, st, "bunkers", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].HasBunker = true;
    for (int h : HouseList(r, st, "trickOrTreat", where, houseCount))
      street.Houses[static_cast<std::size_t>(h)].HasTrickOrTreat = true;
    // Each pair is {index, count}: "eggs": [[2, 3]] sets TotalEggCount to 3 on Houses[1].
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
    // Passing the limits of int means that the value has no narrower range of its own.
    box.Value = r.Int(r.Member(boxes[i], "value", where), where + ".value", std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max());
    box.IsLocked = r.Bool(boxes[i], "locked", where, false);
    box.ResetValue = r.Bool(boxes[i], "resetTicked", where, false);
    // A box that leaves out all three flags is unlocked, has a false reset value and is saved.
    box.MustPersist = r.Bool(boxes[i], "persist", where, true);
    layout.RoundaboutBoxes.push_back(std::move(box));
  }

  // The section may be missing altogether, which leaves ZombiePaths empty.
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
        // Looked up for each entry, since one path may cross streets of different lengths.
        const int count = static_cast<int>(layout.Streets[static_cast<std::size_t>(row)].Houses.size());
        const int house = r.Int(r.Member(houses[h], "house", at), at + ".house", 1, count);
        // Only the house is shifted by one; the street already counts from 0, so street 2, house 1
        // becomes {2, 0}.
        path.Houses.push_back({row, house - 1});
      }
      layout.ZombiePaths.push_back(std::move(path));
    }
  }

  // Object names are persistent ids: two persistent models on objects of one name would share a record.
  std::set<std::string> names;
  // Takes the first use of a name and fails on the second, across streets, trucks, boxes and the
  // configuration alike.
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

// Both files are required, and the sheet is parsed and checked before the scoring file is read.
SheetLayout LoadSheetLayout(const std::filesystem::path& dir) {
  SheetLayout layout;
  const std::filesystem::path sheetPath = dir / "sheet.json";
  auto sheet = std::make_shared<Json>(LayoutReader::ReadFile(sheetPath));
  ParseSheet(*sheet, Reader(sheetPath.string()), layout);
  // Moved only after ParseSheet has finished with it; from here on the layout keeps the JSON
  // alive, shared by any copies of the layout.
  layout.Sheet = std::move(sheet);
  layout.Scoring = std::make_shared<Json>(LayoutReader::ReadFile(dir / "scoring.json"));
  return layout;
}

}  // namespace brelvin
