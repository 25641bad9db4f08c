/*
 * Builds the number rail and its single strip entry as object trees in code, and registers both by
 * path. Small helpers add a child, a picture, a label or an animator; the two template functions
 * combine them and hand the finished parts to the controllers as references. Presses on the empty
 * and roundabout choices go straight to the rail, while the strip's presses pass through
 * RailStripInput and its drags through RailScroller. Each template stays inactive while it is
 * assembled and is activated once its fields are set.
 */
#include "game/flow/RailPrefabs.h"

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/Option.h"
#include "core/interaction/SelectorController.h"
#include "engine/AppContext.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/RailController.h"
#include "game/flow/RailItemController.h"
#include "game/flow/RailScroller.h"
#include "game/flow/RailStripInput.h"

#include <string>

namespace brelvin {

namespace {

using engine::Object;
using engine::Vec2;

// The printed sheet's palette: ink on paper, and the blue pen of what the player writes.
constexpr engine::Color kFaintInk{0.137f, 0.192f, 0.247f, 0.40f};
constexpr engine::Color kPen{0.122f, 0.310f, 0.820f, 1};
constexpr engine::Color kClear{1, 1, 1, 0};

constexpr float kPanelWidth = 420;
constexpr float kPanelHeight = RailController::kTemplateHeight;
constexpr float kStripWidth = 200;
// Also used as the entry's MaxDistanceFromCenter: an entry 28 units off the middle has a centre
// weight of 0.5, and one 56 or more units off has 0.
constexpr float kEntryWidth = 56;
constexpr float kChoiceSize = 60;
constexpr float kMotionSeconds = 0.15f;

Object& Node(Object& parent, const std::string& name, Vec2 size, Vec2 at = {0, 0}) {
  Object& o = parent.AddChild(name);
  o.Rect().SetSizeDelta(size);
  o.Rect().SetAnchoredPosition(at);
  return o;
}

Object& Fill(Object& parent, const std::string& name) {
  Object& o = parent.AddChild(name);
  o.Rect().StretchToParent();
  return o;
}

// Raycasts are off unless asked for, so a decoration laid over a button or the strip does not take
// its presses.
engine::Image& Picture(Object& o, const char* sprite, bool raycast = false) {
  auto& image = o.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(raycast);
  return image;
}

engine::Text& Label(Object& o, float size, bool bold, engine::Color colour) {
  auto& text = o.AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetBold(bold);
  text.SetWrap(false);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(colour);
  text.SetRaycastTarget(false);
  return text;
}

// One animator drives one RectTransform property. Calling this twice on the same object gives it
// two independent animators, as the outline needs for its size and its position.
Vector2PropertyAnimator& Motion(Object& o, const char* member) {
  auto& animator = o.AddComponent<Vector2PropertyAnimator>();
  animator.SetTargetProperty("RectTransform", member);
  animator.SetDurationInSeconds(kMotionSeconds);
  animator.SetAnimationCurve(engine::AnimationCurve::EaseOut());
  return animator;
}

// The picture is a raycast target here, unlike the decorations, because it is the surface the
// button is pressed on.
engine::Button& Choice(Object& parent, const char* name, const char* sprite, float x) {
  Object& o = Node(parent, name, {kChoiceSize, kChoiceSize}, {x, 0});
  Picture(o, sprite, true);
  o.AddComponent<engine::CanvasGroup>();
  return o.AddComponent<engine::Button>();
}

// One of the rail's selectors: the framework's selector panel, hidden until the house or the map has use
// for it.
SelectorController& Selector(Object& extras, const char* name, const char* prefab) {
  // The copy is renamed because two selectors come from the same generic template. It is looked up
  // by component afterwards, and a template without a SelectorController throws here rather than
  // leaving the rail with an empty reference.
  Object& o = extras.Context().Resources().Instantiate(prefab, extras);
  o.SetName(name);
  o.SetActive(false);
  auto* selector = o.GetComponent<SelectorController>();
  if (!selector) throw std::logic_error(std::string("the template ") + prefab + " has no selector");
  return *selector;
}

// The scaling applies to the Layout child, not to the root, so the root keeps its 56-unit width
// for the strip's row while the number inside grows and shrinks.
Object& NumberRailItem(engine::Scene& scene, Object* parent) {
  Object& root = scene.CreateObject("NumberRailItem", parent);
  root.SetActive(false);
  root.Rect().SetSizeDelta({kEntryWidth, 80});
  auto& item = root.AddComponent<RailItemController>();
  Object& layout = Fill(root, "Layout");
  item.Layout = &layout;
  item.RailText = &Label(Fill(layout, "Text"), 44, true, kPen);
  Object& bis = Node(layout, "Bis", {kEntryWidth, 18}, {0, -30});
  item.BisText = &Label(bis, 15, true, kPen);
  // The numbers offered are the ones the player writes: in the hand, as in the houses.
  item.RailText->SetFont(engine::TextFont::Hand);
  item.BisText->SetFont(engine::TextFont::Hand);
  item.BisText->SetText("bis");
  // The bis mark and the badge start hidden, in step with ShowBis and ShowPenaltyFree, which are
  // false by default.
  item.BisText->SetEnabled(false);
  Object& badge = Node(layout, "PenaltyFree", {18, 18}, {20, 26});
  item.PenaltyFreeImage = &Picture(badge, "Sprites/BisPenaltyFree");
  item.PenaltyFreeImage->SetEnabled(false);
  // These replace the controller's own defaults, so the entry follows the palette above.
  item.ActiveColor = kPen;
  item.InactiveColor = kFaintInk;
  // The middle entry stands out, its neighbours a step back; a dragged strip blends between them.
  item.MaxDistanceFromCenter = kEntryWidth;
  root.SetActive(true);
  return root;
}

Object& HouseNumberSelectorPanel(engine::Scene& scene, Object* parent) {
  Object& root = scene.CreateObject("HouseNumberSelectorPanel", parent);
  root.SetActive(false);
  root.Rect().SetSizeDelta({kPanelWidth, kPanelHeight});
  root.Rect().SetLocalScale({RailController::kTemplateScale, RailController::kTemplateScale, 1});
  auto& rail = root.AddComponent<RailController>();
  InteractionPrefabs::BuildPanelCard(root);

  // Behind the choices: the frame around the current one, and the marker of the strip's middle.
  Object& outline =
      Node(root, "Outline", RailController::kChoiceOutlineSize, {-RailController::kChoiceOffset, 0});
  // The outline must stretch freely: its size is animated, and a preserved aspect would keep the
  // picture from following the rectangle.
  auto& outlineImage = Picture(outline, "Sprites/SelectionOptionOutline");
  outlineImage.SetPreserveAspect(false);
  Motion(outline, "SizeDelta");
  Motion(outline, "AnchoredPosition");
  rail.OutlineSelector = &outline;
  Picture(Node(root, "Marker", {kEntryWidth + 6, 74}), "Sprites/SelectionListMarker")
      .SetPreserveAspect(false);

  engine::Button& empty =
      Choice(root, "EmptyButton", "Sprites/SelectionCancel", -RailController::kChoiceOffset);
  rail.EmptyButton = &empty;
  engine::Button& roundabout =
      Choice(root, "RoundaboutButton", "Sprites/Roundabout", RailController::kChoiceOffset);
  rail.RoundaboutButton = &roundabout;
  // The cross fills the roundabout button as its child and starts hidden. It takes no raycasts, so
  // a press on it still reaches the button below.
  Object& forbidden = Fill(roundabout.GetObject(), "ForbiddenRoundabout");
  Picture(forbidden, "Sprites/HouseForbidden");
  forbidden.SetActive(false);
  rail.ForbiddenRoundabout = &forbidden;
  // The click handlers hold a Ref rather than a plain pointer, so a click that arrives after the
  // rail is gone does nothing.
  engine::Ref<RailController> owner(rail);
  empty.OnClick().Add([owner] {
    if (owner) owner->SelectEmpty();
  });
  roundabout.OnClick().Add([owner] {
    if (owner) owner->SelectRoundabout();
  });

  // The strip: a masked viewport that takes presses and drags, its content's left edge at the middle.
  Object& viewport = Node(root, "Strip", {kStripWidth, 80});
  // A fully transparent image gives the viewport a surface to press and drag on without drawing
  // anything.
  viewport.AddComponent<engine::Image>().SetColor(kClear);
  viewport.AddComponent<engine::RectMask>();
  rail.StripGroup = &viewport.AddComponent<engine::CanvasGroup>();
  auto& scroller = viewport.AddComponent<RailScroller>();
  scroller.SetSnapDuration(0.22f);
  viewport.AddComponent<RailStripInput>().Rail = &rail;
  Object& content = viewport.AddChild("Content");
  // With the pivot on the left edge, the content widens to the right only: one more 56-unit entry
  // leaves the first entry where it was. A centred pivot would shift the whole row by half of each
  // added width.
  content.Rect().SetPivot({0, 0.5f});
  content.Rect().SetSizeDelta({0, 80});
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.SetChildAlignment(engine::TextAnchor::MiddleLeft);
  // Entries keep their own size; otherwise the row would share out its spare room among them and
  // their steps would no longer be even.
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  content.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  // The scroller moves the same content that the rail fills, so both references must point to this
  // object.
  scroller.SetContent(&content.Rect());
  rail.ScrollContent = &content;
  rail.SetScroller(&scroller);

  // The house's other marks, each the framework's selector panel; the rail shows those that apply.
  Object& extras = Node(root, "Extras", {0, 0});
  rail.Extras = &extras;
  rail.PoolSelector = &Selector(extras, "PoolSelector", "Prefabs/FilledOrEmptySelectorPanel");
  SelectorController& truck = Selector(extras, "TruckSelector", "Prefabs/GenericSelectorPanel");
  // The truck's way along the street, as arrows: forward from the left end, reverse from the right.
  truck.SetOptions({{"\u2192", {}}, {"\u2190", {}}});
  rail.TruckSelector = &truck;
  SelectorController& trick = Selector(extras, "TrickOrTreat", "Prefabs/GenericSelectorPanel");
  trick.SetItems(std::vector<std::string>{"Sprites/TrickStroke", "Sprites/TreatStroke"});
  rail.TrickOrTreat = &trick;

  // Activation comes last, so the rail's components go live with their references already set.
  root.SetActive(true);
  return root;
}

}  // namespace

// The framework's panels are registered too because building the rail instantiates its selectors
// by path, and those paths must resolve by then.
void RailPrefabs::Register(engine::Resources& resources) {
  InteractionPrefabs::Register(resources);
  resources.RegisterPrefab("Prefabs/HouseNumberSelectorPanel", HouseNumberSelectorPanel);
  // The path comes from the rail's own constant, so the rail and this registration cannot drift
  // apart.
  resources.RegisterPrefab(RailController::kItemTemplate, NumberRailItem);
}

}  // namespace brelvin
