/*
 * Builds the selection panels, the selection frame and the popup in code, as object trees whose
 * controllers already point at their parts. Register puts one builder under each "Prefabs/" path.
 * Those builders share one course: Root makes an inactive object, the parts are added and linked,
 * and Finish wakes it. The selection frame and the popup have no path; they are built directly
 * below a given parent and returned as their controllers.
 */
#include "core/interaction/InteractionPrefabs.h"

#include "core/animation/AwaitableAnimator.h"
#include "core/animation/OnExitBehaviour.h"
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/ListSelectorController.h"
#include "core/interaction/ListSelectorItemController.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "core/interaction/ValidationPanel.h"
#include "engine/AppContext.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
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
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace brelvin {

namespace {

using engine::Object;
using engine::Vec2;

// The sheet's palette: paper, ink, and the blue pen the player writes with.
constexpr engine::Color kInk{0.137f, 0.188f, 0.290f, 1};
// The same ink at 35 % opacity, for list items that are not active.
constexpr engine::Color kFaintInk{0.137f, 0.188f, 0.290f, 0.35f};
constexpr engine::Color kClear{1, 1, 1, 0};

constexpr float kOptionSize = 70;
constexpr float kPanelHeight = 96;
// Width of the card's two end pictures. The middle picture is inset by the same amount, so the
// three meet without a gap or an overlap.
constexpr float kCardEnd = 24;
constexpr float kMotionSeconds = 0.15f;

// Anchors and pivot stay at their defaults; a part that needs others sets them itself afterwards.
Object& Node(Object& parent, const std::string& name, Vec2 size, Vec2 anchoredPosition = {0, 0}) {
  Object& o = parent.AddChild(name);
  o.Rect().SetSizeDelta(size);
  o.Rect().SetAnchoredPosition(anchoredPosition);
  return o;
}

// Stretched over the whole parent, `inset` in from each edge.
Object& Fill(Object& parent, const std::string& name, float inset = 0) {
  Object& o = parent.AddChild(name);
  o.Rect().StretchToParent();
  o.Rect().SetOffsetMin({inset, inset});
  // The upper offset is negative because it counts outwards from the top right corner: an inset of
  // 12 in a 336 x 112 panel leaves 312 x 88.
  o.Rect().SetOffsetMax({-inset, -inset});
  return o;
}

// Pictures ignore presses unless asked, so that decoration does not catch what is meant for the
// surface of a button or an option.
engine::Image& Picture(Object& o, const char* sprite, bool raycast = false) {
  auto& image = o.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.SetRaycastTarget(raycast);
  return image;
}

// An invisible surface that takes presses for its object.
void PressSurface(Object& o) {
  // Unlike Picture, this leaves the raycast target at the image's default, on which the presses
  // depend.
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(kClear);
}

// Labels start on one line and let presses through to the surface behind them; the popup turns
// wrapping on where a text may be long.
engine::Text& Label(Object& o, float fontSize, bool bold) {
  auto& text = o.AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetBold(bold);
  text.SetWrap(false);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(kInk);
  text.SetRaycastTarget(false);
  return text;
}

// The property is named by two strings, so the compiler does not catch a wrong name. Each call
// adds another animator, one per animated property.
template <typename Animator>
Animator& Motion(Object& o, const char* type, const char* member) {
  auto& animator = o.AddComponent<Animator>();
  animator.SetTargetProperty(type, member);
  animator.SetDurationInSeconds(kMotionSeconds);
  animator.SetAnimationCurve(engine::AnimationCurve::EaseOut());
  return animator;
}

Object& Root(engine::Scene& scene, Object* parent, const char* name, Vec2 size) {
  Object& root = scene.CreateObject(name, parent);
  // Built inactive, woken once laid out: components start with their fields in place.
  root.SetActive(false);
  root.Rect().SetSizeDelta(size);
  return root;
}

Object& Finish(Object& root) {
  root.SetActive(true);
  return root;
}

// One option of a selector: a press surface with its picture and its text, greyed out by its group.
SelectorOptionController& BuildOption(Object& option) {
  option.Rect().SetSizeDelta({kOptionSize, kOptionSize});
  PressSurface(option);
  option.AddComponent<engine::CanvasGroup>();
  // LayOutOptions gets this handler back with GetComponent and relies on its being there.
  option.AddComponent<PointerHandler>();
  auto& controller = option.AddComponent<SelectorOptionController>();
  Object& image = Node(option, "Image", {50, 50});
  controller.Image = &Picture(image, "");
  Object& text = Fill(option, "Text");
  // Inter draws smaller than its size says beside DejaVu; 36 keeps the option as easy to read as before.
  controller.Text = &Label(text, 36, true);
  controller.OnValidate();
  return controller;
}

// A selector panel: the card, the frame around the chosen option, and the row of options.
SelectorController& BuildSelector(Object& root) {
  auto& selector = root.AddComponent<SelectorController>();
  // The background is the root's own rect: the card is stretched over the root, so a width given
  // to the background reaches the card too.
  selector.Background = &root.Rect();
  InteractionPrefabs::BuildPanelCard(root);
  Object& outline = Node(root, "Outline", {65, 65});
  Picture(outline, "Sprites/SelectionOptionOutline");
  // Two animators of one type on one object, told apart by their target property, so that the
  // frame can move and resize at the same time.
  Motion<Vector2PropertyAnimator>(outline, "RectTransform", "SizeDelta");
  Motion<Vector2PropertyAnimator>(outline, "RectTransform", "AnchoredPosition");
  selector.OutlineSelector = &outline;
  // The width starts at 0 because the fitter below takes it from the options in the row; the
  // height stays fixed.
  Object& options = Node(root, "Options", {0, kOptionSize});
  auto& row = options.AddComponent<engine::HorizontalLayoutGroup>();
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  // Without expansion the options keep their own size instead of being spread over the row.
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  options.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  selector.ListContent = &options;
  return selector;
}

// Options laid out in the template itself; each press chooses its option.
void LayOutOptions(SelectorController& selector, const std::vector<Option>& options) {
  // Needs the row that BuildSelector makes, so that call comes first.
  Object& row = *selector.ListContent.Get();
  for (std::size_t i = 0; i < options.size(); ++i) {
    auto& option = BuildOption(row.AddChild("Item " + std::to_string(i)));
    // The index is the option's place in the given list, so reordering a list changes what a
    // choice means to the code that reads it.
    option.Index = static_cast<std::int32_t>(i);
    option.SourceText = options[i].Text;
    option.SourceSprite = options[i].Sprite;
    // BuildOption has already called this once, before the index and the sources were set, hence
    // the second call.
    option.OnValidate();
    // The handler captures Refs, tested at each press, so a press that arrives after the panel or
    // the option is gone does nothing.
    engine::Ref<SelectorController> owner(selector);
    engine::Ref<SelectorOptionController> self(option);
    option.GetComponent<PointerHandler>()->PointerDownEvent.Add([owner, self](PointerHandler&) {
      if (owner && self) owner->Select(*self);
    });
    selector.Options.emplace_back(&option);
  }
  // Comes after the loop, when the options are all in place; the panels laid out this way start
  // with a root of width 0.
  selector.ComputeBackgroundWidth();
}

engine::Button& RoundButton(Object& parent, const char* name, const char* sprite, float x) {
  Object& o = Node(parent, name, {64, 64}, {x, 0});
  // The picture takes the presses itself, as the button has no other surface to be hit on.
  Picture(o, sprite, true);
  return o.AddComponent<engine::Button>();
}

Object& FilledOrEmptySelectorPanel(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "FilledOrEmptySelectorPanel", {0, kPanelHeight});
  auto& selector = BuildSelector(root);
  // The order carries meaning: the empty box gets index 0 and the filled one index 1, the way a
  // selector model counts unticked and ticked.
  LayOutOptions(selector,
                {{std::nullopt, scene.Context().Resources().LoadSprite("Sprites/SelectionBoxEmpty")},
                 {std::nullopt, scene.Context().Resources().LoadSprite("Sprites/SelectionBoxFilled")}});
  return Finish(root);
}

// Leaves the row of options empty. No width is computed here either, so the panel keeps its
// nominal 40 until something sizes it.
Object& GenericSelectorPanel(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "GenericSelectorPanel", {40, kPanelHeight});
  BuildSelector(root);
  return Finish(root);
}

// The texts 7, 4 and 1 get the indexes 0, 1 and 2: a chosen option's index is a place in the list,
// not a number of points.
Object& TempAgencyNumberListSelectorPanel(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "TempAgencyNumberListSelectorPanel", {0, kPanelHeight});
  auto& selector = BuildSelector(root);
  // The points of the agency's score boxes, first to last.
  LayOutOptions(selector, {{"7", {}}, {"4", {}}, {"1", {}}});
  return Finish(root);
}

// A single option as a template of its own. It has a PointerHandler, but nothing here connects its
// presses to a selector, as LayOutOptions does for its options.
Object& GenericSelectorItem(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "GenericSelectorItem", {kOptionSize, kOptionSize});
  BuildOption(root);
  return Finish(root);
}

Object& AddOrRemoveEditionPanel(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "AddOrRemoveEditionPanel", {200, kPanelHeight});
  auto& panel = root.AddComponent<AddOrRemoveEditionPanelController>();
  InteractionPrefabs::BuildPanelCard(root);
  engine::Ref<AddOrRemoveEditionPanelController> owner(panel);
  // With centres at -45 and 45, the 64-wide buttons are 26 apart. The callback tests its Ref
  // first, so it does nothing once the panel is gone.
  RoundButton(root, "Remove", "Sprites/SelectionMinus", -45).OnClick().Add([owner] {
    if (owner) owner->Remove();
  });
  RoundButton(root, "Add", "Sprites/SelectionPlus", 45).OnClick().Add([owner] {
    if (owner) owner->Add();
  });
  return Finish(root);
}

Object& ListSelectorItem(engine::Scene& scene, Object* parent) {
  // The size fits NumberListSelectorPanel, whose marker is 64 wide and whose content is 90 high;
  // change them together.
  Object& root = Root(scene, parent, "ListSelectorItem", {64, 90});
  auto& item = root.AddComponent<ListSelectorItemController>();
  Object& layout = Fill(root, "Layout");
  item.Layout = &layout;
  Object& text = Fill(layout, "Text");
  item.Text = &Label(text, 46, true);
  item.ActiveColor = kInk;
  item.InactiveColor = kFaintInk;
  return Finish(root);
}

Object& NumberListSelectorPanel(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "NumberListSelectorPanel", {336, 112});
  auto& list = root.AddComponent<ListSelectorController>();
  InteractionPrefabs::BuildPanelCard(root);
  Picture(Node(root, "Marker", {64, 84}), "Sprites/SelectionListMarker");
  Object& viewport = Fill(root, "Viewport", 12);
  // The labels of the list items ignore presses, so this surface catches them for the whole
  // viewport, on the object that also holds the scroller.
  PressSurface(viewport);
  // Clips the row of items, which may be wider than the viewport.
  viewport.AddComponent<engine::RectMask>();
  auto& scroller = viewport.AddComponent<engine::ScrollSnap>();
  // The content's left edge sits at the middle of the view: an item's distance from the middle is then its
  // own position plus the content's offset.
  Object& content = viewport.AddChild("Content");
  // For example, an item whose own position is 96 stands in the middle when the content's offset
  // is -96.
  content.Rect().SetPivot({0, 0.5f});
  content.Rect().SetSizeDelta({0, 90});
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.SetChildAlignment(engine::TextAnchor::MiddleLeft);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  // The content widens with its items. Because its pivot is on the left edge it grows to the
  // right, and that edge stays where it is.
  content.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  scroller.SetContent(&content.Rect());
  list.ScrollContent = &content;
  list.SetScroller(&scroller);
  return Finish(root);
}

Object& Validation(engine::Scene& scene, Object* parent) {
  Object& root = Root(scene, parent, "Validation", {176, kPanelHeight});
  // Above the element it is opened on.
  root.Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
  // The panel's bottom edge is measured from the parent's top edge, so the 8 below is the gap
  // between them: at 96 high, the panel covers 8 to 104 units above the parent.
  root.Rect().SetPivot({0.5f, 0});
  root.Rect().SetAnchoredPosition({0, 8});
  auto& panel = root.AddComponent<ValidationPanel>();
  InteractionPrefabs::BuildPanelCard(root);
  // No click is connected here, unlike on the plus and minus buttons: the panel component receives
  // the buttons themselves.
  panel.CancelButton = &RoundButton(root, "Cancel", "Sprites/SelectionCancel", -42);
  panel.ValidationButton = &RoundButton(root, "Validate", "Sprites/SelectionValidate", 42);
  return Finish(root);
}

}  // namespace

// Lays the card out in three pieces so that only the middle one stretches with the panel: at a
// width of 200 the ends keep 24 each and the middle gets 152. The panel must be at least 48 wide
// for the ends not to overlap.
void InteractionPrefabs::BuildPanelCard(Object& panel) {
  Object& card = Fill(panel, "Card");
  Object& left = card.AddChild("Left");
  left.Rect().SetAnchors({0, 0}, {0, 1});
  left.Rect().SetPivot({0, 0.5f});
  // The anchors span the card from bottom to top, so a height of 0 here means the card's full
  // height, whatever the panel's size.
  left.Rect().SetSizeDelta({kCardEnd, 0});
  Picture(left, "Sprites/SelectionPanelLeft");
  Object& middle = Fill(card, "Middle");
  middle.Rect().SetOffsetMin({kCardEnd, 0});
  middle.Rect().SetOffsetMax({-kCardEnd, 0});
  Picture(middle, "Sprites/SelectionPanelMiddle");
  Object& right = card.AddChild("Right");
  right.Rect().SetAnchors({1, 0}, {1, 1});
  right.Rect().SetPivot({1, 0.5f});
  right.Rect().SetSizeDelta({kCardEnd, 0});
  Picture(right, "Sprites/SelectionPanelRight");
}

// The paths are the contract with the callers: ActionPanelUtil puts "Prefabs/" before the template
// name it is given, so "Validation" leads to the last entry.
void InteractionPrefabs::Register(engine::Resources& resources) {
  resources.RegisterPrefab("Prefabs/FilledOrEmptySelectorPanel", FilledOrEmptySelectorPanel);
  resources.RegisterPrefab("Prefabs/GenericSelectorPanel", GenericSelectorPanel);
  resources.RegisterPrefab("Prefabs/AddOrRemoveEditionPanel", AddOrRemoveEditionPanel);
  resources.RegisterPrefab("Prefabs/NumberListSelectorPanel", NumberListSelectorPanel);
  resources.RegisterPrefab("Prefabs/TempAgencyNumberListSelectorPanel", TempAgencyNumberListSelectorPanel);
  resources.RegisterPrefab("Prefabs/GenericSelectorItem", GenericSelectorItem);
  resources.RegisterPrefab("Prefabs/ListSelectorItem", ListSelectorItem);
  resources.RegisterPrefab("Prefabs/Validation", Validation);
}

// Returned inactive and with size 0, unlike the templates: waking it is left to the code that
// shows it.
SelectionIndicatorController& InteractionPrefabs::BuildSelectionIndicator(engine::Object& parent) {
  Object& root = parent.AddChild("SelectionIndicator");
  root.SetActive(false);
  root.Rect().SetSizeDelta({0, 0});
  Picture(root, "Sprites/SelectionIndicatorFrame");
  auto& indicator = root.AddComponent<SelectionIndicatorController>();
  // Position is a Vec3 and SizeDelta a Vec2, hence the two kinds of animator on one object.
  indicator.PositionAnimator = &Motion<Vector3PropertyAnimator>(root, "RectTransform", "Position");
  indicator.SizeAnimator = &Motion<Vector2PropertyAnimator>(root, "RectTransform", "SizeDelta");
  return indicator;
}

}  // namespace brelvin

namespace brelvin {

namespace {

// Built at the first call and then shared by every popup. It is handed out as const because a
// change made for one popup would show in the others.
std::shared_ptr<const engine::AnimatorController> PopupAnimations() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    // The default state has no tracks, so a new box waits in it without being animated until
    // another state is played.
    c->AddState("Hidden");
    // Each state is filled in before the next one is added, so no reference to a state is used
    // after a later AddState.
    auto& appear = c->AddState(PopupController::kAppearState);
    appear.length = 0.2f;
    // The curve takes start time, start value, end time and end value: the alpha goes from 0 to 1
    // in 0.2 seconds. The end times repeat the state's length, so change them together.
    appear.tracks.push_back({"", "CanvasGroup", "Alpha", engine::AnimationCurve::EaseOut(0, 0, 0.2f, 1)});
    // The same curve drives x and y, so the box grows from 92 % to full size without distortion.
    appear.tracks.push_back(
        {"", "RectTransform", "LocalScale.x", engine::AnimationCurve::EaseOut(0, 0.92f, 0.2f, 1)});
    appear.tracks.push_back(
        {"", "RectTransform", "LocalScale.y", engine::AnimationCurve::EaseOut(0, 0.92f, 0.2f, 1)});
    auto& disappear = c->AddState(PopupController::kDisappearState);
    disappear.length = 0.15f;
    // Closing only fades the box, in 0.15 seconds; its scale has no track in this state.
    disappear.tracks.push_back({"", "CanvasGroup", "Alpha", engine::AnimationCurve::EaseIn(0, 1, 0.15f, 0)});
    disappear.exitBehaviours.push_back(std::make_shared<OnExitBehaviour>());
    c->SetDefaultState("Hidden");
    return c;
  }();
  return controller;
}

}  // namespace

// Visibility is held back at two places: the overlay's image is disabled and the box is inactive.
// The finished popup is therefore awake but shows nothing until both are switched on.
PopupController& InteractionPrefabs::BuildPopup(engine::Object& parent) {
  Object& root = parent.AddChild("Popup");
  root.SetActive(false);
  root.Rect().StretchToParent();
  auto& popup = root.AddComponent<PopupController>();

  Object& overlay = Fill(root, "Overlay");
  auto& shade = overlay.AddComponent<engine::Image>();
  shade.SetColor({0.10f, 0.08f, 0.05f, 0.35f});
  shade.SetEnabled(false);
  popup.Overlay = &shade;

  // Centred; the controller sizes it to what it shows and places its parts from its top edge.
  Object& box = root.AddChild("Box");
  box.SetActive(false);
  // The Alpha tracks drive this group. It sits on the box and not on the root, so the overlay does
  // not fade along with it.
  box.AddComponent<engine::CanvasGroup>();
  box.AddComponent<engine::Animator>().SetController(PopupAnimations());
  box.AddComponent<AwaitableAnimator>();
  popup.Popup = &box;
  popup.PopupRectTransform = &box.Rect();

  Object& background = Fill(box, "Background");
  // Takes presses, so that one beside the buttons lands on the box and not on what lies behind it.
  popup.Background = &Picture(background, "Sprites/Popup", true);

  // Read from the controller, which must therefore exist by now. The rows take the value once;
  // changing Padding later does not by itself resize them.
  const float inset = popup.Padding;
  // A part across the box, `inset` in from either side, anchored to the box's top edge.
  auto row = [&](const char* name) -> Object& {
    Object& o = box.AddChild(name);
    o.Rect().SetAnchors({0, 1}, {1, 1});
    o.Rect().SetPivot({0.5f, 1});
    // With anchors at both sides the width is relative to the box: an inset of 20 in a box 400
    // wide would leave 360. The height of 0 is only a start.
    o.Rect().SetSizeDelta({-2 * inset, 0});
    return o;
  };
  auto& titleText = Label(row("Title"), 30, true);
  // Label turned wrapping off, but a title has to stay within the width of its row.
  titleText.SetWrap(true);
  popup.TitleText = &titleText;

  popup.ContentImage = &Picture(row("Content"), "");

  Object& loading = box.AddChild("Loading");
  // Anchored to one point and not across the box like the rows, so the indicator stays a 64 x 64
  // square at any box width.
  loading.Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
  loading.Rect().SetPivot({0.5f, 1});
  loading.Rect().SetSizeDelta({64, 64});
  Picture(loading, "Sprites/SelectionBusy");
  popup.LoadingIndicator = &loading;
  auto& loadingLabel = Label(row("LoadingText"), 26, false);
  loadingLabel.SetWrap(true);
  popup.LoadingText = &loadingLabel;

  // Wide buttons with their word beside the sign: 72 units high, so that they stay finger-sized.
  constexpr float kButtonWidth = 164;
  constexpr float kButtonHeight = 72;
  constexpr float kButtonGap = 20;
  auto placeButton = [&](const char* name, const char* sprite, const char* word, float x) -> engine::Button& {
    Object& o = box.AddChild(name);
    o.Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    o.Rect().SetPivot({0.5f, 1});
    o.Rect().SetSizeDelta({kButtonWidth, kButtonHeight});
    o.Rect().SetAnchoredPosition({x, 0});
    // Added directly because Picture would turn the raycast target off, and the button needs a
    // surface to be pressed on.
    o.AddComponent<engine::Image>().SetSprite("Sprites/Button");
    Object& sign = o.AddChild("Sign");
    sign.Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    sign.Rect().SetSizeDelta({44, 44});
    sign.Rect().SetAnchoredPosition({38, 0});
    Picture(sign, sprite);
    Object& label = o.AddChild("Label");
    label.Rect().StretchToParent();
    // The word gets what the sign leaves free: 164 - 68 - 12 = 84 units, on one line.
    label.Rect().SetOffsetMin({68, 0});
    label.Rect().SetOffsetMax({-12, 0});
    auto& text = Label(label, 26, true);
    text.SetText(word);
    return o.AddComponent<engine::Button>();
  };
  // The controller is given the measures the buttons were built with, so both sides must keep
  // using these constants.
  popup.ButtonWidth = kButtonWidth;
  popup.ButtonGap = kButtonGap;
  // Half a button plus half the gap, (164 + 20) / 2 = 92: the buttons cover -174 to -10 and 10 to
  // 174, with 20 between them.
  const float x = (kButtonWidth + kButtonGap) / 2;
  popup.CancelButton = &placeButton("Cancel", "Sprites/Cancel", "Cancel", -x);
  popup.ValidateButton = &placeButton("Validate", "Sprites/Validate", "OK", x);
  // Found by the name that placeButton gives the child; renaming it there breaks this lookup,
  // whose result is used without a test.
  popup.CancelLabel = popup.CancelButton->GetObject().Find("Label")->GetComponent<engine::Text>();
  popup.ValidateLabel = popup.ValidateButton->GetObject().Find("Label")->GetComponent<engine::Text>();

  // Comes last, when the controller's parts are linked. It wakes the root alone, as the box was
  // switched off separately.
  root.SetActive(true);
  return popup;
}

}  // namespace brelvin
