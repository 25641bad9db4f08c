/*
 * Checks the turn cards of a guided scene, from the decks they draw on to the press that starts a
 * location selection. The deck tests call Shuffle directly and read the resulting State. The scene
 * tests move the app's clock with Frames and Advance, press cards by path, then compare the step,
 * the scales and the face the controller kept. A card has to be dealt before it answers a press,
 * so tests that press first run StartDealt or advance past the entrance delays.
 */
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/EffectTypeExtensions.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "tests/game/guided/GuidedScene.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using brelvin::CardState;
using brelvin::EffectType;
using brelvin::TurnCardController;
using guided_test::GuidedScene;

// Each State is read straight after its Shuffle, so the result holds one face per deal, in dealing
// order.
std::vector<CardState> DealMany(TurnCardController& card, int count) {
  std::vector<CardState> dealt;
  for (int i = 0; i < count; ++i) {
    card.Shuffle();
    dealt.push_back(card.State());
  }
  return dealt;
}

TEST(TurnCardDecks, EightyOneDealsDrainBothDecksWithTheExactCountsAndTheNextRebuildsThemWhole) {
  GuidedScene s;
  s.StartDealt();
  TurnCardController& card = *s.cards[1];
  // StartDealt has already taken a card from this deck. Starting the decks afresh makes the 81
  // deals below come out of a full 81, with no rebuild halfway.
  card.InitCards();
  const std::vector<CardState> dealt = DealMany(card, 81);
  std::map<int, int> numbers;
  std::map<EffectType, int> effects;
  for (const CardState& c : dealt) {
    ++numbers[c.StreetNumber];
    ++effects[c.Effect];
  }
  for (const auto& [number, count] : TurnCardController::NumberCounts)
    EXPECT_EQ(numbers[number], count) << number;
  for (const auto& [effect, count] : TurnCardController::EffectCounts)
    EXPECT_EQ(effects[effect], count) << brelvin::EffectTypeExtensions::Name(effect);
  // The loops above check the listed values. The sizes rule out a value that the tables do not
  // list, since it would add a key of its own.
  EXPECT_EQ(numbers.size(), 15u);
  EXPECT_EQ(effects.size(), 6u);
  EXPECT_TRUE(card.NumberCards().empty());
  EXPECT_TRUE(card.EffectCards().empty());

  card.Shuffle();
  // The 82nd deal finds both decks empty, refills them to 81 and draws one card from each, which
  // leaves 80.
  EXPECT_EQ(card.NumberCards().size(), 80u);
  EXPECT_EQ(card.EffectCards().size(), 80u);
  EXPECT_GE(card.StreetNumber, 1);
  EXPECT_LE(card.StreetNumber, 15);
  // The other cards' decks are their own.
  EXPECT_EQ(s.cards[0]->NumberCards().size() + 1, 81u);
}

TEST(TurnCardDecks, OneSeedDealsTheSameCardsInTheSameOrderAndAnotherSeedOthers) {
  const auto run = [](std::uint32_t seed) {
    GuidedScene s;
    // The seed must be set before StartDealt, because the first deal already draws cards.
    s.group->Seed(seed);
    s.StartDealt();
    std::vector<CardState> faces;
    for (int turn = 0; turn < 30; ++turn)
      for (TurnCardController* card : s.cards) {
        card->Shuffle();
        faces.push_back(card->State());
      }
    return faces;
  };
  const auto first = run(7);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST(TurnCardDecks, TheDrawIsUniformOverTheDeckAndNeverLeavesIt) {
  std::mt19937 random(99);
  std::vector<int> hits(7, 0);
  // Seven slots share 70000 draws, so each expects 10000. The standard deviation is about 93,
  // which puts the tolerance of 500 beyond five deviations, and the fixed seed makes the result
  // repeatable.
  for (int i = 0; i < 70000; ++i) ++hits[brelvin::TurnCardGroup::DrawIndex(random, hits.size())];
  for (int h : hits) EXPECT_NEAR(h, 10000, 500);
  EXPECT_THROW(brelvin::TurnCardGroup::DrawIndex(random, 0), std::out_of_range);
}

TEST(TurnCards, TheAppDealsAtStartUpWithTheCardsEnteringOneHundredFiftyMillisecondsApart) {
  GuidedScene s({{4, EffectType::Surveyor}, {9, EffectType::Bis}, {12, EffectType::PoolManufacturer}});
  // The first card is dealt with the free sheet's coming, the others 150 ms apart.
  s.app->Frames(2);
  ASSERT_TRUE(s.cards[0]->IsDealt());
  EXPECT_FALSE(s.cards[1]->IsDealt());
  s.app->Advance(0.1);
  EXPECT_FALSE(s.cards[1]->IsDealt());
  // About 0.2 s have now passed: the second card was due at 0.15 s, the third is due at 0.3 s. The
  // next 0.2 s carry the clock past that.
  s.app->Advance(0.1);
  EXPECT_TRUE(s.cards[1]->IsDealt());
  EXPECT_FALSE(s.cards[2]->IsDealt());
  s.app->Advance(0.2);
  for (TurnCardController* card : s.cards) EXPECT_TRUE(card->IsDealt());
  EXPECT_EQ(s.cards[0]->State(), (CardState{4, EffectType::Surveyor}));
  EXPECT_EQ(s.cards[2]->State(), (CardState{12, EffectType::PoolManufacturer}));
  EXPECT_EQ(s.cards[1]->StreetNumberText->GetText(), "9");
  EXPECT_EQ(s.cards[1]->EffectImage->GetSprite().Path(), "Sprites/bis");
  EXPECT_FALSE(s.cards[1]->EffectImage->SpriteMissing());
}

TEST(TurnCards, APressOnADealtCardStartsTheGuidedTurnAndTheCardGrowsWhileTheOthersShrink) {
  GuidedScene s({{4, EffectType::Surveyor}, {9, EffectType::Bis}, {12, EffectType::PoolManufacturer}});
  s.StartDealt();
  // CardPath counts from one and the cards array from zero, so path 2 is cards[1].
  s.app->Press(s.CardPath(2));
  s.app->Release(s.CardPath(2));
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  EXPECT_EQ(s.controller->SelectedCard.Get(), s.cards[1]);
  EXPECT_EQ(s.controller->SelectedCardState, (CardState{9, EffectType::Bis}));
  s.app->Advance(0.4);
  EXPECT_FLOAT_EQ(s.cards[1]->Rect().LocalScale().x, TurnCardController::BigScale);
  EXPECT_FLOAT_EQ(s.cards[0]->Rect().LocalScale().x, TurnCardController::SmallScale);
  EXPECT_FLOAT_EQ(s.cards[2]->GetObject().GetComponent<engine::CanvasGroup>()->Alpha(),
                  TurnCardController::SmallAlpha);
  s.cards[0]->Normalify();
  s.app->Advance(0.4);
  EXPECT_FLOAT_EQ(s.cards[0]->Rect().LocalScale().x, 1.0f);
}

TEST(TurnCards, ACardAnswersOnlyOnceDealtAndItsFaceIsCopiedAtThePress) {
  GuidedScene s({{4, EffectType::Surveyor}, {9, EffectType::Bis}, {12, EffectType::PoolManufacturer}});
  s.app->Frames(2);
  // The third card still shows no deal: a press on it is nothing.
  s.app->Press(s.CardPath(3));
  s.app->Release(s.CardPath(3));
  EXPECT_EQ(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  // Half a second is past the 0.3 s at which the third card enters, so the same press now counts.
  s.app->Advance(0.5);
  s.app->Press(s.CardPath(3));
  s.app->Release(s.CardPath(3));
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  // A card dealt again afterwards changes nothing of this turn.
  s.cards[2]->Shuffle();
  EXPECT_EQ(s.controller->SelectedCardState, (CardState{12, EffectType::PoolManufacturer}));
  // A card put away answers no press.
  (void)s.cards[0]->Hide();
  s.app->Advance(0.4);
  s.app->Press(s.CardPath(1));
  // The selection still being the third card shows that the press on the hidden first card did not
  // replace it.
  EXPECT_EQ(s.controller->SelectedCard.Get(), s.cards[2]);
}

TEST(TurnCards, TheTemplatesAreRegisteredAndTheCardFaceIsLegible) {
  GuidedScene s(
      {{8, EffectType::Landscaper}, {15, EffectType::TempAgency}, {1, EffectType::RealEstateAgent}});
  auto& resources = s.app->Context().Resources();
  EXPECT_TRUE(resources.HasPrefab("Prefabs/TurnCard"));
  EXPECT_TRUE(resources.HasPrefab("Prefabs/TurnCards"));
  EXPECT_TRUE(resources.HasPrefab("Prefabs/TempAgencyValidation"));
  for (int e = 0; e <= 5; ++e) {
    const auto effect = static_cast<EffectType>(e);
    EXPECT_FALSE(brelvin::EffectTypeExtensions::GetSprite(resources, effect).Path().empty()) << e;
  }
  // The effects run from 0 to 5, so 6 is the first value outside them and yields an empty path
  // instead of an error.
  EXPECT_TRUE(brelvin::EffectTypeExtensions::GetSprite(resources, static_cast<EffectType>(6)).Path().empty());
  s.StartDealt();
  // Legible: the number is drawn at least 24 px high on a card no smaller than a finger.
  EXPECT_GE(s.cards[0]->StreetNumberText->FontSize(), 48.0f);
  testing_support::HeadlessApp::ArtifactPath("turn_cards.png");
  s.app->RenderToPng(testing_support::HeadlessApp::ArtifactPath("turn_cards.png"));
}

}  // namespace
