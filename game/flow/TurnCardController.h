#pragma once

#include "core/animation/FloatValueAnimator.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/flow/CardState.h"
#include "game/flow/EffectType.h"

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace brelvin {

class AwaitableAnimator;
class TurnCardGroup;

// One turn card: a house number and an effect, each drawn from the card's own deck, shown on its face. A
// press picks it (through its group); the picked card grows, the others shrink and fade a little.
//
// Its object carries the card's opacity group and its awaitable animator, with the states "idle" (the face
// shown at rest) and "HideAnimation" (the face put away); the card's parent object plays its entry
// animations.
//
// A card answers a press only once it has been dealt in the group's newest deal, and not after it was put
// away: a press on a card that is being dealt, or still shows last turn's face, is nothing.
class TurnCardController : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr const char* IdleState = "idle";
  static constexpr const char* HideState = "HideAnimation";
  // The entry animation of card j (counted from 1), played on the cards' parent.
  static constexpr const char* EnterStateFormat = "CardEnter{0}Animation";
  static constexpr float AnimationSeconds = 0.3f;
  static constexpr float BigScale = 1.2f;
  static constexpr float SmallScale = 0.8f;
  static constexpr float SmallAlpha = 0.8f;

  // How many of each number and of each effect a full deck holds (81 of each in all).
  static constexpr std::array<std::pair<std::int32_t, int>, 15> NumberCounts{{{1, 3},
                                                                              {2, 3},
                                                                              {3, 4},
                                                                              {4, 5},
                                                                              {5, 6},
                                                                              {6, 7},
                                                                              {7, 8},
                                                                              {8, 9},
                                                                              {9, 8},
                                                                              {10, 7},
                                                                              {11, 6},
                                                                              {12, 5},
                                                                              {13, 4},
                                                                              {14, 3},
                                                                              {15, 3}}};
  static constexpr std::array<std::pair<EffectType, int>, 6> EffectCounts{{{EffectType::PoolManufacturer, 9},
                                                                           {EffectType::TempAgency, 9},
                                                                           {EffectType::Bis, 9},
                                                                           {EffectType::Landscaper, 18},
                                                                           {EffectType::RealEstateAgent, 18},
                                                                           {EffectType::Surveyor, 18}}};

  TurnCardController();
  ~TurnCardController() override;

  // --- scene
  engine::Ref<TurnCardGroup> Parent;
  std::int32_t StreetNumber = 0;
  EffectType Effect = EffectType::Surveyor;
  engine::AnimationCurve Curve = engine::AnimationCurve::EaseInOut();
  engine::Ref<engine::Text> StreetNumberText;
  engine::Ref<engine::Image> EffectImage;

  CardState State() const { return {StreetNumber, Effect}; }

  // Shows the number and the effect's picture (each only where the card has its view).
  void Refresh();
  void StartBigify();
  void StartMinify();
  void Normalify();

  // Deals this card: a number and an effect drawn from its decks, both decks built anew first when either
  // has run out. The card then answers presses.
  void Shuffle();
  // Deals this card the preset `state` instead of drawing.
  void Deal(const CardState& state);
  // Puts the face away; the card no longer answers presses. The task ends with the animation.
  engine::async::Task<void> Hide();
  // Shows the face at rest at once. The card answers presses again only once dealt.
  void Reset();
  // The card stays on screen but is out of play until the next deal.
  void Withdraw() { _dealtIn = 0; }
  // Dealt in the group's newest deal and not put away since.
  bool IsDealt() const;

  void OnPointerDown(engine::PointerEventData& eventData) override;

  // What the decks still hold, in draw order (tests count them).
  const std::vector<std::int32_t>& NumberCards() const { return _numberCards; }
  const std::vector<EffectType>& EffectCards() const { return _effectCards; }
  // Builds both decks anew, whole.
  void InitCards();

 protected:
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void OnCardSelected(TurnCardController& card);
  void Animate(float scale, float alpha);
  std::size_t Draw(std::size_t size);
  void MarkDealt();

  engine::Ref<AwaitableAnimator> _animator;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  FloatValueAnimator _alphaAnimator;
  FloatValueAnimator _scaleAnimator;
  std::vector<std::int32_t> _numberCards;
  std::vector<EffectType> _effectCards;
  // Draws for a card that belongs to no hand.
  std::mt19937 _ownRandom;
  engine::Ref<TurnCardGroup> _listenedGroup;
  engine::rx::Event<TurnCardController&>::Token _selectedToken = 0;
  // The deal this card was last dealt in (0: none, or put away since).
  std::uint64_t _dealtIn = 0;
};

}  // namespace brelvin
