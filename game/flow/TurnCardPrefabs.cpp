/*
 * Builds the turn cards, their hands and the temp agency panel out of plain scene objects, and
 * registers the builders under their prefab names. BuildCard is the shared piece: BuildHand and
 * FillSlots both call it with the one group their cards share, while the registered single card
 * gets no group. Animation tracks find their targets by child path, so the object names used here
 * and the paths in the tracks must change together. Each builder keeps its new root inactive until
 * its parts are in place.
 */
#include "game/flow/TurnCardPrefabs.h"

#include "core/animation/AwaitableAnimator.h"
#include "core/animation/OnExitBehaviour.h"
#include "core/interaction/ValidationPanel.h"
#include "core/layout/FitScaleToParent.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/TempAgencyActionPanel.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"

#include <fmt/format.h>

#include <memory>

namespace brelvin {

namespace {

using engine::Object;

// The printed ink of the sheet.
constexpr engine::Color kInk{0.137f, 0.188f, 0.290f, 1};
// How far below its resting place a face starts its entry. The curves use it negated, running from
// -60 up to 0.
constexpr float kEnterDrop = 60;
constexpr float kEnterSeconds = 0.3f;
constexpr float kFadeSeconds = 0.25f;

// Idle holds the opacity of "Face" at 1 and hide eases it from 1 to 0 over 0.25 s.
std::shared_ptr<engine::AnimatorController> CardStates() {
  // Each card has its own: nothing of one app is shared with another.
  auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    auto& idle = c->AddState(TurnCardController::IdleState);
    // A constant track rather than none: playing idle writes full opacity again after a hide has
    // left the face at 0.
    idle.tracks.push_back({"Face", "CanvasGroup", "Alpha", engine::AnimationCurve::Constant(0, 1, 0.01f, 1)});
    auto& hide = c->AddState(TurnCardController::HideState);
    hide.tracks.push_back(
        {"Face", "CanvasGroup", "Alpha", engine::AnimationCurve::EaseIn(0, 1, kFadeSeconds, 0)});
    hide.exitBehaviours.push_back(std::make_shared<OnExitBehaviour>());
    c->SetDefaultState(TurnCardController::IdleState);
    return c;
  }();
  return controller;
}

}  // namespace

// `group` may be null, which leaves the card's Parent unset. The root becomes active only after
// the controller has its group, text and picture and the animator has its states.
TurnCardController& TurnCardPrefabs::BuildCard(Object& parent, const std::string& name,
                                               TurnCardGroup* group) {
  Object& root = parent.AddChild(name);
  root.SetActive(false);
  root.Rect().SetSizeDelta({CardWidth, CardHeight});
  // The press surface: the whole card.
  root.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
  // Separate from the group on "Face": the idle and hide tracks write only that one, so an opacity
  // set here is not overwritten by them.
  root.AddComponent<engine::CanvasGroup>();
  auto& card = root.AddComponent<TurnCardController>();
  card.Parent = group;

  Object& face = root.AddChild("Face");
  face.Rect().StretchToParent();
  face.AddComponent<engine::CanvasGroup>();
  auto& front = face.AddComponent<engine::Image>();
  front.SetSprite("Sprites/CardFront");
  // The face, the number and the picture all decline raycasts, so a press reaches the root's
  // transparent image. That image also stays put while the face slides in.
  front.SetRaycastTarget(false);

  Object& number = face.AddChild("StreetNumber");
  number.Rect().SetAnchors({0, 1}, {1, 1});
  number.Rect().SetPivot({0.5f, 1});
  number.Rect().SetSizeDelta({-16, 78});
  number.Rect().SetAnchoredPosition({0, -10});
  auto& text = number.AddComponent<engine::Text>();
  text.SetFontSize(60);
  text.SetBold(true);
  text.SetWrap(false);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(kInk);
  text.SetRaycastTarget(false);
  card.StreetNumberText = &text;

  Object& effect = face.AddChild("Effect");
  effect.Rect().SetAnchors({0.5f, 0}, {0.5f, 0});
  effect.Rect().SetPivot({0.5f, 0});
  // The picture reaches from 14 to 82 above the bottom edge. On a card 170 high its top is 88
  // below the upper edge, exactly where the number's box (10 + 78) ends, so enlarging either makes
  // them overlap.
  effect.Rect().SetSizeDelta({68, 68});
  effect.Rect().SetAnchoredPosition({0, 14});
  auto& picture = effect.AddComponent<engine::Image>();
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  card.EffectImage = &picture;

  root.AddComponent<engine::Animator>().SetController(CardStates());
  root.AddComponent<AwaitableAnimator>();
  root.SetActive(true);
  return card;
}

// State j holds the faces of cards 1 to j-1 at 0 and slides face j from -60 to 0. For three cards,
// state 2 has two tracks: Card1 held, Card2 sliding. Card3 has no track there and is left alone.
void TurnCardPrefabs::AddEntryAnimations(Object& hand, int count) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Rest");
  for (int j = 1; j <= count; ++j) {
    auto& state = controller->AddState(fmt::format(TurnCardController::EnterStateFormat, j));
    for (int k = 1; k < j; ++k)
      state.tracks.push_back({fmt::format("Card{}/Face", k), "RectTransform", "AnchoredPosition.y",
                              engine::AnimationCurve::Constant(0, 0, kEnterSeconds, 0)});
    state.tracks.push_back({fmt::format("Card{}/Face", j), "RectTransform", "AnchoredPosition.y",
                            engine::AnimationCurve::EaseOut(0, -kEnterDrop, kEnterSeconds, 0)});
  }
  // "Rest" has no tracks, so by default no face is moved until an entry state is played.
  controller->SetDefaultState("Rest");
  // An animator already on the hand is reused and given the new controller, so calling this again
  // replaces the entry states instead of adding a second animator.
  engine::Animator* animator = hand.GetComponent<engine::Animator>();
  if (!animator) animator = &hand.AddComponent<engine::Animator>();
  animator->SetController(std::move(controller));
  if (!hand.GetComponent<AwaitableAnimator>()) hand.AddComponent<AwaitableAnimator>();
}

// Unlike a hand built by BuildHand, where one animator knows every card's entry, each slot here
// gets its own animator with just one entry state. Call it once per area, since every call adds
// another card to each slot.
std::vector<TurnCardController*> TurnCardPrefabs::FillSlots(Object& area) {
  TurnCardGroup* group = area.GetComponent<TurnCardGroup>();
  if (!group) group = &area.AddComponent<TurnCardGroup>();
  std::vector<TurnCardController*> cards;
  const std::size_t count = area.ChildCount();
  for (std::size_t i = 0; i < count; ++i) {
    Object& slot = area.Child(i);
    // State numbers start at 1 while child indices start at 0: the first slot's state is
    // "CardEnter1Animation".
    const int j = static_cast<int>(i) + 1;
    // The card keeps its drawn size and is shrunk to its slot, which the screen's layout sizes.
    Object& fit = slot.AddChild("Fit");
    fit.Rect().SetSizeDelta({CardWidth, CardHeight});
    fit.AddComponent<FitScaleToParent>();
    TurnCardController& card = BuildCard(fit, "TurnCard", group);
    cards.push_back(&card);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Rest");
    auto& enter = controller->AddState(fmt::format(TurnCardController::EnterStateFormat, j));
    // The path starts at the fitting block, so its first part must equal the name given to
    // BuildCard above.
    enter.tracks.push_back({"TurnCard/Face", "RectTransform", "AnchoredPosition.y",
                            engine::AnimationCurve::EaseOut(0, -kEnterDrop, kEnterSeconds, 0)});
    controller->SetDefaultState("Rest");
    // The entry is played on the card's parent: the fitting block.
    fit.AddComponent<engine::Animator>().SetController(std::move(controller));
    fit.AddComponent<AwaitableAnimator>();
  }
  return cards;
}

Object& TurnCardPrefabs::BuildHand(Object& parent, int count) {
  Object& hand = parent.AddChild("TurnCards");
  hand.SetActive(false);
  // Gaps lie only between cards: three cards take 3 * 120 + 2 * 16 = 392.
  const float width = static_cast<float>(count) * CardWidth + static_cast<float>(count - 1) * CardGap;
  hand.Rect().SetSizeDelta({width, CardHeight});
  auto& group = hand.AddComponent<TurnCardGroup>();
  for (int j = 1; j <= count; ++j) {
    TurnCardController& card = BuildCard(hand, fmt::format("Card{}", j), &group);
    card.Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    // Measured from the hand's left edge, three cards sit at 60, 196 and 332. The entry tracks
    // move only "Face", so these positions stay as set.
    card.Rect().SetAnchoredPosition({CardWidth / 2 + static_cast<float>(j - 1) * (CardWidth + CardGap), 0});
  }
  AddEntryAnimations(hand, count);
  hand.SetActive(true);
  return hand;
}

Object& TurnCardPrefabs::BuildTempAgencyValidation(engine::Scene& scene, Object* parent) {
  Object& root = scene.CreateObject("TempAgencyValidation", parent);
  root.SetActive(false);
  // Below its house, wide enough for its four round buttons: minus, cancel, validate, plus.
  root.Rect().SetAnchors({0.5f, 0}, {0.5f, 0});
  root.Rect().SetPivot({0.5f, 1});
  // The outer buttons sit at 118 either side and are 64 wide, so they reach 150 of the panel's
  // half width of 158, leaving a margin of 8.
  root.Rect().SetSizeDelta({316, 96});
  root.Rect().SetAnchoredPosition({0, -8});
  Object& card = root.AddChild("Card");
  card.Rect().StretchToParent();
  auto& paper = card.AddComponent<engine::Image>();
  paper.SetSprite("Sprites/SelectionPanelMiddle");
  paper.SetRaycastTarget(true);
  const auto button = [&root](const char* name, const char* sprite, float x) -> engine::Button& {
    Object& o = root.AddChild(name);
    o.Rect().SetSizeDelta({64, 64});
    o.Rect().SetAnchoredPosition({x, 0});
    o.AddComponent<engine::Image>().SetSprite(sprite);
    return o.AddComponent<engine::Button>();
  };
  // Two components share the root: this one gets cancel and validate, the other gets minus and
  // plus.
  auto& panel = root.AddComponent<ValidationPanel>();
  auto& actions = root.AddComponent<TempAgencyActionPanel>();
  actions.MinusButton = &button("Minus", "Sprites/SelectionMinus", -118);
  panel.CancelButton = &button("Cancel", "Sprites/SelectionCancel", -40);
  panel.ValidationButton = &button("Validate", "Sprites/SelectionValidate", 40);
  actions.PlusButton = &button("Plus", "Sprites/SelectionPlus", 118);
  root.SetActive(true);
  return root;
}

void TurnCardPrefabs::Register(engine::Resources& resources) {
  resources.RegisterPrefab("Prefabs/TempAgencyValidation", BuildTempAgencyValidation);
  resources.RegisterPrefab("Prefabs/TurnCard", [](engine::Scene& scene, Object* parent) -> Object& {
    // BuildCard needs a parent, so without one a holder object is created first. The card is
    // returned in both cases, not its holder.
    if (parent) return BuildCard(*parent, "TurnCard", nullptr).GetObject();
    Object& holder = scene.CreateObject("TurnCardHolder");
    return BuildCard(holder, "TurnCard", nullptr).GetObject();
  });
  resources.RegisterPrefab("Prefabs/TurnCards", [](engine::Scene& scene, Object* parent) -> Object& {
    if (parent) return BuildHand(*parent);
    return BuildHand(scene.CreateObject("TurnCardArea"));
  });
}

}  // namespace brelvin
