/*
 * Runs one turn card: it draws a face from two decks, shows it, and animates the card's size and
 * opacity. Shuffle or Deal sets the face and stamps the card with the group's deal number; IsDealt
 * compares that stamp with the current deal, and OnPointerDown lets a press through only when they
 * agree. The press goes to the group, whose CardSelected event comes back to OnCardSelected to
 * resize the card. Hide and Reset clear the stamp.
 */
#include "game/flow/TurnCardController.h"

#include "core/animation/AwaitableAnimator.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/EffectTypeExtensions.h"
#include "game/flow/TurnCardGroup.h"

#include <string>

namespace brelvin {

// Both animators work through callbacks that look up the opacity group at each call, so they can
// be set up here before Start has found it. Until then opacity reads as 1 and writes are dropped.
TurnCardController::TurnCardController() : _ownRandom(std::random_device{}()) {
  _alphaAnimator.Duration = AnimationSeconds;
  _scaleAnimator.Duration = AnimationSeconds;
  _alphaAnimator.Getter = [this] {
    engine::CanvasGroup* group = _canvasGroup.Get();
    return group ? group->Alpha() : 1.0f;
  };
  _alphaAnimator.Setter = [this](const float& value) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(value);
  };
  // The scale is kept uniform, so x stands for the whole scale.
  _scaleAnimator.Getter = [this] { return Rect().LocalScale().x; };
  _scaleAnimator.Setter = [this](const float& value) { Rect().SetLocalScale(value); };
  InitCards();
}

TurnCardController::~TurnCardController() = default;

void TurnCardController::InitCards() {
  _numberCards.clear();
  _effectCards.clear();
  // One entry per copy makes a uniform draw follow the counts: 8 fills 9 of 81 places, 1 only 3.
  for (const auto& [number, count] : NumberCounts) _numberCards.insert(_numberCards.end(), count, number);
  for (const auto& [effect, count] : EffectCounts) _effectCards.insert(_effectCards.end(), count, effect);
}

void TurnCardController::Start() {
  engine::Object& self = GetObject();
  _canvasGroup = self.GetComponent<engine::CanvasGroup>();
  _animator = self.GetComponent<AwaitableAnimator>();
  if (TurnCardGroup* group = Parent.Get()) {
    engine::Ref<TurnCardController> me(this);
    // The group subscribed to is remembered apart from Parent, which is public and may change, so
    // that OnDestroy removes the token from the right one.
    _listenedGroup = group;
    _selectedToken = group->CardSelected.Add([me](TurnCardController& card) {
      if (TurnCardController* self = me.Get()) self->OnCardSelected(card);
    });
  }
}

void TurnCardController::OnDestroy() {
  if (TurnCardGroup* group = _listenedGroup.Get()) group->CardSelected.Remove(_selectedToken);
}

void TurnCardController::Update(float dt) {
  _alphaAnimator.Advance(dt);
  _scaleAnimator.Advance(dt);
}

void TurnCardController::Refresh() {
  if (engine::Text* text = StreetNumberText.Get()) text->SetText(std::to_string(StreetNumber));
  if (engine::Image* image = EffectImage.Get())
    image->SetSprite(EffectTypeExtensions::GetSprite(Context().Resources(), Effect));
}

void TurnCardController::Animate(float scale, float alpha) {
  // A card can be animated before Start has run, so the group is fetched here too.
  if (!_canvasGroup) _canvasGroup = GetObject().GetComponent<engine::CanvasGroup>();
  (void)_scaleAnimator.StartAnimation(scale, Curve);
  (void)_alphaAnimator.StartAnimation(alpha, Curve);
}

void TurnCardController::StartBigify() {
  Animate(BigScale, 1.0f);
}
void TurnCardController::StartMinify() {
  Animate(SmallScale, SmallAlpha);
}
void TurnCardController::Normalify() {
  Animate(1.0f, 1.0f);
}

std::size_t TurnCardController::Draw(std::size_t size) {
  if (TurnCardGroup* group = Parent.Get()) return group->DrawIndex(size);
  return TurnCardGroup::DrawIndex(_ownRandom, size);
}

void TurnCardController::Shuffle() {
  // Each draw takes one card from both decks, so they shrink together from 81 and are rebuilt
  // after the 81st.
  if (_numberCards.empty() || _effectCards.empty()) InitCards();
  const std::size_t number = Draw(_numberCards.size());
  // The value is read before the erase, which shifts the later cards down into its place.
  StreetNumber = _numberCards[number];
  _numberCards.erase(_numberCards.begin() + static_cast<std::ptrdiff_t>(number));
  const std::size_t effect = Draw(_effectCards.size());
  Effect = _effectCards[effect];
  _effectCards.erase(_effectCards.begin() + static_cast<std::ptrdiff_t>(effect));
  Refresh();
  MarkDealt();
}

void TurnCardController::Deal(const CardState& state) {
  StreetNumber = state.StreetNumber;
  Effect = state.Effect;
  Refresh();
  MarkDealt();
}

void TurnCardController::MarkDealt() {
  TurnCardGroup* group = Parent.Get();
  _dealtIn = group ? group->DealNumber() : 1;
  // A card outside any hand counts as dealt once it has a face.
  if (_dealtIn == 0) _dealtIn = 1;
}

bool TurnCardController::IsDealt() const {
  if (_dealtIn == 0) return false;
  const TurnCardGroup* group = Parent.Get();
  // With the group at deal 4, a card stamped 3 still shows its old face but is not dealt. Without
  // a group, or before its first deal, any stamp is enough.
  return !group || group->DealNumber() == 0 || _dealtIn == group->DealNumber();
}

engine::async::Task<void> TurnCardController::Hide() {
  // Cleared before the animation starts, so presses are already ignored while the card slides
  // away.
  _dealtIn = 0;
  if (!_animator) _animator = GetObject().GetComponent<AwaitableAnimator>();
  AwaitableAnimator* animator = _animator.Get();
  const engine::Animator* states = GetObject().GetComponent<engine::Animator>();
  // Without the state to play there is no end to wait for: the card is put away at once.
  if (!animator || !states || !states->IsActiveAndEnabled() || !states->Controller() ||
      !states->Controller()->FindState(HideState))
    return engine::async::CompletedTask();
  engine::async::Task<bool> played = animator->PlayAsync(HideState);
  // The task is passed as a parameter, not captured: parameters live in the coroutine's frame,
  // while captures would die with this temporary lambda at the return.
  return [](engine::async::Task<bool> task) -> engine::async::Task<void> {
    (void)co_await task;
  }(std::move(played));
}

void TurnCardController::Reset() {
  _dealtIn = 0;
  if (!_animator) _animator = GetObject().GetComponent<AwaitableAnimator>();
  if (AwaitableAnimator* animator = _animator.Get()) animator->Play(IdleState);
}

void TurnCardController::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!IsDealt()) return;
  if (TurnCardGroup* group = Parent.Get()) group->Select(*this);
}

void TurnCardController::OnCardSelected(TurnCardController& card) {
  // The event reaches the chosen card as well as the others, so the address tells which one grows.
  if (&card == this)
    StartBigify();
  else
    StartMinify();
}

}  // namespace brelvin
