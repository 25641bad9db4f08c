/*
 * Turns the parsed scoring.json into objects and score models below the player's object, and links
 * them to the sheet's streets, the map configuration and one another. BuildScoringTracks makes one
 * TrackBuilder and calls Build, which goes through the tracks in a fixed order. On the way the
 * builder gathers the object names in use, the scores by object name and the map switches. The
 * total comes after the other tracks because it finds its scores in that gathered map, and the
 * switches are wired once all models stand. Code after a Fail relies on it not returning.
 */
#include "game/scoring/ScoringFactory.h"

#include "core/models/CheckableModel.h"
#include "engine/scene/Object.h"
#include "game/scoring/ActivateOnMapType.h"
#include "game/scoring/BisScoreModel.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/BulletsModel.h"
#include "game/scoring/BunkerScoreModel.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/EasterEggHuntScoreModel.h"
#include "game/scoring/GarlandRowModel.h"
#include "game/scoring/IceCreamRowScoreModel.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/LandscaperScoreModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/RoundaboutModel.h"
#include "game/scoring/ScoringBuildContext.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/SumScoreModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/TricksBonusesModel.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LayoutReader.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayout.h"
#include "game/sheet/SheetLayoutError.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;

// Builds the tracks from scoring.json and names the member in every complaint. Object names become
// persistent ids, so each one may be used once.
class TrackBuilder : private LayoutReader {
 public:
  // Keeps references to the context and its JSON, not copies, so both must outlive the builder.
  explicit TrackBuilder(ScoringBuildContext& context)
      : LayoutReader("scoring.json"), _context(context), _root(context.Scoring) {}

  // Works once per player object: a second run would find the first run's names among the player's
  // children and fail on the first track.
  void Build();

 private:
  // A child of `parent` named by `object`'s "object" member.
  engine::Object& Child(engine::Object& parent, const Json& object, const std::string& where) {
    return Named(parent, Text(object, "object", where), where);
  }
  // The name is claimed before the child is made, so a duplicate is reported without adding an
  // object. The set covers the whole build and not just one parent: two boxes in different tracks
  // cannot share a name either.
  engine::Object& Named(engine::Object& parent, const std::string& name, const std::string& where) {
    if (!_names.insert(name).second) Fail(where, "reuses the object name \"" + name + "\"");
    return parent.AddChild(name);
  }
  // Puts the score on the track's own object and files it under that object's name, which is the
  // name the total must list. A missing "persist" counts as true.
  SingleScoreModel& AddScore(engine::Object& object, const Json& track, const std::string& where) {
    auto& score = object.AddComponent<SingleScoreModel>();
    score.Configure(Bool(track, "persist", where, true));
    // Named already keeps names unique, so this catches a second score being added to the same
    // object.
    if (!_scores.emplace(object.Name(), &score).second)
      Fail(where, "names a second score \"" + object.Name() + "\"");
    return score;
  }
  template <typename Box>
  Box& AddBox(engine::Object& parent, const Json& box, const std::string& where) {
    // Only "value" is required. Without the other members a box is unlocked, has resetTicked off
    // and persists.
    auto& model = Child(parent, box, where).template AddComponent<Box>();
    model.Configure(Int(Member(box, "value", where), where + ".value"), Bool(box, "locked", where, false),
                    Bool(box, "resetTicked", where, false), Bool(box, "persist", where, true));
    return model;
  }
  template <typename Box, typename Row>
  void AddBoxes(engine::Object& parent, const Json& track, const std::string& where, Row& row) {
    // Boxes are added in the order of the JSON list. The path grows with each level, so the first
    // box of "pools" is reported as "pools.boxes[0]".
    const Json& boxes = Array(track, "boxes", where);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      row.Add(&AddBox<Box>(parent, boxes[i], where + ".boxes[" + std::to_string(i) + "]"));
  }
  // Only prepares the switch. Wiring waits until the end of Build, so a switch made here has no
  // effect on its target before then.
  void SwitchOnMap(engine::Object& object, engine::Component& target, MapType type) {
    auto& activation = object.AddComponent<ActivateOnMapType>();
    activation.Configuration = &_context.Configuration;
    activation.Type = type;
    activation.Activable = &target;
    _activations.push_back(&activation);
  }
  LocationRowModel* Street(std::size_t row, const std::string& where) const {
    // Rows count from 0: on a sheet with three streets, 2 is the last valid row and 3 fails. The
    // sheet's rows must therefore be in place before the tracks are built.
    if (row >= _context.Locations.Rows.Count())
      Fail(where, "names street " + std::to_string(row) + ", which the sheet lacks");
    return _context.Locations.Rows[row];
  }

  void BuildPlans();
  void BuildRealEstate();
  void BuildParks();
  void BuildPools(TricksBonusesModel& tricks);
  void BuildTempAgency();
  void BuildBis();
  void BuildRefusals();
  void BuildRoundaboutScore();
  void BuildEggHunt();
  void BuildBunkers();
  void BuildBullets();
  void BuildZombies();
  void BuildIceCream();
  TricksBonusesModel& BuildTricks();
  void BuildTreats();
  void BuildGarlands();
  // A track with one row model and score per street, switched on with its map; `more` adds what a row needs
  // beyond its score and street.
  template <typename RowModel, typename More>
  void BuildStreetTracks(const std::string& key, More&& more) {
    const Json& track = Member(_root, key, "");
    engine::Object& object = Child(_context.PlayerObject, track, key);
    const MapType map = Map(track, key);
    const Json& streets = Array(track, "streets", key);
    // The position in the list picks the street: streets[0] follows row 0 of the sheet. An entry
    // beyond the last row fails in Street.
    for (std::size_t r = 0; r < streets.size(); ++r) {
      const std::string at = key + ".streets[" + std::to_string(r) + "]";
      engine::Object& rowObject = Child(object, streets[r], at);
      auto& row = rowObject.AddComponent<RowModel>();
      auto& score = AddScore(rowObject, streets[r], at);
      row.Score = &score;
      row.Row = Street(r, at);
      // Runs after the score and the street are set, so the callback may use both.
      more(row, rowObject, streets[r], at);
      // Each row gets a switch of its own, aimed at its score; the map is read once for the whole
      // track.
      SwitchOnMap(rowObject, score, map);
    }
  }
  void BuildTotal();

  ScoringBuildContext& _context;
  const Json& _root;
  // Starts with the names of the player's existing children and grows with each object made
  // through Named.
  std::set<std::string> _names;
  // Filled by AddScore only. The pointers do not own the scores, which belong to their objects.
  std::map<std::string, ScoreModelBase*> _scores;
  // Filled by SwitchOnMap and wired by Build in the order the switches were made.
  std::vector<ActivateOnMapType*> _activations;
};

void TrackBuilder::Build() {
  // A null, a list or an empty object stops here, before any object is made.
  if (!_root.is_object() || _root.empty()) Fail("the top level", "is missing or empty");
  // The sheet's own objects below the player are taken already.
  for (const auto& child : _context.PlayerObject.Children()) _names.insert(child->Name());
  BuildPlans();
  BuildRealEstate();
  BuildParks();
  // The trick bonuses come before the pools in the tree too: the pool count reads them.
  TricksBonusesModel& tricks = BuildTricks();
  BuildPools(tricks);
  BuildTempAgency();
  BuildBis();
  BuildRefusals();
  BuildRoundaboutScore();
  BuildEggHunt();
  BuildBunkers();
  BuildBullets();
  BuildZombies();
  BuildIceCream();
  BuildTreats();
  BuildGarlands();
  // Must follow every call that adds a score. A track built after it would be missing from the
  // sum, and the check for left-out scores would not notice.
  BuildTotal();
  // The map switches take the selected map now, so the sheet is right before its first frame.
  for (ActivateOnMapType* activation : _activations) activation->Wire();
}

void TrackBuilder::BuildPlans() {
  const std::string where = "plans";
  const Json& track = Member(_root, "plans", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& plans = object.AddComponent<PlansModel>();
  // The one plans score that the total can list; the scores of the single cards are kept apart
  // from it.
  plans.Score = &AddScore(object, track, where);
  plans.Rows.CopyFrom(_context.Locations.Rows);
  const Json& cards = Array(track, "cards", where);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const std::string at = where + ".cards[" + std::to_string(i) + "]";
    engine::Object& cardObject = Child(object, cards[i], at);
    auto& card = cardObject.AddComponent<PlanCardModel>();
    // Added directly and not through AddScore, so the card's score never enters _scores. Listing a
    // card in the total would fail as an unknown score.
    auto& score = cardObject.AddComponent<SingleScoreModel>();
    // The card's record brings its score back with its status, and the points the player chose by hand.
    score.Configure(false);
    card.Score = &score;
    std::vector<std::int32_t> sizes;
    const Json& sizeList = Array(cards[i], "sizes", at);
    // Sizes may repeat, and their order is kept: [3, 3, 4] gives three entries. Each is read with
    // the limits 1 and 64.
    for (std::size_t s = 0; s < sizeList.size(); ++s) sizes.push_back(Int(sizeList[s], at + ".sizes", 1, 64));
    if (sizes.empty()) Fail(at + ".sizes", "is empty");
    // The maximum goes in before the minimum. Both are read as the same type, so the compiler
    // would not notice a swap.
    card.Apply(PlanCardValue(Int(Member(cards[i], "maxPoints", at), at + ".maxPoints"),
                             Int(Member(cards[i], "minPoints", at), at + ".minPoints"), std::move(sizes)));
  }
  // A layout may hold as many cards as the built-in deck, but not one more.
  if (cards.size() > PlanCardValue::BuiltInDeck().size())
    Fail(where + ".cards", "holds more cards than the deck can deal");
  _context.Player.Plans = &plans;
}

void TrackBuilder::BuildRealEstate() {
  const std::string where = "realEstate";
  const Json& track = Member(_root, "realEstate", "");
  const std::string name = Text(track, "object", where);
  // Compared before the object is made, so a wrong name is reported against "realEstate.object"
  // and leaves nothing behind.
  if (name != BulletsModel::RealEstateObjectName)
    Fail(where + ".object",
         std::string("must be \"") + BulletsModel::RealEstateObjectName + "\": the bullets find it by name");
  engine::Object& object = Named(_context.PlayerObject, name, where);
  const Json& types = Array(track, "types", where);
  for (std::size_t t = 0; t < types.size(); ++t) {
    const std::string at = where + ".types[" + std::to_string(t) + "]";
    engine::Object& typeObject = Child(object, types[t], at);
    auto& type = typeObject.AddComponent<RealEstateTypeModel>();
    // Each estate size has its own score and the board object has none, so the total must list the
    // sizes one by one.
    type.Score = &AddScore(typeObject, types[t], at);
    type.Size = Int(Member(types[t], "size", at), at + ".size", 1, 64);
    type.Rows.CopyFrom(_context.Locations.Rows);
    const Json& boxes = Array(types[t], "boxes", at);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      const std::string boxAt = at + ".boxes[" + std::to_string(b) + "]";
      // Calls AddBox itself instead of AddBoxes because the box's JSON is needed again for its
      // "bullet" member.
      auto& box = AddBox<RealEstateCheckModel>(typeObject, boxes[b], boxAt);
      box.SetHasBullet(Bool(boxes[b], "bullet", boxAt, false));
      type.RealEstateChecks.Add(&box);
    }
  }
}

void TrackBuilder::BuildParks() {
  const std::string where = "parks";
  const Json& track = Member(_root, "parks", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& parks = object.AddComponent<LandscaperScoreModel>();
  // One score serves all streets, unlike the real-estate track with one for each size.
  parks.Score = &AddScore(object, track, where);
  const Json& streets = Array(track, "streets", where);
  for (std::size_t r = 0; r < streets.size(); ++r) {
    const std::string at = where + ".streets[" + std::to_string(r) + "]";
    auto& street = Child(object, streets[r], at).AddComponent<LandscaperModel>();
    // Slots are plain values and not objects, so they need no names and take none from the shared
    // set.
    std::vector<CheckableValue> slots;
    const Json& list = Array(streets[r], "slots", at);
    for (std::size_t s = 0; s < list.size(); ++s) {
      const std::string slotAt = at + ".slots[" + std::to_string(s) + "]";
      // The two flags between the value and the lock start as false; only the value and the lock
      // come from the layout.
      slots.push_back(CheckableValue{Int(Member(list[s], "value", slotAt), slotAt + ".value"), false, false,
                                     Bool(list[s], "locked", slotAt, false)});
    }
    street.Configure(slots);
    parks.Rows.Add(&street);
  }
}

// Taking the bonuses as a parameter means BuildTricks has to run first; swapping the two calls in
// Build would not compile.
void TrackBuilder::BuildPools(TricksBonusesModel& tricks) {
  const std::string where = "pools";
  const Json& track = Member(_root, "pools", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& pools = object.AddComponent<PoolScoreModel>();
  pools.Score = &AddScore(object, track, where);
  pools.Rows.CopyFrom(_context.Locations.Rows);
  pools.TricksBonuses = &tricks;
  // The boxes become children of the track's object, and the pool model gets pointers to them in
  // PoolChecks.
  AddBoxes<CheckableModel>(object, track, where, pools.PoolChecks);
  _context.Player.Pool = &pools;
}

// Builds two separate sets of boxes, each below an object of its own: the temps go to the agency's
// Checks, the score boxes to a second model that the agency then points to.
void TrackBuilder::BuildTempAgency() {
  const std::string where = "tempAgency";
  const Json& track = Member(_root, "tempAgency", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& agency = object.AddComponent<TempAgencyModel>();
  agency.Score = &AddScore(object, track, where);

  const Json& temps = Member(track, "temps", where);
  engine::Object& tempsObject = Child(object, temps, where + ".temps");
  AddBoxes<CheckableModel>(tempsObject, temps, where + ".temps", agency.Checks);

  const Json& scoreBoxes = Member(track, "scoreBoxes", where);
  engine::Object& scoresObject = Child(object, scoreBoxes, where + ".scoreBoxes");
  auto& scoreChecks = scoresObject.AddComponent<TempAgencyScoreChecksModel>();
  AddBoxes<CheckableModel>(scoresObject, scoreBoxes, where + ".scoreBoxes", scoreChecks.ScoreChecks);
  agency.ScoreChecks = &scoreChecks;

  // Cleared first, so only the layout's scores remain whatever the model starts with. The order is
  // kept: [7, 4, 1] puts 7 at index 0.
  agency.RankScores.clear();
  const Json& ranks = Array(track, "rankScores", where);
  for (std::size_t i = 0; i < ranks.size(); ++i)
    agency.RankScores.push_back(Int(ranks[i], where + ".rankScores[" + std::to_string(i) + "]"));
  // At least one rank score is required; the player gets its reference to the agency only after
  // this check.
  if (agency.RankScores.empty()) Fail(where + ".rankScores", "is empty");
  _context.Player.TempAgency = &agency;
}

void TrackBuilder::BuildBis() {
  const std::string where = "bis";
  const Json& track = Member(_root, "bis", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& bis = object.AddComponent<BisScoreModel>();
  bis.Score = &AddScore(object, track, where);
  bis.Locations = &_context.Locations;
  // The bis model gathers the boxes below it when it is wired.
  CheckableModelArray boxes;
  // The local array only gives AddBoxes something to fill and is gone on return. The boxes
  // themselves stay as children of the track's object.
  AddBoxes<CheckableModel>(object, track, where, boxes);
}

void TrackBuilder::BuildRefusals() {
  const std::string where = "refusals";
  const Json& track = Member(_root, "refusals", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& refusals = object.AddComponent<RefusalModel>();
  refusals.Score = &AddScore(object, track, where);
  // The player's reference is set once the boxes are in, so it points to a filled track.
  AddBoxes<CheckableModel>(object, track, where, refusals.RefusalChecks);
  _context.Player.Refusal = &refusals;
}

void TrackBuilder::BuildRoundaboutScore() {
  const std::string where = "roundabouts";
  const Json& track = Member(_root, "roundabouts", "");
  // The roundabout model exists already and comes with the context, so only an object for its
  // score is made. Its name is in "scoreObject" and not in "object", which is why Child cannot be
  // used.
  engine::Object& object = Named(_context.PlayerObject, Text(track, "scoreObject", where), where);
  _context.Roundabout.Score = &AddScore(object, track, where);
}

void TrackBuilder::BuildEggHunt() {
  const std::string where = "eggHunt";
  const Json& track = Member(_root, "eggHunt", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& eggs = object.AddComponent<EasterEggHuntScoreModel>();
  eggs.Score = &AddScore(object, track, where);
  // The model gets the configuration itself, so this track has no map switch. The bunkers do the
  // same.
  eggs.Configuration = &_context.Configuration;
  eggs.Locations = &_context.Locations;
  // Drops whatever bands the model starts with; the check below would otherwise compare the first
  // new band with an old one.
  eggs.Bands.clear();
  const Json& bands = Array(track, "bands", where);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const std::string at = where + ".bands[" + std::to_string(i) + "]";
    EasterEggHuntScoreModel::Band band{Int(Member(bands[i], "min", at), at + ".min", 0),
                                       Int(Member(bands[i], "points", at), at + ".points")};
    // Each minimum must be above the one before: 0, 5, 10 passes, while 0, 5, 5 fails at
    // bands[2].min. The first band has nothing to compare with and may start above 0.
    if (!eggs.Bands.empty() && band.Min <= eggs.Bands.back().Min) Fail(at + ".min", "does not rise");
    eggs.Bands.push_back(band);
  }
}

void TrackBuilder::BuildBunkers() {
  const std::string where = "bunkers";
  const Json& track = Member(_root, "bunkers", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& bunkers = object.AddComponent<BunkerScoreModel>();
  bunkers.Score = &AddScore(object, track, where);
  bunkers.Configuration = &_context.Configuration;
  // Box values and locks come from the layout as on the other box tracks; nothing here depends on
  // the selected map.
  AddBoxes<CheckableModel>(object, track, where, bunkers.BunkerChecks);
}

// Makes no score, so the total has nothing to list for this track. Each bullet is a child object
// that starts unavailable unless the layout says otherwise.
void TrackBuilder::BuildBullets() {
  const std::string where = "bullets";
  const Json& track = Member(_root, "bullets", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  object.AddComponent<BulletsModel>();
  const Json& bullets = Array(track, "bullets", where);
  for (std::size_t i = 0; i < bullets.size(); ++i) {
    const std::string at = where + ".bullets[" + std::to_string(i) + "]";
    auto& bullet = Child(object, bullets[i], at).AddComponent<BulletModel>();
    bullet.SetIsAvailable(Bool(bullets[i], "available", at, false));
  }
}

void TrackBuilder::BuildZombies() {
  const std::string where = "zombies";
  const Json& track = Member(_root, "zombies", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  // The JSON only names the track's object. The paths come from the sheet's layout, so complaints
  // about them point to sheet.json, and their object names must still differ from all others.
  for (const SheetLayout::ZombiePath& path : _context.Layout.ZombiePaths) {
    auto& progress =
        Named(object, path.ObjectName, "sheet.json zombiePaths").AddComponent<ZombieProgressModel>();
    for (const SheetLayout::HouseRef& ref : path.Houses) {
      // The cast turns a negative row into a huge index, which Street's range check then refuses.
      LocationModel* house =
          Street(static_cast<std::size_t>(ref.Row), "sheet.json zombiePaths")->GetLocation(ref.Index);
      // Street checks the row only; a bad house index shows up as a null here and must not get
      // into the path.
      if (!house) Fail("sheet.json zombiePaths", "names a house the sheet lacks");
      // Houses are added in the order in which the layout lists them.
      progress.Locations.Add(house);
    }
  }
}

void TrackBuilder::BuildIceCream() {
  BuildStreetTracks<IceCreamRowScoreModel>(
      "iceCream",
      [&](IceCreamRowScoreModel& row, engine::Object& rowObject, const Json& street, const std::string& at) {
        // The cone sits below its street's row object and not beside it, but its name comes from
        // the same shared set. It has no score of its own.
        row.CreamConeBonus = &Named(rowObject, Text(street, "creamCone", at), at + ".creamCone")
                                  .AddComponent<CreamConeBonusModel>();
      });
}

// Makes no score: the bonuses reach the pool track through the returned reference, and the player
// keeps a pointer to the same model.
TricksBonusesModel& TrackBuilder::BuildTricks() {
  const std::string where = "tricks";
  const Json& track = Member(_root, "tricks", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& tricks = object.AddComponent<TricksBonusesModel>();
  tricks.Locations = &_context.Locations;
  const MapType map = Map(track, where);
  // Reads one of a bonus's two options. The member itself must be an object, but counts left out
  // are 0: {"pools": 2} gives 2 pools, 0 landscape and 0 bis.
  auto option = [&](const Json& bonus, const std::string& key, const std::string& at) {
    const Json& o = Member(bonus, key, at);
    const std::string oAt = at + "." + key;
    if (!o.is_object()) Fail(oAt, "is not an object");
    return TricksBonusDescription{IntOr(o, "pools", oAt, 0), IntOr(o, "landscape", oAt, 0),
                                  IntOr(o, "bis", oAt, 0)};
  };
  const Json& bonuses = Array(track, "bonuses", where);
  for (std::size_t i = 0; i < bonuses.size(); ++i) {
    const std::string at = where + ".bonuses[" + std::to_string(i) + "]";
    engine::Object& bonusObject = Child(object, bonuses[i], at);
    auto& bonus = bonusObject.AddComponent<TricksBonusModel>();
    bonus.FirstBonus = option(bonuses[i], "first", at);
    bonus.SecondBonus = option(bonuses[i], "second", at);
    if (const Json* sprites = Optional(bonuses[i], "sprites")) {
      // The size comes from OptionSprites while the message spells out "four", so a change to the
      // array needs a change to both texts. Without "sprites" the model keeps the pictures it has.
      if (!sprites->is_array() || sprites->size() != bonus.OptionSprites.size())
        Fail(at + ".sprites", "is not a list of four pictures");
      for (std::size_t s = 0; s < bonus.OptionSprites.size(); ++s) {
        if (!(*sprites)[s].is_string()) Fail(at + ".sprites", "is not a list of four pictures");
        bonus.OptionSprites[s] = (*sprites)[s].get<std::string>();
      }
    }
    // The switch is aimed at the bonus model itself, as there is no score to switch.
    SwitchOnMap(bonusObject, bonus, map);
  }
  _context.Player.TricksBonuses = &tricks;
  return tricks;
}

void TrackBuilder::BuildTreats() {
  const std::string where = "treats";
  const Json& track = Member(_root, "treats", "");
  engine::Object& object = Child(_context.PlayerObject, track, where);
  auto& treats = object.AddComponent<TreatsBonusesModel>();
  auto& score = AddScore(object, track, where);
  treats.Score = &score;
  const Json& scores = Array(track, "scores", where);
  // The exact count keeps the loop below within AvailableScores, which it fills by index. The word
  // "three" in the message has to follow EntryCount.
  if (scores.size() != TreatsBonusesModel::EntryCount) Fail(where + ".scores", "does not hold three scores");
  for (std::size_t i = 0; i < scores.size(); ++i)
    treats.AvailableScores[i] = Int(scores[i], where + ".scores[" + std::to_string(i) + "]");
  // One switch for the whole track, aimed at its only score.
  SwitchOnMap(object, score, Map(track, where));
}

void TrackBuilder::BuildGarlands() {
  // A garland row needs nothing beyond its score and street, so the callback is empty.
  BuildStreetTracks<GarlandRowModel>(
      "garlands", [](GarlandRowModel&, engine::Object&, const Json&, const std::string&) {});
}

// Fills the sum from the names listed in the layout and makes sure the list and the gathered
// scores match exactly: no unknown name, no name twice and none left out. The total is not in
// _scores itself, so it cannot be listed as one of its own parts.
void TrackBuilder::BuildTotal() {
  const std::string where = "total";
  const Json& track = Member(_root, "total", "");
  auto& total = Child(_context.PlayerObject, track, where).AddComponent<SumScoreModel>();
  std::set<std::string> listed;
  const Json& scores = Array(track, "scores", where);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const std::string at = where + ".scores[" + std::to_string(i) + "]";
    const std::string name = Text(scores[i], "score", at);
    // The name looked up is the name of the object that carries the score.
    const auto it = _scores.find(name);
    if (it == _scores.end()) Fail(at + ".score", "names no score (\"" + name + "\")");
    if (!listed.insert(name).second) Fail(at + ".score", "lists \"" + name + "\" twice");
    // The multiplier is stored on the score model, not in the sum; an entry without one gets 1.
    it->second->Multiplier = IntOr(scores[i], "multiplier", at, 1);
    total.Scores.Add(it->second);
  }
  // Every track adds up to the player's total: a score left out would be a score the board never counts.
  for (const auto& [name, score] : _scores)
    if (!listed.count(name)) Fail(where + ".scores", "leaves out the score \"" + name + "\"");
}

}  // namespace

// The models keep pointers to the configuration and the locations, not to the context. The context
// may go once this returns, but those two must live as long as the tracks.
void BuildScoringTracks(ScoringBuildContext& context) {
  TrackBuilder(context).Build();
}

}  // namespace brelvin
