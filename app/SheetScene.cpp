/*
 * Builds the score sheet's object tree from scene.json and ties its views to the game models.
 * BuildSheetScene reads the layout, creates the localization and the models, registers the
 * prefabs, runs Builder, then adds the score views, the turn's hooks and the app shell. Builder's
 * steps share one SheetScene: later steps read what earlier ones stored there, so their order
 * matters. Layout faults are reported through LayoutReader with the path of the entry at fault.
 * Click and event handlers hold engine::Ref handles and check them when they run, because they
 * outlive the build.
 */
#include "app/SheetScene.h"

#include "app/ActionBarPacking.h"
#include "app/AppShell.h"
#include "app/GameScene.h"
#include "app/MapZoomController.h"
#include "app/SceneNodeBuilder.h"
#include "app/ScoreViewsWiring.h"
#include "app/ScreenLayoutController.h"
#include "app/SheetSaver.h"
#include "core/animation/AwaitableAnimator.h"
#include "core/animation/FloatPropertyAnimator.h"
#include "core/animation/OnExitBehaviour.h"
#include "core/animation/TaskUtil.h"
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/HelpController.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/MenuController.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerUpGlobalHandler.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/layout/FitScaleToParent.h"
#include "core/layout/SafeArea.h"
#include "core/localization/LocalizationManager.h"
#include "core/models/CheckableModel.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerSheetFactory.h"
#include "game/flow/ActionBarController.h"
#include "game/flow/GameStateController.h"
#include "game/flow/RailPrefabs.h"
#include "game/flow/TopButtonController.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/flow/TurnCardPrefabs.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/BisBoardController.h"
#include "game/scoring/BisScoreModel.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/CityTitleController.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/PoolBoardController.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/scoring/RealEstateBoardController.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/sheet/BoardsConfigurationController.h"
#include "game/sheet/ExtensionSelectorController.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/HousingEstatePartController.h"
#include "game/sheet/LandscaperConfigurationController.h"
#include "game/sheet/LocationConfigurationController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapController.h"
#include "game/sheet/MapType.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetViewPrefabs.h"
#include "game/sheet/ToggleMapConfigurationController.h"
#include "game/sheet/ZombieConfigurationController.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;

// Gives null both when nothing lies at `path` and when the object there has no T, so a caller that
// needs the component reports the two cases with one message.
template <typename T>
T* Component(engine::Object& root, const std::string& path) {
  engine::Object* o = root.Find(path);
  return o ? o->GetComponent<T>() : nullptr;
}

// Holds the scene, the parsed layout and the result by reference, so all three must outlive it.
// `_safe` and `_overlay` carry objects from one step to the next: they are null until BuildCanvas
// and BuildBars set them, and the steps that use them do not check.
class Builder {
 public:
  // `_nodes` is built from `_r`, which works because `_r` is declared before it: members are
  // initialised in declaration order, whatever the order written here. `out.Localization` is read
  // at once, so the caller has to set it before making a Builder.
  Builder(engine::Scene& scene, const std::filesystem::path& file, const Json& layout, SheetScene& out)
      : _scene(scene),
        _layout(layout),
        _out(out),
        _r(file.string()),
        _nodes(_r, _r.Member(layout, "palette", ""), out.Localization) {}

  // The order is a chain of needs: the map hangs in the canvas's safe area, the streets and boards
  // in the map, the boards look up the animations, and the flow takes the boards, the bar, the
  // menu and the popup. The zoom comes last since it reads the flow's boards and the menu button.
  // The same order stacks the map's layers: streets, parks, boards, zombies.
  void Build() {
    BuildCanvas();
    BuildMap();
    BuildStreets();
    BuildAnimations();
    BuildParks();
    BuildBoards();
    BuildBars();
    BuildZombies();
    BuildFlow();
    BuildZoom();
  }

 private:
  const Json& Member(const Json& o, const std::string& key, const std::string& where) const {
    return _r.Member(o, key, where);
  }

  // Makes the root canvas and two stretched children. The paper comes first and the safe area
  // after it, so the sheet's elements lie in front of the paper and take a press before it does.
  void BuildCanvas() {
    engine::Object& canvas = _scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    _out.Canvas = &canvas;
    auto& screen = canvas.AddComponent<ScreenLayoutController>();
    _out.Screen = &screen;
    // Read now because later steps use the data while they build, such as BuildActionBar with the
    // button size and the spacing. BarButtonTop, ActionButtons and CardAspect keep their defaults
    // here; BuildActionBar and BuildCards fill them in.
    ReadScreen(screen.Data);

    // The selection framework's release of a press anywhere.
    canvas.AddComponent<PointerUpGlobalHandler>();

    engine::Object& paper = canvas.AddChild("Paper");
    paper.Rect().StretchToParent();
    // A press on the paper around the sheet is a press on the background (it ends a selection).
    _out.Background = &paper.AddComponent<PointerHandler>();
    paper.AddComponent<engine::Image>().SetColor(
        _nodes.Color(Member(Member(_layout, "map", ""), "backgroundColor", "map"), "map.backgroundColor"));

    engine::Object& safe = canvas.AddChild("SafeArea");
    safe.Rect().StretchToParent();
    safe.AddComponent<SafeArea>();
    screen.SafeArea = &safe;
    // The map area, the bars, the cards, the panels and the popup are hung on this object, whose
    // size in units is what ScreenLayoutController shares out.
    _safe = &safe;
  }

  // Fills the layout controller's numbers from the "screen" section, except MapSize, which comes
  // from "map.size". BuildMap places the map with that same entry, and the controller computes the
  // map's scale from it, so the two have to stay one value.
  void ReadScreen(ScreenLayoutData& d) {
    const std::string where = "screen";
    const Json& s = Member(_layout, "screen", "");
    d.ReferenceLandscape = _nodes.Point(s, "referenceLandscape", where);
    d.ReferencePortrait = _nodes.Point(s, "referencePortrait", where);
    d.Margin = _nodes.Number(s, "margin", where);
    d.Spacing = _nodes.Number(s, "spacing", where);
    d.TopBarHeight = _nodes.Number(s, "topBarHeight", where);
    d.ButtonSize = _nodes.Point(s, "buttonSize", where);
    d.ScoreBoardSize = _nodes.Number(s, "scoreBoardSize", where);
    const Json& landscape = Member(s, "landscape", where);
    d.SideWidth = _nodes.Number(landscape, "sideWidth", where + ".landscape");
    const Json& portrait = Member(s, "portrait", where);
    d.PortraitInstructionHeight = _nodes.Number(portrait, "instructionHeight", where + ".portrait");
    d.PortraitCardsHeight = _nodes.Number(portrait, "cardsHeight", where + ".portrait");
    d.MapSize = _nodes.Point(Member(_layout, "map", ""), "size", "map");
  }

  // The map keeps its design size inside MapArea; ScreenLayoutController::PlaceMap sizes the area
  // and scales the map into it. For a map of 1400 by 700 in an area of 700 by 400, the scale is
  // the smaller of 0.5 and 0.57, so the map is drawn 700 by 350. Children placed on the map can
  // therefore use design units on any screen.
  void BuildMap() {
    const std::string where = "map";
    const Json& m = Member(_layout, "map", "");
    engine::Object& area = _safe->AddChild("MapArea");
    _out.Screen->MapArea = &area;
    engine::Object& map = area.AddChild(_r.Text(m, "object", where));
    _out.Map = &map;
    _out.Screen->Map = &map;
    SceneNodeBuilder::Place(map, {0, 0}, _nodes.Point(m, "size", where));

    engine::Object& background = map.AddChild(_r.Text(m, "background", where));
    background.Rect().StretchToParent();
    auto& image = background.AddComponent<engine::Image>();
    // The picture takes no press, so one on the bare map can reach the paper's handler behind it.
    image.SetRaycastTarget(false);
    auto& mapView = map.AddComponent<MapController>();
    mapView.Background = &image;
    // The model goes in after the view's own fields, here and in the other views below, so that
    // whatever the view shows from the model has its objects ready.
    mapView.SetModel(_out.Configuration);

    BuildCityTitle(map, Member(m, "cityTitle", where), where + ".cityTitle");
    // The layout's own children follow the background and the title as later siblings, so they are
    // drawn over both.
    _nodes.BuildChildren(map, m, where);
  }

  // Makes the built title node an input field. Its children Text and Placeholder are both
  // required. The checks rely on `_r.Fail` not returning: `title` is dereferenced right after its
  // own check, and the same holds for the other Fail calls in this class.
  void BuildCityTitle(engine::Object& map, const Json& node, const std::string& where) {
    engine::Object* title = _nodes.Build(map, node, where);
    if (!title) _r.Fail(where, "is not built");
    auto& field = title->AddComponent<engine::InputField>();
    auto text = [&](const char* name) {
      auto* t = Component<engine::Text>(*title, name);
      if (!t) _r.Fail(where, std::string("has no text ") + name + ", which the title field needs");
      return t;
    };
    field.SetTextComponent(text("Text"));
    field.SetPlaceholder(text("Placeholder"));
    auto& view = title->AddComponent<CityTitleController>();
    view.InputField = &field;
    view.FieldTransform = &title->Rect();
    view.SetModel(_out.Configuration);
  }

  // Builds one row per street, with the houses, the estate parts and the fences in three
  // containers, so that a whole kind is drawn before the next. The containers all stretch over the
  // map, so a position means the same place in each of them.
  void BuildStreets() {
    const Json& streets = _r.Array(_layout, "streets", "");
    const Json& house = Member(_layout, "house", "");
    const Json& fence = Member(_layout, "fence", "");
    const Json& part = Member(_layout, "estatePart", "");
    const auto& rows = _out.Player->Locations->Rows;
    // Layout entries and model rows are matched by index alone. With more entries than rows the
    // loop would read past the model, and with fewer a street would have no views.
    if (streets.size() != rows.Count())
      _r.Fail("streets", "lists " + std::to_string(streets.size()) + " streets where the sheet has " +
                             std::to_string(rows.Count()));
    engine::Object& container = _out.Map->AddChild("Streets");
    container.Rect().StretchToParent();
    for (std::size_t r = 0; r < streets.size(); ++r) {
      LocationRowModel* street = rows[r];
      const std::string where = "streets[" + std::to_string(r) + "]";
      const engine::Vec2 origin = _nodes.Point(streets[r], "position", where);
      const float pitch = _nodes.Number(streets[r], "pitch", where);
      engine::Object& row = container.AddChild(street->GetObject().Name());
      row.Rect().StretchToParent();
      engine::Object& houses = row.AddChild("Houses");
      houses.Rect().StretchToParent();
      engine::Object& parts = row.AddChild("Estates");
      parts.Rect().StretchToParent();
      // Fences after the houses, so a fence's slot is drawn over (and pressed before) its neighbours' edges.
      engine::Object& fences = row.AddChild("Fences");
      fences.Rect().StretchToParent();

      std::vector<LocationController*> views;
      const std::size_t count = street->Locations.Count();
      for (std::size_t i = 0; i < count; ++i) {
        LocationModel* model = street->Locations[i];
        // House i stands i pitches along from the street's position: with x 100 and a pitch of 60,
        // houses 0, 1 and 2 stand at 100, 160 and 220. The estate part and the fence start from
        // this same point and add their own offset.
        const engine::Vec2 at = origin + engine::Vec2{pitch * static_cast<float>(i), 0};
        views.push_back(&BuildHouse(houses, *model, house, at));
        BuildEstatePart(parts, *model, part, at);
        // The last house's fence is the street's end, which no one builds.
        // The house view knows its fence: the turn flow's sweeps and the surveyor reach it through the view.
        if (i + 1 < count) views.back()->Fence = &BuildFence(fences, *model, fence, at);
      }
      auto& rowView = row.AddComponent<LocationRowController>();
      rowView.SetModel(street);
      // Comes after the loop because it needs the row's model and the finished views. BuildHouse
      // and BuildFence give their LocationController and FenceController no model, unlike
      // BuildEstatePart, which sets its own.
      rowView.WireViews();
      // Rows are added in street order, so Houses[r][i] is the view of house i in street r.
      _out.Houses.push_back(std::move(views));
    }
  }

  // Builds one house cell and returns its view, to which the caller adds the fence. The cell's
  // image takes the press; the layout's children supply the marks, which the controllers reach by
  // fixed paths. Renaming an element in scene.json therefore means changing its path here too.
  LocationController& BuildHouse(engine::Object& parent, LocationModel& model, const Json& node,
                                 engine::Vec2 at) {
    const std::string where = "house";
    engine::Object& root = parent.AddChild(model.GetObject().Name());
    SceneNodeBuilder::Place(root, at, _nodes.Point(node, "size", where));
    auto& cell = root.AddComponent<engine::Image>();
    cell.SetSprite(_r.Text(node, "sprite", where));
    cell.SetRaycastTarget(true);
    // Numbers about this house that the layout's children may refer to by name. Flags turn into 1
    // or 0 and counts pass through; an unknown name gives nullopt, which differs from a fact that
    // is 0. A new fact has to be added here before scene.json can use it.
    auto facts = [&model](std::string_view fact) -> std::optional<int> {
      if (fact == "HasPool") return model.HasPool() ? 1 : 0;
      if (fact == "HasBunker") return model.HasBunker() ? 1 : 0;
      if (fact == "HasTrickOrTreat") return model.HasTrickOrTreat() ? 1 : 0;
      if (fact == "TotalEggCount") return model.TotalEggCount();
      if (fact == "IceCreamScoopCount") return model.IceCreamScoopCount();
      return std::nullopt;
    };
    // Has to run before the lookups below, which search the children it makes.
    _nodes.BuildChildren(root, node, where, facts);

    auto& selectable = root.AddComponent<SelectableItem>();
    auto& view = root.AddComponent<LocationController>();
    auto& configuration = root.AddComponent<LocationConfigurationController>();
    auto& house = root.AddComponent<HouseController>();
    house.Location = &view;
    house.Selectable = &selectable;

    // Stops the build on a missing element instead of leaving a null in the view, which makes each
    // path looked up below a required part of the layout.
    auto object = [&](const char* path) -> engine::Object* {
      engine::Object* o = root.Find(path);
      if (!o) _r.Fail(where, std::string("has no element ") + path + ", which the house view needs");
      return o;
    };
    view.LocationConfiguration = &configuration;
    view.House = &house;
    view.ForbiddenImage = object("ForbiddenImage");
    view.Overlay = object("Overlay");
    view.Roundabout = object("Roundabout");
    view.ValidPool = object("ValidPool");
    view.InvalidPool = object("InvalidPool");
    view.Num = object("Num");
    view.NumCanvasGroup = object("Num")->GetComponent<engine::CanvasGroup>();
    view.StreetNumberText = object("Num/StreetNumberText")->GetComponent<engine::Text>();
    view.Bis = object("Bis");
    view.BisPenaltyFreeImage = object("BisPenaltyFreeImage");
    view.BunkerCapacity = object("Marks/BunkerCapacity/BunkerText")->GetComponent<engine::Text>();
    view.Barricade = object("Marks/Barricade/BarricadeImage");
    view.InfestedImage = object("Marks/Infested/InfestedImage");
    view.GardlandImage = object("Marks/Garland/GardlandImage");
    view.IceCreamCollectedImage = object("Marks/IceCreams/IceCreamCollectedImage");
    view.IceCreamMissedImage = object("Marks/IceCreams/IceCreamMissedImage");
    view.TrickStroke = object("Marks/TricksOrTreats/TrickStroke");
    view.TreatStroke = object("Marks/TricksOrTreats/TreatStroke");
    view.CollectedEggsIcon = object("Marks/Eggs/CollectedEggsIcon");
    view.CollectedEggsCountText = object("Marks/Eggs/CollectedEggsCountText")->GetComponent<engine::Text>();
    // `object` proves only that an element exists; the component taken from it can still be null.
    // The four component lookups above are therefore checked together here.
    if (!view.NumCanvasGroup || !view.StreetNumberText || !view.BunkerCapacity ||
        !view.CollectedEggsCountText)
      _r.Fail(where, "lacks the number's opacity group or one of its texts");

    // These are the groups around the marks, whereas the view above got the pictures or text
    // inside them: Marks/Barricade here, Marks/Barricade/BarricadeImage there. The configuration
    // and the house's own state can so switch different objects without undoing each other.
    configuration.BunkerCapacity = object("Marks/BunkerCapacity");
    configuration.Barricade = object("Marks/Barricade");
    configuration.IceCreams = object("Marks/IceCreams");
    configuration.Garland = object("Marks/Garland");
    configuration.TricksOrTreats = object("Marks/TricksOrTreats");
    configuration.Infested = object("Marks/Infested");
    configuration.Eggs = object("Marks/Eggs");
    configuration.SetModel(_out.Configuration);
    return view;
  }

  // Builds the slot between a house and the next one. It bears the name of the house whose index
  // it shares, and that name is all this method takes from the model.
  FenceController& BuildFence(engine::Object& parent, LocationModel& house, const Json& node,
                              engine::Vec2 at) {
    const std::string where = "fence";
    engine::Object& root = parent.AddChild(house.GetObject().Name());
    SceneNodeBuilder::Place(root, at + _nodes.Point(node, "offset", where),
                            _nodes.Point(node, "size", where));
    auto& hit = root.AddComponent<engine::Image>();
    // Fully transparent yet a raycast target: the image is there to give the slot a press area of
    // its whole size, whether or not a fence is drawn. Estate parts, score boxes and map list
    // items use the same device.
    hit.SetColor({1, 1, 1, 0});
    hit.SetRaycastTarget(true);
    _nodes.BuildChildren(root, node, where);
    auto& view = root.AddComponent<FenceController>();
    view.Selectable = &root.AddComponent<SelectableItem>();
    view.FenceRootView = &root;
    view.FenceCanvasGroup = &root.AddComponent<engine::CanvasGroup>();
    view.FenceImage = root.Find("FenceImage");
    // Find gives null for an element the layout leaves out. Only FenceImage is checked, so Overlay
    // and ForbiddenImage are optional here.
    view.Overlay = root.Find("Overlay");
    view.ForbiddenImage = root.Find("ForbiddenImage");
    if (!view.FenceImage) _r.Fail(where, "has no element FenceImage, which the fence view needs");
    return view;
  }

  // Built much like a fence, with two differences: the last house of a street gets one as well,
  // and the view receives its model here, from the house's HousingEstatePart. Nothing is returned,
  // since the row keeps no pointer to it.
  void BuildEstatePart(engine::Object& parent, LocationModel& house, const Json& node, engine::Vec2 at) {
    const std::string where = "estatePart";
    engine::Object& root = parent.AddChild(house.GetObject().Name());
    SceneNodeBuilder::Place(root, at + _nodes.Point(node, "offset", where),
                            _nodes.Point(node, "size", where));
    auto& hit = root.AddComponent<engine::Image>();
    hit.SetColor({1, 1, 1, 0});
    hit.SetRaycastTarget(true);
    _nodes.BuildChildren(root, node, where);
    auto& view = root.AddComponent<HousingEstatePartController>();
    view.Selectable = &root.AddComponent<SelectableItem>();
    view.PartCanvasGroup = &root.AddComponent<engine::CanvasGroup>();
    view.PartImage = root.Find("PartImage");
    view.Overlay = root.Find("Overlay");
    if (!view.PartImage) _r.Fail(where, "has no element PartImage, which the estate view needs");
    view.SetModel(house.HousingEstatePart());
  }

  // --- animation states, by name, from the layout file
  void BuildAnimations() {
    // Turns each entry of "animations" into a controller stored under the entry's key, where
    // Animate looks it up. This has to happen before BuildBoards, which names these keys.
    const std::string where = "animations";
    const Json& all = Member(_layout, "animations", "");
    if (!all.is_object()) _r.Fail(where, "is not an object");
    for (auto it = all.begin(); it != all.end(); ++it) {
      const std::string at = where + "." + it.key();
      auto controller = std::make_shared<engine::AnimatorController>();
      const Json& states = _r.Array(it.value(), "states", at);
      for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string stateAt = at + ".states[" + std::to_string(i) + "]";
        // The reference is used within this pass alone, so it does not matter whether the next
        // AddState moves the states.
        engine::AnimatorState& state = controller->AddState(_r.Text(states[i], "name", stateAt));
        // An entry with nothing but a name becomes a state of length 0 that does not loop, has no
        // exit behaviour and no tracks.
        state.length = _nodes.NumberOr(states[i], "length", stateAt, 0);
        state.loop = _r.Bool(states[i], "loop", stateAt, false);
        if (_r.Bool(states[i], "reportsEnd", stateAt, false))
          state.exitBehaviours.push_back(std::make_shared<OnExitBehaviour>());
        if (const Json* tracks = _r.Optional(states[i], "tracks")) {
          // Called for its check alone, with the result dropped: a "tracks" value that is not an
          // array is caught before the loop indexes it.
          _r.Array(*tracks, stateAt + ".tracks");
          for (std::size_t t = 0; t < tracks->size(); ++t) {
            const std::string trackAt = stateAt + ".tracks[" + std::to_string(t) + "]";
            const Json& track = (*tracks)[t];
            engine::AnimationTrack out;
            // The path may be left out, and then keeps the track's default; component and property
            // are read in every case.
            if (_r.Optional(track, "path")) out.path = _r.Text(track, "path", trackAt);
            out.component = _r.Text(track, "component", trackAt);
            out.property = _r.Text(track, "property", trackAt);
            std::vector<engine::Keyframe> keys;
            const Json& list = _r.Array(track, "keys", trackAt);
            for (std::size_t k = 0; k < list.size(); ++k) {
              // A key is written as a pair of numbers: [0.5, 1] becomes the keyframe {0.5, 1, 0,
              // 0}. The last two fields are 0 for every key, so the layout file cannot set them.
              const engine::Vec2 key = _r.Point(list[k], trackAt + ".keys[" + std::to_string(k) + "]");
              keys.push_back({key.x, key.y, 0, 0});
            }
            out.curve = engine::AnimationCurve(std::move(keys));
            state.tracks.push_back(std::move(out));
          }
        }
      }
      // Set after the loop, once the states it may name have been added.
      controller->SetDefaultState(_r.Text(it.value(), "default", at));
      // Shared and held as const: boards that name the same animation run on one controller, so
      // nothing about it may be changed for a single board.
      _animations[it.key()] = std::move(controller);
    }
  }

  // Puts the named controller on `object`, along with the AwaitableAnimator. An unknown name stops
  // the build, with `where` telling which entry asked for it. BuildZoom later picks out boards by
  // the Animator added here, so giving a board an animation also affects that list.
  void Animate(engine::Object& object, const std::string& name, const std::string& where) {
    const auto it = _animations.find(name);
    if (it == _animations.end())
      _r.Fail(where, "names the animation \"" + name + "\", which animations lacks");
    object.AddComponent<engine::Animator>().SetController(it->second);
    object.AddComponent<AwaitableAnimator>();
  }

  // --- the park tracks, one per street, placed where the selected map prints them
  void BuildParks() {
    // Builds a row of trees and a title for each LandscaperModel of the player. The tracks start
    // at the map's origin; a LandscaperConfigurationController receives each track's rect and
    // index and has the placing to do.
    const std::string where = "parks";
    const Json& node = Member(_layout, "parks", "");
    const float step = _nodes.Number(node, "slotStep", where);
    const Json& slot = Member(node, "slot", where);
    const engine::Vec2 slotSize = _nodes.Point(slot, "size", where + ".slot");
    const std::string sprite = _r.Text(slot, "sprite", where + ".slot");
    const Json& title = Member(node, "title", where);
    const engine::Vec2 titleOffset = _nodes.Point(node, "titleOffset", where);
    // The position in this list becomes the controller's Index below, so the order of the models
    // in the sheet decides which track gets which place. Hidden models are included, which keeps
    // an index from shifting with what is shown.
    const auto landscapers = _out.Player->GetObject().GetComponentsInChildren<LandscaperModel>(true);
    engine::Object& parks = _out.Map->AddChild("Parks");
    parks.Rect().StretchToParent();
    for (std::size_t i = 0; i < landscapers.size(); ++i) {
      LandscaperModel& model = *landscapers[i];
      const std::size_t slots = model.Values().Count();
      engine::Object& track = parks.AddChild(model.GetObject().Name());
      SceneNodeBuilder::Place(track, {0, 0}, {step * static_cast<float>(slots), slotSize.y});
      for (std::size_t k = 0; k < slots; ++k) {
        engine::Object& tree = track.AddChild("Park " + std::to_string(k + 1));
        // Centres the row on the track: 4 slots with a step of 20 stand at -30, -10, 10 and 30,
        // within a track 80 wide. A single slot stands at 0.
        const float x = (static_cast<float>(k) - (static_cast<float>(slots) - 1) * 0.5f) * step;
        SceneNodeBuilder::Place(tree, {x, 0}, slotSize);
        auto& image = tree.AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        image.SetSprite(sprite);
      }
      engine::Object& label = track.AddChild("Title");
      // The title is a child of the track, so its offset counts from the track and it moves along
      // when the track is placed.
      SceneNodeBuilder::Place(label, titleOffset, _nodes.Point(title, "size", where + ".title"));
      _nodes.AddText(label, Member(title, "text", where + ".title"), where + ".title.text");
      auto& placement = track.AddComponent<LandscaperConfigurationController>();
      placement.Position = &track.Rect();
      placement.Index = static_cast<std::int32_t>(i);
      placement.SetModel(_out.Configuration);
    }
  }

  // --- the score boards
  engine::Object& Track(const std::string& path, const std::string& where) {
    // Searches the player's model objects, not the views on the screen: the layout names the
    // sheet's tracks by path, and a path with no object stops the build.
    engine::Object* o = _out.Player->GetObject().Find(path);
    if (!o) _r.Fail(where, "names the track \"" + path + "\", which the sheet does not have");
    return *o;
  }

  // Builds each board in turn: its node, title and boxes, then its animation and its view, and
  // last the switches that show or hide it by configuration or map. The boards share one
  // BoardsConfigurationController on the container.
  void BuildBoards() {
    const Json& boards = _r.Array(_layout, "boards", "");
    const Json& box = Member(_layout, "box", "");
    engine::Object& container = _out.Map->AddChild("Boards");
    container.Rect().StretchToParent();
    auto& configurationView = container.AddComponent<BoardsConfigurationController>();
    for (std::size_t i = 0; i < boards.size(); ++i) {
      const std::string where = "boards[" + std::to_string(i) + "]";
      const Json& node = boards[i];
      // The one fact a board's layout may use is Bullets, the number of BulletModels under the
      // track of that name, hidden ones included. Other names give nullopt.
      auto facts = [this](std::string_view fact) -> std::optional<int> {
        if (fact == "Bullets")
          return static_cast<int>(
              Track("Bullets", "boards").GetComponentsInChildren<BulletModel>(true).size());
        return std::nullopt;
      };
      // The last argument lists the entry's keys that are read in this loop or in AttachBoardView
      // rather than by the node builder. A new key handled here belongs in that list too.
      engine::Object* board =
          _nodes.Build(container, node, where, facts,
                       {"kind", "track", "title", "boxes", "animation", "configuration", "map"});
      // A board that yields no object is left out whole, with its boxes and switches, whereas
      // required nodes such as the title field stop the build.
      if (!board) continue;
      if (const Json* title = _r.Optional(node, "title")) {
        engine::Object& label = board->AddChild("Title");
        SceneNodeBuilder::Place(label, _nodes.Point(*title, "pos", where + ".title"),
                                _nodes.Point(*title, "size", where + ".title"));
        _nodes.AddText(label, Member(*title, "text", where + ".title"), where + ".title.text");
      }
      const Json& groups = _r.Array(node, "boxes", where);
      for (std::size_t g = 0; g < groups.size(); ++g)
        BuildBoxes(*board, groups[g], box, where + ".boxes[" + std::to_string(g) + "]");
      // The animator goes on before the board's view, so a view that looks for it on its own
      // object can find it.
      if (_r.Optional(node, "animation"))
        Animate(*board, _r.Text(node, "animation", where), where + ".animation");
      AttachBoardView(*board, node, where);

      if (_r.Optional(node, "configuration")) {
        const std::string name = _r.Text(node, "configuration", where);
        // The controller collects these two boards by name. BuildFlow later takes the flow's
        // DoomsdayBoard from this same controller, so that name serves two steps.
        if (name == "EggScore")
          configurationView.EggScore = board;
        else if (name == "DoomsdayScore")
          configurationView.DoomsdayScore = board;
        else
          _r.Fail(where + ".configuration", "is neither \"EggScore\" nor \"DoomsdayScore\"");
      }
      if (_r.Optional(node, "map")) {
        // On the container: a switch on the board itself would stop listening once it hid the board.
        auto& toggle = container.AddComponent<ToggleMapConfigurationController>();
        // Each board tied to a map adds a toggle of its own, so the container may carry several
        // components of this type, one per board.
        toggle.MapType = _r.Map(node, where);
        toggle.Objects.emplace_back(board);
        toggle.SetModel(_out.Configuration);
      }
    }
    // Waits for the end of the loop, when the boards named by a "configuration" key have been
    // handed over, wherever they stand in the list.
    configurationView.SetModel(_out.Configuration);
  }

  // Lays out one box for each CheckableModel among the direct children of the track, in the
  // track's order, and ties each box to its model.
  void BuildBoxes(engine::Object& board, const Json& group, const Json& box, const std::string& where) {
    engine::Object& track = Track(_r.Text(group, "from", where), where + ".from");
    const engine::Vec2 origin = _nodes.Point(group, "origin", where);
    const engine::Vec2 step = _nodes.Point(group, "step", where);
    // The shared box size is an argument, so it is read even when the group brings a size of its
    // own; "box" needs its "size" in either case.
    const engine::Vec2 size = _nodes.PointOr(group, "size", where, _nodes.Point(box, "size", "box"));
    if (const Json* label = _r.Optional(group, "label")) {
      engine::Object& text = board.AddChild(track.Name() + " Label");
      SceneNodeBuilder::Place(text, _nodes.Point(*label, "pos", where + ".label"),
                              _nodes.Point(*label, "size", where + ".label"));
      _nodes.AddText(text, Member(*label, "text", where + ".label"), where + ".label.text");
    }
    // Counts boxes, not children: a child without a CheckableModel takes no place and leaves no
    // gap. With origin {0, 0} and step {0, -20}, a track whose second of three children has no
    // model gets its two boxes at y 0 and -20.
    int k = 0;
    for (const auto& child : track.Children()) {
      CheckableModel* model = child->GetComponent<CheckableModel>();
      if (!model) continue;
      engine::Object& view = board.AddChild(child->Name());
      SceneNodeBuilder::Place(view, origin + step * static_cast<float>(k++), size);
      auto& hit = view.AddComponent<engine::Image>();
      hit.SetColor({1, 1, 1, 0});
      hit.SetRaycastTarget(true);
      _nodes.BuildChildren(view, box, "box");
      auto& controller = view.AddComponent<CheckableImageController>();
      auto image = [&](const char* name) -> engine::Image* {
        auto* found = Component<engine::Image>(view, name);
        if (!found) _r.Fail("box", std::string("has no picture ") + name + ", which the box view needs");
        return found;
      };
      // Both pictures are required, while Text below may be null, for boxes that show no text.
      controller.Background = image("Background");
      controller.CheckImage = image("CheckImage");
      controller.Text = Component<engine::Text>(view, "Text");
      // Both states get the background's own sprite, so switching between them leaves the box's
      // background as the layout drew it.
      controller.ImprovableSprite = controller.Background->GetSprite();
      controller.NotImprovableSprite = controller.Background->GetSprite();
      controller.SetModel(model);
    }
  }

  // Adds the view that fits the board's "kind". The four kinds with a score model fetch it from
  // the object at "track"; RealEstate gets its controller without a model here, and Plain gets no
  // view at all, just its boxes.
  void AttachBoardView(engine::Object& board, const Json& node, const std::string& where) {
    const std::string kind = _r.Text(node, "kind", where);
    // The argument carries nothing but the type: the lambda's T is deduced from it, so callers
    // pass a null pointer that is not read. The track is looked up when the lambda is called,
    // which is why RealEstate and Plain boards need no "track" entry.
    auto model = [&]<typename T>(T*) -> T* {
      T* found = Track(_r.Text(node, "track", where), where + ".track").template GetComponent<T>();
      if (!found) _r.Fail(where + ".track", "holds no model of the board's kind " + kind);
      return found;
    };
    if (kind == "Pool")
      board.AddComponent<PoolBoardController>().SetModel(model(static_cast<PoolScoreModel*>(nullptr)));
    else if (kind == "Bis")
      board.AddComponent<BisBoardController>().SetModel(model(static_cast<BisScoreModel*>(nullptr)));
    else if (kind == "Refusal")
      board.AddComponent<RefusalBoardController>().SetModel(model(static_cast<RefusalModel*>(nullptr)));
    else if (kind == "TempAgency")
      board.AddComponent<TempAgencyBoardController>().SetModel(model(static_cast<TempAgencyModel*>(nullptr)));
    else if (kind == "RealEstate")
      board.AddComponent<RealEstateBoardController>();
    else if (kind != "Plain")
      _r.Fail(where + ".kind",
              "is not one of Pool, Bis, Refusal, TempAgency, RealEstate, Plain (\"" + kind + "\")");
  }

  // The four parts are looked up in the layout under the same names as the view's fields, and a
  // missing one stops the build.
  void BuildZombies() {
    const std::string where = "zombies";
    const Json& node = Member(_layout, "zombies", "");
    engine::Object& zombies = _out.Map->AddChild("Zombies");
    zombies.Rect().StretchToParent();
    auto& view = zombies.AddComponent<ZombieConfigurationController>();
    auto part = [&](const char* name) {
      engine::Object* o = _nodes.Build(zombies, Member(node, name, where), where + "." + name);
      if (!o) _r.Fail(where + "." + name, "is not built");
      return o;
    };
    view.LeftZombies = part("LeftZombies");
    view.RightZombies = part("RightZombies");
    view.MoveLeftZombies = part("MoveLeftZombies");
    view.MoveRightZombies = part("MoveRightZombies");
    view.SetModel(_out.Configuration);
  }

  // Gives `object` a button with the pressed tint shared across the screen; the caller adds the
  // click handler. Each call adds a component, so an object should pass through here once: the
  // menu button does so in BuildMenu and the zoom button in BuildZoom.
  engine::Button& MakeButton(engine::Object& object) {
    auto& button = object.AddComponent<engine::Button>();
    button.SetPressedTint({0.85f, 0.88f, 0.95f, 1});
    return button;
  }

  void BuildBars() {
    // Draw order: the map, its selection frame, the bars, the cards and the board, the panels opened on
    // elements, then the menu's panels and the popup above everything.
    _out.MapSelectionIndicator = &InteractionPrefabs::BuildSelectionIndicator(*_safe);
    // Both selection frames come from the same builder, so each is renamed to tell them apart in
    // the tree.
    _out.MapSelectionIndicator->GetObject().SetName("MapSelectionIndicator");

    engine::Object& instruction = _safe->AddChild("Instruction");
    _nodes.AddText(instruction, Member(Member(_layout, "instruction", ""), "text", "instruction"),
                   "instruction.text");
    _out.Instruction = &instruction;
    _out.Screen->Instruction = &instruction;

    BuildActionBar();

    engine::Object* menuButton = _nodes.Build(*_safe, Member(_layout, "menuButton", ""), "menuButton");
    if (!menuButton) _r.Fail("menuButton", "is not built");
    _out.Screen->MenuButton = menuButton;

    BuildCards();

    engine::Object& board = _safe->AddChild("ScoreBoard");
    // What is built here holds the board's place among the siblings until AttachScoreViews puts
    // the score board itself there.
    _nodes.Build(board, Member(_layout, "scoreBoard", ""), "scoreBoard");
    _out.ScoreBoard = &board;
    _out.Screen->ScoreBoard = &board;
    _out.ScoreSelectionIndicator = &InteractionPrefabs::BuildSelectionIndicator(*_safe);
    _out.ScoreSelectionIndicator->GetObject().SetName("ScoreSelectionIndicator");

    // Makes empty parents stretched over the safe area. BuildFlow hands them to the flow
    // controller for its selector panels; being added after the cards and the board, they are
    // drawn over them.
    auto panelParent = [&](const char* name) {
      engine::Object& o = _safe->AddChild(name);
      o.Rect().StretchToParent();
      return &o;
    };
    _out.MapSelectorPanel = panelParent("MapSelectorPanel");
    _out.ScoreSelectorPanel = panelParent("ScoreSelectorPanel");

    engine::Object& panels = _safe->AddChild("Panels");
    _out.Screen->PanelsArea = &panels;
    engine::Object& overlay = panels.AddChild("Overlay");
    overlay.Rect().StretchToParent();
    // Wider than the panels' area, so a press anywhere around an open panel closes it.
    overlay.Rect().SetOffsetMin({-10000, -10000});
    overlay.Rect().SetOffsetMax({10000, 10000});
    auto& shade = overlay.AddComponent<engine::Image>();
    shade.SetColor(_nodes.Color(Member(Member(_layout, "overlay", ""), "color", "overlay"), "overlay.color"));
    shade.SetRaycastTarget(true);
    _overlay = &overlay.AddComponent<PointerHandler>();
    // Starts inactive, because a raycast target this large would take the presses meant for the
    // sheet behind it. The map list, the help and the menu share this one overlay, which Animators
    // passes to each.
    overlay.SetActive(false);

    // The map list and the help are built before the menu because the menu's click handlers take
    // both panels from `_out` when they are made.
    BuildMapList(panels);
    BuildHelp(panels);
    BuildMenu(panels, *menuButton);

    _out.Popup = &InteractionPrefabs::BuildPopup(*_safe);
    StylePopup(*_out.Popup);
  }

  // The step machine on the screen: the bar's buttons, the instruction line, the popup, the selection
  // frames and panels' parents, the boards its steps drive, and the sheet.
  void BuildFlow() {
    engine::Object& flow = _out.Canvas->AddChild("Flow");
    auto& controller = flow.AddComponent<GameStateController>();
    _out.Flow = &controller;

    engine::Object& bar = *_out.ActionBar;
    auto& barView = bar.AddComponent<ActionBarController>();
    // The four names asked for below are fixed, so the layout's buttons must include them all, in
    // whatever order it likes.
    auto button = [&](const char* name) -> engine::Object* {
      engine::Object* o = bar.Find(name);
      if (!o) _r.Fail("actionBar.buttons", std::string("has no ") + name + ", which the action bar needs");
      return o;
    };
    barView.SkipButton = button("SkipButton");
    barView.UndoButton = button("UndoButton");
    barView.ValidateButton = button("ValidateButton");
    engine::Object* restart = button("RestartButton");
    barView.RestartButton = restart;
    auto& restartSlide = restart->AddComponent<Vector2PropertyAnimator>();
    restartSlide.SetTargetProperty("RectTransform", "AnchoredPosition");
    // With x left out the slide animates y alone: it raises or lowers the button and leaves its
    // place along the bar to ActionBarPacking.
    restartSlide.SetMemberActive("x", false);
    restartSlide.SetDurationInSeconds(ActionBarController::SlideSeconds);
    controller.ActionBar = &barView;
    auto& packing = bar.AddComponent<ActionBarPacking>();
    packing.Bar = &barView;
    for (std::size_t i = 0; i < bar.ChildCount(); ++i) packing.Buttons.emplace_back(&bar.Child(i));
    // Copied from the layout data, so changing Screen->Data afterwards does not reach the packing
    // by itself.
    packing.ButtonSize = _out.Screen->Data.ButtonSize;
    packing.Spacing = _out.Screen->Data.Spacing;
    controller.SkipButton = &barView.SkipButton->AddComponent<TopButtonController>();
    controller.UndoButton = &barView.UndoButton->AddComponent<TopButtonController>();
    controller.ValidateButton = &barView.ValidateButton->AddComponent<TopButtonController>();
    // Called once the bar view and the three top buttons above are set, since those are what it
    // binds.
    controller.BindActionBarButtons();
    if (auto* text = _out.Instruction->GetComponent<engine::Text>()) controller.BindInstructionText(*text);
    // The first step's line comes once it has loaded the game: from then on the sheet is the player's and
    // may be saved.
    if (SheetSaver* saver = _out.Saver) {
      engine::Ref<SheetSaver> saverRef(saver);
      // Later instruction lines run this as well; LoadDone merely sets a flag, so the repeats
      // change nothing.
      controller.CurrentInstructionChanged.Add([saverRef](const std::string&) {
        if (SheetSaver* s = saverRef.Get()) s->LoadDone();
      });
    }

    controller.PopupController = _out.Popup;
    controller._mapSelectorPanel = _out.MapSelectorPanel;
    controller._scoreSelectorPanel = _out.ScoreSelectorPanel;
    controller._mapSelectionIndicator = _out.MapSelectionIndicator;
    controller._scoreSelectionIndicator = _out.ScoreSelectionIndicator;
    controller.BackgroundPointerHandler = _out.Background;
    engine::Object& boards = *_out.Map->Find("Boards");
    // Over the streets, under the boards: the real-estate board and its panel stay pressable above it, and
    // so does the action bar.
    engine::Object& overlay = _out.Map->AddChild("FlowOverlay");
    overlay.Rect().StretchToParent();
    // Taking the boards' index pushes them and what follows up by one. If the boards stand at 5
    // and the zombies at 6, the overlay is created at 7 and moves to 5, leaving the boards at 6
    // and the zombies at 7. Left at the end, it would cover the boards and take their presses.
    overlay.SetSiblingIndex(boards.SiblingIndex());
    overlay.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
    controller.OverlayPointerHandler = &overlay.AddComponent<PointerHandler>();
    // Inactive from the start, so the streets under it can be pressed until the flow turns it on.
    overlay.SetActive(false);

    // Boards that are hidden now are found as well. A kind the layout does not list leaves its
    // pointer null, which BuildZoom checks for.
    controller.BisBoard = boards.GetComponentInChildren<BisBoardController>(true);
    controller.PoolBoard = boards.GetComponentInChildren<PoolBoardController>(true);
    controller.RefusalBoard = boards.GetComponentInChildren<RefusalBoardController>(true);
    controller.TempAgencyBoard = boards.GetComponentInChildren<TempAgencyBoardController>(true);
    controller.RealEstateBoard = boards.GetComponentInChildren<RealEstateBoardController>(true);
    if (auto* view = boards.GetComponent<BoardsConfigurationController>())
      controller.DoomsdayBoard = view->DoomsdayScore;
    controller.GameConfiguration = _out.Configuration;
    controller.PlansModel = _out.Player->Plans;
    controller.LocalPlayer = _out.Player;

    // The turn cards fill the screen's card slots; a press on one starts a guided turn.
    for (TurnCardController* card : TurnCardPrefabs::FillSlots(*_out.Cards))
      controller.TurnCards.emplace_back(card);
    // BuildCards puts no TurnCardGroup on the cards, so this lookup has to follow FillSlots.
    _out.Hand = _out.Cards->GetComponent<TurnCardGroup>();
    controller.TurnCardGroup = _out.Hand;
    controller.UseGuidedTurn();

    // The menu's new game is the bar's restart: it asks first.
    engine::Ref<GameStateController> flowRef(&controller);
    // The restart item is found by its name, unlike the map list and help items, which BuildMenu
    // finds by position. Without an item of that name the menu simply has no restart.
    engine::Ref<MenuController> menu(_out.Menu);
    if (engine::Object* item = _out.Menu->GetObject().Find("Content/RestartItem"))
      if (auto* b = item->GetComponent<engine::Button>())
        b->OnClick().Add([flowRef, menu] {
          // The menu closes first, so the question is not asked with the menu still open. The
          // result of RestartGame is dropped on purpose: the click does not wait for the answer.
          if (auto* m = menu.Get()) m->TryClose();
          if (auto* f = flowRef.Get()) (void)f->RestartGame();
        });
  }

  // The map's zoom, for screens where the fitted map draws elements too small to press: its button sits in
  // the top bar, over nothing else, and is drawn with the bar (under the panels and the popup).
  void BuildZoom() {
    const std::string where = "zoom";
    const Json& node = Member(_layout, "zoom", "");
    engine::Object& area = *_out.Screen->MapArea.Get();
    // Added switched off, because the fitted map lies within its area and needs no clipping; a map
    // enlarged beyond the area does.
    area.AddComponent<engine::RectMask>().SetEnabled(false);
    auto& zoom = area.AddComponent<MapZoomController>();
    _out.Zoom = &zoom;
    zoom.Data.MinimumSide = _nodes.Number(node, "minimumSide", where);
    zoom.Data.Seconds = _nodes.Number(node, "seconds", where);
    zoom.Data.WheelFactor = _nodes.Number(node, "wheelFactor", where);
    zoom.Data.WheelPan = _nodes.Number(node, "wheelPan", where);
    zoom.Map = _out.Map;
    zoom.Background = &_out.Background->GetObject();
    zoom.Screen = _out.Screen;
    zoom.Indicator = _out.MapSelectionIndicator;
    zoom.Configuration = _out.Configuration;

    engine::Object* button = _nodes.Build(*_safe, Member(node, "button", where), where + ".button");
    if (!button) _r.Fail(where + ".button", "is not built");
    // Built last, the button would be the last child of the safe area and be drawn over the popup.
    // Placed right after the menu button, it stays under the cards, the panels and the popup.
    // Without a menu button it keeps its place at the end.
    if (engine::Object* menu = _out.Screen->MenuButton.Get())
      button->SetSiblingIndex(menu->SiblingIndex() + 1);
    zoom.Button = button;
    if (engine::Object* icon = button->Find("Icon")) zoom.ButtonIcon = icon->GetComponent<engine::Image>();
    engine::Ref<MapZoomController> zoomRef(&zoom);
    MakeButton(*button).OnClick().Add([zoomRef] {
      if (auto* z = zoomRef.Get()) z->Toggle();
    });
    _out.Screen->ZoomButton = button;

    GameStateController& flow = *_out.Flow;
    // True means the back press was used up by zooming out; false leaves it to the flow. With the
    // map zoomed in, a first press shows the whole map and the next one goes on to the flow.
    flow.BackBeforeQuit = [zoomRef] {
      MapZoomController* z = zoomRef.Get();
      if (!z || !z->IsZoomed()) return false;
      z->ZoomOut();
      return true;
    };
    flow.GameRestarted.Add([zoomRef] {
      if (auto* z = zoomRef.Get()) z->ZoomOut(false);
    });
    // Collects the boards that have an Animator, which are those whose layout entry names an
    // "animation". The element type is spelled out because the five controllers have different
    // types, and an entry is null when the layout lacks that board. Relies on BuildFlow having
    // filled these pointers.
    for (engine::Component* board : std::initializer_list<engine::Component*>{
             flow.PoolBoard.Get(), flow.BisBoard.Get(), flow.RefusalBoard.Get(), flow.TempAgencyBoard.Get(),
             flow.RealEstateBoard.Get()})
      if (board)
        if (auto* animator = board->GetComponent<engine::Animator>()) zoom.StepBoards.emplace_back(animator);
  }

  // The popup template is drawn for a canvas 800 units wide; this screen's units are a phone's, so its
  // sizes come from the layout file. The popup still sizes its box to its question and buttons.
  void StylePopup(PopupController& popup) {
    const std::string where = "popup";
    const Json& node = Member(_layout, "popup", "");
    popup.Padding = _nodes.Number(node, "padding", where);
    popup.Spacing = _nodes.Number(node, "spacing", where);
    popup.ReadableWidth = _nodes.Number(node, "readableWidth", where);
    popup.MaxLineWidth = _nodes.Number(node, "maxLineWidth", where);
    const Json& title = Member(node, "title", where);
    // The title is styled only when the popup has one, but its "title" entry is read before this
    // check, and so are the other numbers of the section.
    if (engine::Text* text = popup.TitleText.Get()) {
      text->SetFontSize(_nodes.Number(title, "size", where + ".title"));
      text->SetBold(_r.Bool(title, "bold", where + ".title", true));
      // Inset from the box's sides by the padding, as the template insets it by its own.
      text->GetObject().Rect().SetSizeDelta({-2 * popup.Padding, text->GetObject().Rect().SizeDelta().y});
    }
    const std::string at = where + ".buttons";
    const Json& buttons = Member(node, "buttons", where);
    const engine::Vec2 size = _nodes.Point(buttons, "size", at);
    const float gap = _nodes.Number(buttons, "gap", at);
    const Json& sign = Member(buttons, "sign", at);
    const engine::Vec2 insets = _nodes.Point(buttons, "labelInsets", at);
    const float labelSize = _nodes.Number(buttons, "labelSize", at);
    // Sets a button's size and x and keeps the template's y. A missing button is passed over, and
    // so are a missing Sign or Label inside it, so a popup with fewer parts still gets styled.
    auto style = [&](engine::Button* button, float x) {
      if (!button) return;
      engine::Object& o = button->GetObject();
      o.Rect().SetSizeDelta(size);
      o.Rect().SetAnchoredPosition({x, o.Rect().AnchoredPosition().y});
      if (engine::Object* icon = o.Find("Sign")) {
        icon->Rect().SetAnchoredPosition(_nodes.Point(sign, "pos", at + ".sign"));
        icon->Rect().SetSizeDelta(_nodes.Point(sign, "size", at + ".sign"));
      }
      if (engine::Object* label = o.Find("Label")) {
        // The two numbers of labelInsets are the left and the right inset, not x and y: {30, 8}
        // gives an offset of 30 on the left and -8 on the right.
        label->Rect().SetOffsetMin({insets.x, 0});
        label->Rect().SetOffsetMax({-insets.y, 0});
        if (auto* text = label->GetComponent<engine::Text>()) text->SetFontSize(labelSize);
      }
    };
    // The popup sizes its box to its buttons with these two numbers, so they have to be the same
    // ones `style` applies to the buttons.
    popup.ButtonWidth = size.x;
    popup.ButtonGap = gap;
    // Half the distance between the buttons' centres. For a width of 100 and a gap of 20 that is
    // 60: centred buttons at -60 and 60 have their inner edges at -10 and 10, which leaves the gap
    // of 20.
    const float x = (size.x + gap) / 2;
    style(popup.CancelButton.Get(), -x);
    style(popup.ValidateButton.Get(), x);
  }

  // Builds the bar's buttons and writes two values back into the layout data, BarButtonTop and
  // ActionButtons. ScreenLayoutController needs them to size the bar and to line up the menu
  // button with it.
  void BuildActionBar() {
    const std::string where = "actionBar";
    const Json& node = Member(_layout, "actionBar", "");
    engine::Object& bar = _safe->AddChild("ActionBar");
    // A button slid out of the bar is out of sight, whatever is drawn above the bar.
    bar.AddComponent<engine::RectMask>();
    _out.ActionBar = &bar;
    _out.Screen->ActionBar = &bar;
    const float top = _nodes.Number(node, "buttonTop", where);
    _out.Screen->Data.BarButtonTop = top;
    const Json& buttons = _r.Array(node, "buttons", where);
    // Counts the layout's entries, built or not. The bar's width follows from it: 4 buttons of 48
    // with a spacing of 4 make 4 * 48 + 3 * 4 = 204.
    _out.Screen->Data.ActionButtons = static_cast<int>(buttons.size());
    const ScreenLayoutData& d = _out.Screen->Data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::string at = where + ".buttons[" + std::to_string(i) + "]";
      engine::Object* button = _nodes.Build(bar, buttons[i], at);
      // The place of a button that is not built stays empty, since `i` goes on counting the
      // layout's entries.
      if (!button) continue;
      // Anchored to the bar's top, where the bar slides a button out of sight by raising it.
      auto& rt = button->Rect();
      rt.SetAnchors({0, 1}, {0, 1});
      rt.SetPivot({0, 1});
      // With buttons of 48 and a spacing of 4, the left edges fall at 0, 52, 104 and 156, so the
      // fourth ends at 204, the bar's width. A `top` of -6 hangs the buttons 6 units below the
      // bar's upper edge.
      rt.SetAnchoredPosition({static_cast<float>(i) * (d.ButtonSize.x + d.Spacing), top});
      rt.SetSizeDelta(d.ButtonSize);
      MakeButton(*button);
    }
  }

  // Makes the card slots without positions: ScreenLayoutController::PlaceCards sizes and places
  // the children of Cards, in the proportions of CardAspect. It counts each child as a slot, so
  // nothing else should be added to this object.
  void BuildCards() {
    const std::string where = "cards";
    const Json& node = Member(_layout, "cards", "");
    engine::Object& cards = _safe->AddChild("Cards");
    _out.Cards = &cards;
    _out.Screen->Cards = &cards;
    _out.Screen->Data.CardAspect = _nodes.Point(node, "aspect", where);
    // The count is held to the range 0 to 12. With 0 the object stays empty, and PlaceCards
    // returns before it divides by the count.
    const int count = _r.Int(Member(node, "count", where), where + ".count", 0, 12);
    const Json& slot = Member(node, "slot", where);
    for (int i = 0; i < count; ++i) {
      engine::Object* card = _nodes.Build(cards, slot, where + ".slot");
      // All slots are built from one node and would share its name, so each gets a number from 1:
      // a node named Card gives Card 1, Card 2 and so on.
      if (card) card->SetName(card->Name() + " " + std::to_string(i + 1));
    }
  }

  // A panel that opens in `parent`, anchored to the parent's top right (or top left) corner, with the
  // animators that grow and move it and fade its content in.
  engine::Object& OpenablePanel(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                                const Json& background, const std::string& where) {
    engine::Object& panel = parent.AddChild(name);
    auto& rt = panel.Rect();
    // Anchor and pivot are the same corner, so that corner stays put while the panel grows from
    // size zero: with {1, 1} it spreads to the left and down, with {0, 1} to the right and down.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, 0});
    engine::Object& content = panel.AddChild("Content");
    content.Rect().StretchToParent();
    // Animators fades this group's Alpha, so the content has to carry one. It also finds the
    // object by the name Content, as BuildFlow does for the restart item.
    content.AddComponent<engine::CanvasGroup>();
    _nodes.Build(content, background, where + ".background");
    content.SetActive(false);
    return panel;
  }

  template <typename Panel>
  void Animators(Panel& view, engine::Object& panel) {
    // Works for a view type that has the five members assigned below. The panel has to come from
    // OpenablePanel, because its Content is used without a check. Size and position are two
    // animators of one type on the same object, so the view is given a pointer to each; a lookup
    // by type could not tell them apart.
    auto& size = panel.AddComponent<Vector2PropertyAnimator>();
    size.SetTargetProperty("RectTransform", "SizeDelta");
    auto& position = panel.AddComponent<Vector2PropertyAnimator>();
    position.SetTargetProperty("RectTransform", "AnchoredPosition");
    engine::Object* content = panel.Find("Content");
    auto& opacity = content->AddComponent<FloatPropertyAnimator>();
    opacity.SetTargetProperty("CanvasGroup", "Alpha");
    for (auto* a : {&size, &position}) a->SetDurationInSeconds(0.2f);
    opacity.SetDurationInSeconds(0.15f);
    view.SizeAnimator = &size;
    view.PositionAnimator = &position;
    view.ContentOpacityAnimator = &opacity;
    view.Content = content;
    view.Overlay = _overlay;
  }

  // Builds the menu panel and its items, and ties the menu button and two of the items to their
  // actions. The restart item is wired in BuildFlow, once there is a flow to restart.
  void BuildMenu(engine::Object& panels, engine::Object& menuButton) {
    const std::string where = "menu";
    const Json& node = Member(_layout, "menu", "");
    engine::Object& panel =
        OpenablePanel(panels, _r.Text(node, "name", where), {1, 1}, Member(node, "background", where), where);
    auto& menu = panel.AddComponent<MenuController>();
    menu.OpenedSize = _nodes.Point(node, "openedSize", where);
    menu.OpenedPosition = _nodes.Point(node, "openedPosition", where);
    menu.ClosedPosition = _nodes.Point(node, "closedPosition", where);
    Animators(menu, panel);
    _out.Menu = &menu;

    engine::Object& content = *panel.Find("Content");
    const float step = _nodes.Number(node, "itemStep", where);
    const float top = _nodes.Number(node, "itemTop", where);
    const Json& items = _r.Array(node, "items", where);
    std::vector<engine::Button*> buttons;
    for (std::size_t i = 0; i < items.size(); ++i) {
      engine::Object* item = _nodes.Build(content, items[i], where + ".items[" + std::to_string(i) + "]");
      if (!item) continue;
      auto& rt = item->Rect();
      rt.SetAnchors({0.5f, 1}, {0.5f, 1});
      // Items hang from the panel's top: with an itemTop of -20 and a step of 50 they stand at
      // -20, -70 and -120. An item that is not built leaves its place empty.
      rt.SetAnchoredPosition({0, top - step * static_cast<float>(i)});
      // The handlers below pick buttons by their position in this list, 0 for the map list and 3
      // for the help, so the order of the items in scene.json is part of the wiring. An entry that
      // is not built is not in the list and shifts those after it.
      buttons.push_back(&MakeButton(*item));
    }
    engine::Ref<MenuController> menuRef(&menu);
    engine::Ref<ExtensionSelectorController> mapList(_out.MapList);
    engine::Ref<HelpController> help(_out.Help);
    MakeButton(menuButton).OnClick().Add([menuRef] {
      if (auto* m = menuRef.Get()) m->Toggle();
    });
    // An index beyond the list is ignored, so a layout with a shorter menu still builds.
    auto item = [&](std::size_t index, std::function<void()> action) {
      if (index < buttons.size()) buttons[index]->OnClick().Add(std::move(action));
    };
    // The menu closes before the list opens, since both panels work with the same overlay.
    item(0, [menuRef, mapList] {
      if (auto* m = menuRef.Get()) m->TryClose();
      if (auto* l = mapList.Get()) l->TryOpen();
    });
    // The share item (buttons[2]) is wired by the app shell, with the snapshot.
    item(3, [menuRef, help] {
      if (auto* m = menuRef.Get()) m->TryClose();
      if (auto* h = help.Get()) h->TryOpen();
    });
  }

  // Builds the panel that lists the maps: one item for each entry of MapConfigurations, over a
  // highlight that glides to the selected one. Its height follows from the number of maps, not
  // from the layout file.
  void BuildMapList(engine::Object& panels) {
    const std::string where = "mapList";
    const Json& node = Member(_layout, "mapList", "");
    engine::Object& panel =
        OpenablePanel(panels, _r.Text(node, "name", where), {1, 1}, Member(node, "background", where), where);
    auto& list = panel.AddComponent<ExtensionSelectorController>();
    list.itemHeight = _nodes.Number(node, "itemHeight", where);
    Animators(list, panel);
    // A list taller than the screen is shrunk to fit it rather than cut.
    panel.AddComponent<FitScaleToParent>();
    _out.MapList = &list;

    engine::Object& content = *panel.Find("Content");
    if (engine::Object* title = _nodes.Build(content, Member(node, "title", where), where + ".title")) {
      // Read before the anchors change and set again afterwards, so that the file's numbers count
      // from the panel's top centre, whatever changing the anchors does to the position.
      const engine::Vec2 pos = title->Rect().AnchoredPosition();
      title->Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
      title->Rect().SetAnchoredPosition(pos);
    }
    engine::Object& items = content.AddChild("Items");
    auto& irt = items.Rect();
    irt.SetAnchors({0.5f, 1}, {0.5f, 1});
    irt.SetPivot({0.5f, 1});
    irt.SetAnchoredPosition({0, _nodes.Number(node, "itemsTop", where)});
    const float width = _nodes.Number(node, "itemWidth", where);
    const std::size_t maps = _out.Configuration->MapConfigurations.size();
    // Just high enough for the items: 5 maps with an itemHeight of 40 make 200.
    irt.SetSizeDelta({width, list.itemHeight * static_cast<float>(maps)});

    // Built before the items, so it lies behind their labels.
    engine::Object* highlight =
        _nodes.Build(items, Member(node, "highlight", where), where + ".highlight", {}, {});
    if (!highlight) _r.Fail(where + ".highlight", "is not built");
    auto& hrt = highlight->Rect();
    // The highlight has the same anchors, pivot and size as an item. The anchored position of an
    // item therefore puts the highlight exactly on it, and that position is the property the
    // animator below moves.
    hrt.SetAnchors({0, 1}, {1, 1});
    hrt.SetPivot({0.5f, 1});
    hrt.SetSizeDelta({0, list.itemHeight});
    hrt.SetAnchoredPosition({0, 0});
    auto& glide = highlight->AddComponent<Vector2PropertyAnimator>();
    glide.SetTargetProperty("RectTransform", "AnchoredPosition");
    glide.SetDurationInSeconds(0.2f);
    list.SelectionBackgroundAnimator = &glide;

    const Json& keys = Member(node, "mapKeys", where);
    const Json& itemText = Member(Member(node, "item", where), "text", where + ".item");
    engine::Ref<ExtensionSelectorController> listRef(&list);
    for (std::size_t i = 0; i < maps; ++i) {
      const MapConfigurationModel& map = *_out.Configuration->MapConfigurations[i];
      engine::Object& item = items.AddChild(map.GetObject().Name());
      auto& rt = item.Rect();
      rt.SetAnchors({0, 1}, {1, 1});
      rt.SetPivot({0.5f, 1});
      rt.SetSizeDelta({0, list.itemHeight});
      // Items hang one below the other: with an itemHeight of 40, items 0, 1 and 2 stand at 0, -40
      // and -80.
      rt.SetAnchoredPosition({0, -list.itemHeight * static_cast<float>(i)});
      auto& hit = item.AddComponent<engine::Image>();
      hit.SetColor({1, 1, 1, 0});
      hit.SetRaycastTarget(true);
      // A copy for each item, because its "key" is replaced while the shared style must stay as it
      // is. The new key is the "mapKeys" entry under the name of the map's type, so a map added to
      // the model needs an entry there as well.
      Json text = itemText;
      text["key"] = _r.Text(keys, std::string(ToString(map.Type())), where + ".mapKeys");
      engine::Object& label = item.AddChild("Label");
      label.Rect().StretchToParent();
      _nodes.AddText(label, text, where + ".item.text");
      // The handler captures this number by value. It is the map's position in MapConfigurations,
      // so the items must be built in that order for Select to get the right map.
      const int index = static_cast<int>(i);
      MakeButton(item).OnClick().Add([listRef, index] {
        if (auto* l = listRef.Get()) {
          l->Select(index);
          l->TryClose();
        }
      });
    }
    list.SetModel(_out.Configuration);
  }

  // Builds the help panel, which opens from the top left corner, whereas the menu and the map list
  // open from the top right. The version text is required; title, close button and body are left
  // out when their nodes are not built.
  void BuildHelp(engine::Object& panels) {
    const std::string where = "help";
    const Json& node = Member(_layout, "help", "");
    engine::Object& panel =
        OpenablePanel(panels, _r.Text(node, "name", where), {0, 1}, Member(node, "background", where), where);
    auto& help = panel.AddComponent<HelpController>();
    Animators(help, panel);
    _out.Help = &help;
    engine::Object& content = *panel.Find("Content");
    const float pad = _nodes.Number(node, "padding", where);

    engine::Object& inner = content.AddChild("ContentRect");
    auto& irt = inner.Rect();
    irt.SetAnchors({0, 1}, {0, 1});
    irt.SetPivot({0, 1});
    irt.SetAnchoredPosition({7, -13});
    // The inner rect gets a corner and an offset here but no size; the controller receives the
    // rect to work with. The mask below cuts the help's parts to that rect.
    help.ContentRect = &irt;
    inner.AddComponent<engine::RectMask>();

    // Uses one corner as both anchor and pivot, so `pos` is the distance between that corner of
    // the element and the same corner of the panel's inner rect. With a padding of 10, the title's
    // {pad, -pad} lies 10 to the right and 10 down.
    auto top = [&](engine::Object& o, engine::Vec2 anchor, engine::Vec2 pos) {
      auto& rt = o.Rect();
      rt.SetAnchors(anchor, anchor);
      rt.SetPivot(anchor);
      rt.SetAnchoredPosition(pos);
    };
    engine::Object* title = _nodes.Build(inner, Member(node, "title", where), where + ".title");
    if (title) top(*title, {0, 1}, {pad, -pad});
    engine::Object* version = _nodes.Build(inner, Member(node, "version", where), where + ".version");
    if (!version || !version->GetComponent<engine::Text>()) _r.Fail(where + ".version", "needs a text");
    // With a padding of 10 the text's right edge ends 66 from the right side and its top lies 10
    // below the upper edge.
    top(*version, {1, 1}, {-pad - 56, -pad});
    help.VersionText = version->GetComponent<engine::Text>();
    engine::Object* close = _nodes.Build(inner, Member(node, "close", where), where + ".close");
    if (close) {
      top(*close, {1, 1}, {-pad + 8, -pad + 8});
      engine::Ref<HelpController> helpRef(&help);
      MakeButton(*close).OnClick().Add([helpRef] {
        if (auto* h = helpRef.Get()) h->TryClose();
      });
    }
    engine::Object* body = _nodes.Build(inner, Member(node, "body", where), where + ".body", {}, {});
    if (body) {
      auto& brt = body->Rect();
      // The body stretches with the inner rect and keeps fixed margins: with a padding of 10 these
      // are 10 at the left, right and bottom, and 46 at the top, below the title's row.
      brt.SetAnchors({0, 0}, {1, 1});
      brt.SetPivot({0.5f, 0.5f});
      brt.SetOffsetMin({pad, pad});
      brt.SetOffsetMax({-pad, -pad - 36});
    }
    help.SetModel(_out.Configuration);
  }

  engine::Scene& _scene;
  const Json& _layout;
  SheetScene& _out;
  LayoutReader _r;
  SceneNodeBuilder _nodes;
  engine::Object* _safe = nullptr;
  PointerHandler* _overlay = nullptr;
  std::map<std::string, std::shared_ptr<const engine::AnimatorController>> _animations;
};

}  // namespace

namespace {

// A completed plan grows to the screen's middle, stays a moment and goes back.
engine::async::Task<void> ShowPlan(engine::Ref<PlansCardController> plans, engine::Ref<PlanCardModel> plan,
                                   engine::Ref<GameStateController> flow) {
  // This coroutine runs over many frames, so it takes its handles by value: they are copied into
  // its frame, whereas references to the caller's could dangle after the first wait. The plan's
  // view is found by comparing models across the whole stack.
  PlanCardController* view = nullptr;
  if (PlansCardController* stack = plans.Get())
    for (const auto& ref : stack->PlanCardControllers)
      if (PlanCardController* candidate = ref.Get(); candidate && candidate->Model() == plan.Get())
        view = candidate;
  if (!view || !flow) {
    // Nothing to show it on: the turn goes on rather than wait for a view that is not there.
    engine::Log::Warning("A completed plan has no card on screen to show it");
    co_return;
  }
  // The raw pointer is used up to the first wait only. After that the card may be gone, so it is
  // reached again through this handle.
  engine::Ref<PlanCardController> shown(view);
  co_await view->Maximize();
  // When the flow has gone in the meantime, the coroutine ends here and leaves the card as it is,
  // since the pause below needs the flow.
  if (!flow) co_return;
  co_await TaskUtil::Delay(TurnEndGameStep::PlanShowSeconds, *flow);
  if (PlanCardController* back = shown.Get()) co_await back->Minimize();
}

}  // namespace

// Connects the flow's hooks to the plan stack, the score board and the estate-size buttons. It
// looks for views on the map, so it has to run after AttachScoreViews. Without a flow it does
// nothing; without a map the plan handle is empty, and a completed plan then ends in the warning
// of ShowPlan.
void WireGuidedTurn(SheetScene& out) {
  GameStateController* flow = out.Flow;
  if (!flow) return;
  engine::Ref<GameStateController> flowRef(flow);
  engine::Ref<PlansCardController> plans(out.Map ? out.Map->GetComponentInChildren<PlansCardController>(true)
                                                 : nullptr);
  // The handle to the plan is made at the call, because the returned task may still be running
  // after the reference passed in has ended.
  flow->ShowCompletedPlan = [plans, flowRef](PlanCardModel& plan) {
    return ShowPlan(plans, engine::Ref<PlanCardModel>(&plan), flowRef);
  };
  // The cast gives null when the flow has no score board or one of another type; opening the board
  // then does nothing.
  engine::Ref<GlobalScoreBoardController> board(
      dynamic_cast<GlobalScoreBoardController*>(flow->GlobalScoreBoard.Get()));
  flow->OpenScoreBoard = [board] {
    if (GlobalScoreBoardController* b = board.Get()) b->TryOpen();
  };
  // A press on an estate size of the real-estate board reaches the real-estate step.
  if (out.Map)
    for (RealEstateTypeContoller* size : out.Map->GetComponentsInChildren<RealEstateTypeContoller>(true))
      size->Selected.Add([flowRef](RealEstateTypeContoller& pressed) {
        // The model is read at the press, not while wiring, so the event carries the size the
        // button stands for at that moment. A button without a model raises nothing.
        GameStateController* f = flowRef.Get();
        if (f && pressed.Model()) f->RealEstateSizeSelected.Raise(*pressed.Model());
      });
}

// Order is the main thing to keep here: models before views, the score views before the turn's
// hooks, and the app shell at the end. A caller such as RenderSave may still replace the models'
// contents afterwards, before it runs the first frame.
SheetScene BuildSheetScene(engine::Scene& scene, engine::Platform& platform,
                           const std::filesystem::path& layoutDir) {
  SheetScene out;
  // The file is read first: a broken screen layout stops start-up before anything is loaded or saved.
  const std::filesystem::path file = layoutDir / "scene.json";
  // Builder holds this local by reference, so nothing that lives on after the function returns may
  // point into it.
  const Json layout = LayoutReader::ReadFile(file);

  engine::Object& localization = scene.CreateObject("Localization");
  // Needed before Builder is made, as its constructor hands this manager to the node builder.
  out.Localization = &localization.AddComponent<LocalizationManager>();

  // The game's first step, the free score sheet, loads the saved game.
  const GameModels models = BuildGameModels(scene, platform, layoutDir, LoadSave::ByTheGame);
  // Stored before the views are built: the streets, parks and boards read their models through
  // `out.Player`.
  out.Player = models.player;
  out.Saver = models.saver;
  for (GameConfigurationModel* configuration :
       out.Player->GetObject().GetComponentsInChildren<GameConfigurationModel>(true)) {
    // Takes the first configuration found, hidden or not, and the break leaves the others alone.
    // The map, the houses and the panels are all bound to this one.
    out.Configuration = configuration;
    break;
  }

  // The prefabs are registered before the first view is made, so that views which take them from
  // Resources, now or during play, find them there.
  InteractionPrefabs::Register(scene.Context().Resources());
  SheetViewPrefabs::Register(scene.Context().Resources());
  RailPrefabs::Register(scene.Context().Resources());
  TurnCardPrefabs::Register(scene.Context().Resources());
  // The Builder is a temporary that ends with this statement; what it made lives on in the scene
  // and in `out`.
  Builder(scene, file, layout, out).Build();
  // The score board, the plan cards and the score views on the map.
  AttachScoreViews(out, layoutDir);
  // Runs after the score views are attached, because the plan stack and the estate-size buttons it
  // searches for come from them.
  WireGuidedTurn(out);
  // Comes last because it adds to the finished scene, for instance the action of the menu's share
  // item, which BuildMenu leaves open.
  BuildAppShell(scene, out);
  return out;
}

}  // namespace brelvin
