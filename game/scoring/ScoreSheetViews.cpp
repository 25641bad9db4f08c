/*
 * Reads the score sheet's layout from JSON and builds the views that show the player's scoring
 * models: plan cards, park tracks, estate ladders, trucks and the marks of the map variants. The
 * builders share one pattern: create a child object, place it, add its images and texts, hand
 * these to a controller, and give the controller its model last. LoadScoreSheetLayout must run
 * first, since its result feeds all the builders but the truck one, which takes plain numbers.
 * Map-specific views sit below an object that ShowOnMapType switches, while the switch itself
 * lives on an object outside the one it hides.
 */
#include "game/scoring/ScoreSheetViews.h"

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "engine/AppContext.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Object.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scoring/BulletController.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/CreamConeBonusCheckController.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/EasterEggHuntScoreModel.h"
#include "game/scoring/EggCheckController.h"
#include "game/scoring/LandscaperController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/LandscaperRowScoreController.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateCheckController.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/ScoreViewPrefabs.h"
#include "game/scoring/ShowOnMapType.h"
#include "game/scoring/TotalBunkerCapacityCountController.h"
#include "game/scoring/TreatsBonusCheckController.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusController.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/TruckController.h"
#include "game/scoring/ZombieProgressController.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LayoutReader.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutError.h"
#include "game/sheet/TruckModel.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;
using engine::Vec2;

constexpr engine::Color kInk{0.137f, 0.192f, 0.247f, 1};
constexpr engine::Color kPen{0.122f, 0.31f, 0.82f, 1};

engine::Text& AddText(engine::Object& o, float size, engine::Color color) {
  auto& text = o.AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(color);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // Texts take no presses, so a press on a label reaches the object that carries it.
  text.SetRaycastTarget(false);
  return text;
}

// Leaves anchors and pivot as a new child has them; callers that need other anchors set them on
// the returned object.
engine::Object& Placed(engine::Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  engine::Object& o = parent.AddChild(name);
  o.Rect().SetAnchoredPosition(position);
  o.Rect().SetSizeDelta(size);
  return o;
}

}  // namespace

// Reads each member under its section's name, so that an error can name the full path, such as
// "plans.cardSize". The section "variants" is only fetched here; its members are checked later,
// when BuildVariantViews reads them.
ScoreSheetLayout LoadScoreSheetLayout(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / "scoresheet.json";
  const Json root = LayoutReader::ReadFile(path);
  const LayoutReader r("scoresheet.json");
  if (!root.is_object()) r.Fail("the top level", "is not an object");
  // The section is passed twice: once to look the member up, once to build the path for a value of
  // the wrong type.
  auto number = [&](const Json& o, const char* key, const std::string& where) {
    return r.Float(r.Member(o, key, where), where + "." + key);
  };
  auto point = [&](const Json& o, const char* key, const std::string& where) {
    return r.Point(r.Member(o, key, where), where + "." + key);
  };
  ScoreSheetLayout l;
  const Json& plans = r.Member(root, "plans", "");
  l.PlansObject = r.Text(plans, "object", "plans");
  l.CardSize = point(plans, "cardSize", "plans");
  l.StackOffset = point(plans, "stackOffset", "plans");
  l.CardSprite = r.Text(plans, "cardSprite", "plans");
  l.MoveSeconds = number(plans, "moveSeconds", "plans");
  // Written as a negated comparison so that NaN is refused along with zero and negative durations.
  if (!(l.MoveSeconds > 0)) r.Fail("plans.moveSeconds", "is not a positive duration");
  l.PointsY = number(plans, "pointsY", "plans");
  l.PointsFontSize = number(plans, "pointsFontSize", "plans");
  l.MarkerSprite = r.Text(plans, "markerSprite", "plans");
  l.MarkerSize = number(plans, "markerSize", "plans");
  l.EstatesY = number(plans, "estatesY", "plans");
  l.EstatesScale = number(plans, "estatesScale", "plans");
  l.EstatesSpacing = number(plans, "estatesSpacing", "plans");

  const Json& parks = r.Member(root, "parks", "");
  l.ParkValueOffset = number(parks, "valueOffset", "parks");
  l.ParkValueSize = point(parks, "valueSize", "parks");
  l.ParkValueFontSize = number(parks, "valueFontSize", "parks");

  const Json& estate = r.Member(root, "realEstate", "");
  l.CountSize = point(estate, "countSize", "realEstate");
  l.CountFontSize = number(estate, "countFontSize", "realEstate");
  l.CountGap = number(estate, "countGap", "realEstate");
  l.CountOffsetX = number(estate, "countOffsetX", "realEstate");
  l.BulletSprite = r.Text(estate, "bulletSprite", "realEstate");
  l.BulletSize = number(estate, "bulletSize", "realEstate");
  // Copies the subtree to the heap, because root is destroyed on return while BuildVariantViews
  // still needs the JSON. Copies of the layout share this one tree.
  l.Variants = std::make_shared<Json>(r.Member(root, "variants", ""));
  return l;
}

// Builds the stack in its closed state, one card per plan model, and calls Init only when all the
// cards are in place. The returned reference belongs to an object below the map, so it lives no
// longer than that object.
PlansCardController& BuildPlanStack(engine::Object& map, PlansModel& plans, const ScoreSheetLayout& layout) {
  // AttachParkViews makes the same call, so either builder can run without the other having run
  // before it.
  ScoreViewPrefabs::Register(map.Context().Resources());
  engine::Object& stackObject = map.AddChild(layout.PlansObject);
  stackObject.Rect().StretchToParent();
  auto& stack = stackObject.AddComponent<PlansCardController>();
  // The state and the offset are set before the loop asks this stack for closed positions and
  // before Init runs.
  stack.ViewState = PlansViewState::Closed;
  stack.StackOffset = layout.StackOffset;
  for (std::size_t i = 0; i < plans.Cards.Count(); ++i) {
    PlanCardModel* model = plans.Cards[i];
    // An empty entry gets no card but still uses up its index: with a first and a third plan only,
    // the third keeps slot 2.
    if (!model) continue;
    engine::Object& card = stackObject.AddChild(model->GetObject().Name());
    // Both anchors lie at the middle of the left edge, so the closed positions are measured from
    // there whatever the map's width.
    card.Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    card.Rect().SetSizeDelta(layout.CardSize);
    // Cards beyond the last closed position share it, which keeps the index within the array.
    const std::size_t slot = std::min<std::size_t>(i, PlansCardController::ClosedPositions.size() - 1);
    card.Rect().SetAnchoredPosition(stack.ClosedPosition(slot));
    card.Rect().SetLocalScale(PlansCardController::SmallScale);
    auto& background = card.AddComponent<engine::Image>();
    background.SetSprite(layout.CardSprite);

    auto& view = card.AddComponent<PlanCardController>();
    // The width is divided by the scale that is applied next, so the row spans the card exactly: a
    // card 200 wide with a scale of 0.5 gets a row 400 wide, drawn as 200.
    engine::Object& estates =
        Placed(card, "HousingEstates", {0, layout.EstatesY}, {layout.CardSize.x / layout.EstatesScale, 60});
    estates.Rect().SetLocalScale(layout.EstatesScale);
    auto& row = estates.AddComponent<engine::HorizontalLayoutGroup>();
    row.SetSpacing(layout.EstatesSpacing);
    row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The group only positions the estates. With control and expansion off in both directions,
    // they keep their own sizes instead of being stretched over the row.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    view.HousingEstates = &estates;

    const Vec2 pointsSize{80, layout.PointsFontSize + 8};
    // Added before the two point texts, so it is drawn beneath them and the digits stay readable
    // when it marks them. It starts at the maximum's place, hidden.
    engine::Object& marker = Placed(card, "ScoreMarker", {PlanCardController::MaxMarkerX, layout.PointsY},
                                    {layout.MarkerSize, layout.MarkerSize});
    auto& markerImage = marker.AddComponent<engine::Image>();
    markerImage.SetSprite(layout.MarkerSprite);
    markerImage.SetPreserveAspect(true);
    markerImage.SetRaycastTarget(false);
    marker.SetActive(false);
    view.ScoreMarker = &marker;
    view.MaxPoints =
        &AddText(Placed(card, "MaxPoints", {PlanCardController::MaxMarkerX, layout.PointsY}, pointsSize),
                 layout.PointsFontSize, kInk);
    view.MinPoints =
        &AddText(Placed(card, "MinPoints", {PlanCardController::MinMarkerX, layout.PointsY}, pointsSize),
                 layout.PointsFontSize, kInk);

    // Generic because the two animators have different types. Both get the same duration and
    // curve, so a card's move and its change of size start and end in step when started together.
    auto animator = [&](auto& a, const char* member) {
      a.SetTargetProperty("RectTransform", member);
      a.SetDurationInSeconds(layout.MoveSeconds);
      a.SetAnimationCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    };
    auto& position = card.AddComponent<Vector2PropertyAnimator>();
    animator(position, "AnchoredPosition");
    auto& scale = card.AddComponent<Vector3PropertyAnimator>();
    animator(scale, "LocalScale");
    view.PositionAnimator = &position;
    view.ScaleAnimator = &scale;
    // The model comes last, when the estates row, marker, texts and animators that the view works
    // with are all assigned.
    view.SetModel(model);
  }
  // Has to follow the loop: before it, the stack object has no cards below it.
  stack.Init();
  return stack;
}

// Adds two views of one model to an existing track: the boxes on the track itself and the written
// score on a child to its right. slotStep is the distance between neighbouring slots, and
// positions are counted from the track's middle.
void AttachParkViews(engine::Object& track, LandscaperModel& model, float slotStep,
                     const ScoreSheetLayout& layout) {
  ScoreViewPrefabs::Register(track.Context().Resources());
  const float slots = static_cast<float>(model.Values().Count());
  engine::Object& checks = track.AddChild("Checks");
  // Moves the origin to the centre of the first slot. With 4 slots 30 apart it lies at -(4 - 1) *
  // 0.5 * 30 = -45, and steps of 30 from there end at 45, so the slots are centred on the track.
  checks.Rect().SetAnchoredPosition({-(slots - 1) * 0.5f * slotStep, 0});
  auto& view = track.AddComponent<LandscaperController>();
  view.Checks = &checks;
  view.CheckWidth = slotStep;
  // The track itself is what a press picks in the landscaper step.
  if (!track.GetComponent<engine::Image>()) track.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
  view.SetModel(&model);

  // Half the full width of the slots reaches the track's right end, and the offset is added from
  // there: 4 slots 30 apart and an offset of 20 give 60 + 20 = 80.
  engine::Object& value =
      Placed(track, "Value", {slots * 0.5f * slotStep + layout.ParkValueOffset, 0}, layout.ParkValueSize);
  auto& score = value.AddComponent<LandscaperRowScoreController>();
  score.ScoreField = &AddText(value, layout.ParkValueFontSize, kPen);
  // Written by the player: in the hand, as the numbers in the houses.
  score.ScoreField->SetFont(engine::TextFont::Hand);
  score.SetModel(&model);
}

// Matches models to views by name: each box model below the player needs an object of the same
// name on the board. Existing box objects are extended in place, and each size gets a new count
// button above its highest box.
void AttachRealEstateViews(engine::Object& board, PlayerModel& player, GameConfigurationModel& configuration,
                           const ScoreSheetLayout& layout) {
  for (RealEstateTypeModel* type : player.GetObject().GetComponentsInChildren<RealEstateTypeModel>(true)) {
    engine::Object* top = nullptr;
    for (RealEstateCheckModel* box : type->RealEstateChecks) {
      if (!box) continue;
      engine::Object* view = board.Find(box->GetObject().Name());
      // A box without a view stops the build here, since there is no object to carry its
      // controller. Boxes handled earlier keep what was added to them.
      if (!view)
        throw SheetLayoutError("the real-estate board has no view of the box \"" + box->GetObject().Name() +
                               "\"");
      auto& controller = view->AddComponent<RealEstateCheckController>();
      controller.GameConfiguration = &configuration;
      engine::Object* check = view->Find("CheckImage");
      // The check image is optional: without the child, or without an image on it, the controller
      // gets null.
      controller.CheckImage = check ? check->GetComponent<engine::Image>() : nullptr;
      engine::Object& bullet = view->AddChild("Bullet");
      // Anchored to the box's upper right corner, so the bullet stays there whatever the box's
      // size.
      bullet.Rect().SetAnchors({1, 1}, {1, 1});
      bullet.Rect().SetSizeDelta({layout.BulletSize, layout.BulletSize});
      auto& bulletImage = bullet.AddComponent<engine::Image>();
      bulletImage.SetSprite(layout.BulletSprite);
      bulletImage.SetRaycastTarget(false);
      // Disabled as a component, while its object stays active; the controller holds the image
      // itself and not the object.
      bulletImage.SetEnabled(false);
      controller.BulletImage = &bulletImage;
      controller.SetModel(box);
      // Finds the highest box by position, so the order of the models doesn't matter. The strict
      // comparison keeps the first of two boxes at equal height.
      if (!top || view->Rect().AnchoredPosition().y > top->Rect().AnchoredPosition().y) top = view;
    }
    // A size with no boxes has nothing to place a button over, so it gets none.
    if (!top) continue;
    // The size's button sits above its ladder, showing how many estates of that size the streets hold.
    const Vec2 at = top->Rect().AnchoredPosition();
    // Stacks half the box, the gap and half the button on the box's position: a box at y 100 and
    // 20 high, a gap of 4 and a button 16 high give 100 + 10 + 4 + 8 = 122. The button becomes a
    // sibling of the box, so both share one coordinate system.
    engine::Object& button =
        Placed(*top->Parent(), "EstateSize " + std::to_string(type->Size),
               {at.x + layout.CountOffsetX,
                at.y + top->Rect().Height() * 0.5f + layout.CountGap + layout.CountSize.y * 0.5f},
               layout.CountSize);
    // The position was derived from the top box's anchored position, which means the same place
    // only with the same anchors.
    button.Rect().SetAnchors(top->Rect().AnchorMin(), top->Rect().AnchorMax());
    // Alpha 0 keeps the image invisible; it gives the button a surface over its whole rectangle,
    // which the text, taking no presses, would not.
    button.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
    auto& view = button.AddComponent<RealEstateTypeContoller>();
    view.CountText = &AddText(button, layout.CountFontSize, kPen);
    view.CountText->SetFont(engine::TextFont::Hand);
    view.SetModel(type);
  }
}

// Builds two views of the street's one truck, one for each direction, and returns them as forward
// first, reverse second. waiting and waitingReverse are their starting x positions, and y is
// common to both.
std::pair<TruckController*, TruckController*> AttachTruckViews(LocationRowController& street,
                                                               GameConfigurationModel& configuration,
                                                               float waiting, float waitingReverse, float y) {
  LocationRowModel* row = street.Model();
  // A street without a model or without a truck still gets both views, with a null model.
  TruckModel* truck = row ? row->Truck.Get() : nullptr;
  engine::Object& holder = street.GetObject().AddChild("Trucks");
  // The switch sits on the street and not on the holder, so hiding the trucks leaves the object
  // with the switch active.
  auto& show = street.GetObject().AddComponent<ShowOnMapType>();
  show.Configuration = &configuration;
  show.Types = {MapType::IceCreamTruck};
  show.Target = &holder;
  // Called once the configuration, the map types and the target are set.
  show.Wire();
  std::pair<TruckController*, TruckController*> views;
  for (bool reverse : {false, true}) {
    const float x = reverse ? waitingReverse : waiting;
    engine::Object& o = Placed(holder, reverse ? "Truck Reverse" : "Truck", {x, y}, {48, 32});
    auto& image = o.AddComponent<engine::Image>();
    image.SetSprite("Sprites/Truck");
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    // Driving back, the truck faces the other way.
    if (reverse) o.Rect().SetLocalScale(engine::Vec3{-1, 1, 1});
    auto& animator = o.AddComponent<Vector2PropertyAnimator>();
    animator.SetTargetProperty("RectTransform", "AnchoredPosition");
    animator.SetDurationInSeconds(0.4f);
    animator.SetAnimationCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    auto& view = o.AddComponent<TruckController>();
    view.RowController = &street;
    view.PositionAnimator = &animator;
    // Only x is kept, as both trucks travel along a fixed y.
    view.InitialPosition = x;
    view.IsReverse = reverse;
    view.SetModel(truck);
    (reverse ? views.second : views.first) = &view;
  }
  return views;
}

// Builds one group of views for each map variant below a common holder and returns that holder.
// All groups are built whatever map is selected, so the layout and the player must hold the data
// of all of them, and a change of map only switches groups on and off.
engine::Object& BuildVariantViews(engine::Object& map, PlayerModel& player,
                                  GameConfigurationModel& configuration, const ScoreSheetLayout& layout) {
  // A layout that was filled by hand instead of by LoadScoreSheetLayout has no JSON here and would
  // otherwise be dereferenced as null.
  if (!layout.Variants) throw SheetLayoutError("scoresheet.json was read without its \"variants\"");
  const Json& variants = *layout.Variants;
  const LayoutReader r("scoresheet.json");
  const std::string root = "variants";
  auto point = [&](const Json& o, const char* key, const std::string& where) {
    return r.Point(r.Member(o, key, where), where + "." + key);
  };
  auto number = [&](const Json& o, const char* key, const std::string& where) {
    return r.Float(r.Member(o, key, where), where + "." + key);
  };
  const Vec2 mark = point(variants, "markSize", root);
  engine::Object& holder = map.AddChild(r.Text(variants, "object", root));
  holder.Rect().StretchToParent();

  // A group below the holder, shown on its map only; the switch sits on the holder, which stays active.
  auto group = [&](const char* key, std::string& where) -> std::pair<const Json*, engine::Object*> {
    where = root + "." + key;
    // The returned pointer refers into the layout's JSON, so the layout has to outlive its use;
    // here it does, as the groups are used only within this call.
    const Json& g = r.Member(variants, key, root);
    engine::Object& object = holder.AddChild(r.Text(g, "object", where));
    object.Rect().StretchToParent();
    // Each group adds its own switch to the same holder, so the holder ends up with several of
    // them, each with one target.
    auto& show = holder.AddComponent<ShowOnMapType>();
    show.Configuration = &configuration;
    show.Types = {r.Map(g, where)};
    show.Target = &object;
    show.Wire();
    return {&g, &object};
  };
  // Returns the component, from which a caller that needs the object gets it through GetObject.
  auto image = [&](engine::Object& parent, const std::string& name, const std::string& sprite, Vec2 at,
                   Vec2 size) -> engine::Image& {
    engine::Object& o = Placed(parent, name, at, size);
    auto& i = o.AddComponent<engine::Image>();
    i.SetSprite(sprite);
    i.SetPreserveAspect(true);
    i.SetRaycastTarget(false);
    return i;
  };
  // Looks a path up below the player and reports a missing object under the current group's name.
  // The dereference relies on Fail not returning.
  auto model = [&](const std::string& path, const std::string& where) -> engine::Object& {
    engine::Object* o = player.GetObject().Find(path);
    if (!o) r.Fail(where, "needs the sheet's \"" + path + "\", which it lacks");
    return *o;
  };

  // Each call of group overwrites this with its own path, such as "variants.eggs", and the reads
  // that follow use it in their errors. A block must therefore call group before it reads anything
  // else.
  std::string where;
  {
    auto [g, object] = group("eggs", where);
    // The object must exist, but a missing component only yields null, which is passed on as the
    // model.
    auto* eggs = model("EggHunt", where).GetComponent<EasterEggHuntScoreModel>();
    const Vec2 at = point(*g, "position", where);
    const float step = number(*g, "step", where);
    const Json& bands = r.Array(*g, "bands", where);
    // All bands watch the same model and differ only in their limits. Positions grow by the step:
    // starting at x 100 with a step of 40, the third band sits at 100 + 2 * 40 = 180.
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const Json& band = r.Array(bands[i], where + ".bands");
      // Checked before the two elements are read, so the indexing below stays within the band.
      if (band.size() != 2) r.Fail(where + ".bands", "holds a band that is not [min, max]");
      engine::Object& o =
          Placed(*object, "Band " + std::to_string(i), at + Vec2{step * static_cast<float>(i), 0}, mark);
      auto& view = o.AddComponent<EggCheckController>();
      view.Min = r.Int(band[0], where + ".bands");
      view.Max = r.Int(band[1], where + ".bands");
      view.Circle = &image(o, "Circle", r.Text(*g, "sprite", where), {0, 0}, mark);
      view.SetModel(eggs);
    }
  }
  {
    auto [g, object] = group("bunkers", where);
    engine::Object& o = Placed(*object, "Total", point(*g, "position", where), point(*g, "size", where));
    auto& view = o.AddComponent<TotalBunkerCapacityCountController>();
    view.Configuration = &configuration;
    view.BunkerCapacityText = &AddText(o, number(*g, "fontSize", where), kPen);
    view.BunkerCapacityText->SetFont(engine::TextFont::Hand);
    // Shows a figure of the player's streets, so its model is the locations and not an object
    // looked up below the player.
    view.SetModel(player.Locations.Get());
  }
  {
    auto [g, object] = group("bullets", where);
    const Vec2 at = point(*g, "position", where);
    const float step = number(*g, "step", where);
    int i = 0;
    // The models decide how many marks there are; the layout gives just the start and the step.
    for (BulletModel* bullet : model("Bullets", where).GetComponentsInChildren<BulletModel>(true)) {
      engine::Object& o =
          Placed(*object, bullet->GetObject().Name(), at + Vec2{step * static_cast<float>(i++), 0}, mark);
      auto& view = o.AddComponent<BulletController>();
      view.AvailableImage = &image(o, "Available", r.Text(*g, "available", where), {0, 0}, mark);
      view.UsedImage = &image(o, "Used", r.Text(*g, "used", where), {0, 0}, mark);
      view.SetModel(bullet);
    }
  }
  {
    auto [g, object] = group("zombies", where);
    const Json& paths = r.Array(*g, "paths", where);
    const auto models = model("Zombies", where).GetComponentsInChildren<ZombieProgressModel>(true);
    // Pairs models and paths by index and stops at the shorter list, so surplus models get no view
    // and surplus paths are ignored.
    for (std::size_t i = 0; i < models.size() && i < paths.size(); ++i) {
      const std::string at = where + ".paths[" + std::to_string(i) + "]";
      // Starts with no width; the animator set up below drives SizeDelta, which holds width and
      // height together.
      engine::Object& o =
          Placed(*object, models[i]->GetObject().Name(), point(paths[i], "position", at), {0, 127});
      auto& path = o.AddComponent<engine::Image>();
      path.SetSprite(r.Text(*g, "sprite", where));
      path.SetRaycastTarget(false);
      auto& view = o.AddComponent<ZombieProgressController>();
      // Widths are kept in the file's order and must be whole numbers.
      for (const auto& w : r.Array(paths[i], "widths", at))
        view.TargetWidths.push_back(r.Int(w, at + ".widths"));
      auto& width = o.AddComponent<Vector2PropertyAnimator>();
      width.SetTargetProperty("RectTransform", "SizeDelta");
      width.SetDurationInSeconds(0.3f);
      width.SetAnimationCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
      view.ZombiePathWidthAnimator = &width;
      // The two entry marks are children of the path, 20 to the left and right of its anchor
      // point, and the view gets their objects instead of their images.
      view.FirstEntryPath =
          &image(o, "FirstEntryPath", r.Text(*g, "mark", where), {-20, 0}, mark).GetObject();
      view.SecondEntryPath =
          &image(o, "SecondEntryPath", r.Text(*g, "mark", where), {20, 0}, mark).GetObject();
      view.SetModel(models[i]);
    }
  }
  {
    auto [g, object] = group("creamCones", where);
    const Json& positions = r.Array(*g, "positions", where);
    const auto cones = model("IceCream", where).GetComponentsInChildren<CreamConeBonusModel>(true);
    // As with the zombies, the shorter list sets the number of views, and a cone's place in the
    // hierarchy picks its position.
    for (std::size_t i = 0; i < cones.size() && i < positions.size(); ++i) {
      engine::Object& o =
          Placed(*object, cones[i]->GetObject().Name(), r.Point(positions[i], where + ".positions"), mark);
      auto& view = o.AddComponent<CreamConeBonusCheckController>();
      view.SelectionImage = &image(o, "Selection", r.Text(*g, "selection", where), {0, 0}, mark);
      view.StrokeImage = &image(o, "Stroke", r.Text(*g, "stroke", where), {0, 0}, mark);
      view.SetModel(cones[i]);
    }
  }
  {
    auto [g, object] = group("tricks", where);
    const Vec2 at = point(*g, "position", where);
    const float step = number(*g, "step", where);
    int i = 0;
    for (TricksBonusModel* bonus :
         model("TricksBonuses", where).GetComponentsInChildren<TricksBonusModel>(true)) {
      // Twice as wide as one mark, because each entry holds two bonuses side by side.
      engine::Object& o = Placed(*object, bonus->GetObject().Name(),
                                 at + Vec2{step * static_cast<float>(i++), 0}, {mark.x * 2, mark.y});
      auto& view = o.AddComponent<TricksBonusController>();
      const std::string ok = r.Text(*g, "ok", where), ko = r.Text(*g, "ko", where);
      // Half a mark to either side of the middle makes the pair touch without overlapping: marks
      // 20 wide sit at -10 and 10 and fill the width of 40.
      const Vec2 half{mark.x * 0.5f, 0};
      view.FirstBonusOK = &image(o, "FirstBonusOK", ok, Vec2{0, 0} - half, mark);
      // Lies on the same spot as its OK image, so the view has to show at most one of the two for
      // the mark to be readable.
      view.FirstBonusKO = &image(o, "FirstBonusKO", ko, Vec2{0, 0} - half, mark);
      view.SecondBonusOK = &image(o, "SecondBonusOK", ok, half, mark);
      view.SecondBonusKO = &image(o, "SecondBonusKO", ko, half, mark);
      view.Stroke = &image(o, "Stroke", r.Text(*g, "stroke", where), {0, 0}, {mark.x * 2, mark.y});
      view.SetModel(bonus);
    }
  }
  {
    auto [g, object] = group("treats", where);
    auto* treats = model("Treats", where).GetComponent<TreatsBonusesModel>();
    const Vec2 at = point(*g, "position", where);
    const float step = number(*g, "step", where);
    // The count is fixed by the model's type, not by the layout or by an instance, so the entries
    // are built even when the component is missing.
    for (int i = 0; i < static_cast<int>(TreatsBonusesModel::EntryCount); ++i) {
      engine::Object& o =
          Placed(*object, "Treat " + std::to_string(i), at + Vec2{step * static_cast<float>(i), 0}, mark);
      auto& view = o.AddComponent<TreatsBonusCheckController>();
      view.TargetIndex = i;
      engine::Object& value = Placed(o, "Value", {0, 0}, mark);
      // The printed score is written once, at build time, and reads 0 without a model. The
      // number's object is added before the selection and stroke images, so these are drawn over
      // it.
      AddText(value, mark.y * 0.6f, kInk)
          .SetText(std::to_string(treats ? treats->AvailableScores[static_cast<std::size_t>(i)] : 0));
      view.SelectionImage = &image(o, "Selection", r.Text(*g, "selection", where), {0, 0}, mark);
      view.StrokeImage = &image(o, "Stroke", r.Text(*g, "stroke", where), {0, 0}, mark);
      view.SetModel(treats);
    }
  }
  // The holder covers the whole map and stays active; callers should hide it, not a group, to hide
  // all variants, since the switches control the groups.
  return holder;
}

}  // namespace brelvin
