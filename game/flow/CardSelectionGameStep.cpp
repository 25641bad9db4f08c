/*
 * Starts a guided turn. Init resets the houses and launches Run, which waits for Deal, looks for a
 * card that fits somewhere and goes through Refuse when there is none. Deal and Refuse are static
 * and take the step they work for, so other steps can use them too. After their waits they stop
 * quietly if the controller is gone or that step is no longer current. The fit checks all end in
 * CardFits, with the numbers given by RangeOf.
 */
#include "game/flow/CardSelectionGameStep.h"

#include "core/animation/AwaitableAnimator.h"
#include "core/animation/TaskUtil.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "game/flow/GameStateController.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace brelvin {

CardSelectionGameStep::CardSelectionGameStep(GameStateController& controller, CardStateArray initialState)
    : GameStepBase(controller), _initialState(std::move(initialState)) {}

std::string CardSelectionGameStep::Description() const {
  return Instruction("step_card_selection", "Sélectionnez une carte");
}

// Nothing waits for Run's task, so the deal may go on after Init has returned. A deal that fails
// is caught and logged inside Run.
void CardSelectionGameStep::Init() {
  ResetUnvalidatedLocations();
  ResetCurrentLoc(false);
  for (const auto& ref : Controller().Locations) {
    LocationController* view = ref.Get();
    LocationModel* model = view ? view->Model() : nullptr;
    if (!model) continue;
    // The view redraws itself from the change.
    model->SetIsAllowed(true);
  }
  (void)Run();
}

engine::async::Task<void> CardSelectionGameStep::Deal(GameStepBase& owner,
                                                      const CardStateArray& initialState) {
  std::shared_ptr<GameStepBase> keep = owner.shared_from_this();
  GameStateController& controller = owner.Controller();
  engine::Ref<GameStateController> alive(&controller);
  if (TurnCardGroup* group = controller.TurnCardGroup.Get()) group->BeginDeal();
  // The hand and the preset are copied because the loop goes on across waits, during which the
  // controller's list or the caller's array could change.
  const std::vector<engine::Ref<TurnCardController>> cards = controller.TurnCards;
  const CardStateArray preset = initialState;
  for (std::size_t j = 0; j < cards.size(); ++j) {
    if (!alive || !keep->IsCurrent()) co_return;
    TurnCardController* card = cards[j].Get();
    // A missing card still uses up its place, since `j` counts places in the hand: with a gap at
    // index 1, the next card takes preset entry 2 and entry animation 3.
    if (!card) continue;
    card->Reset();
    card->Normalify();
    // An empty preset means the cards are drawn. One shorter than the hand makes `at` throw at the
    // first card without an entry, which ends the deal.
    if (!preset.empty())
      card->Deal(preset.at(j));
    else
      card->Shuffle();
    if (engine::Object* parent = card->GetObject().Parent())
      if (auto* animator = parent->GetComponent<AwaitableAnimator>())
        (void)animator->PlayAsync(fmt::format(TurnCardController::EnterStateFormat, j + 1));
    // No wait after the last card: the refusal is judged the moment the hand is complete, before any of its
    // cards can be pressed into a turn that fits nowhere.
    if (j + 1 < cards.size()) co_await TaskUtil::Delay(DealSeconds, *alive);
  }
  // From here every card of the hand answers a press (what a player, or a script driving the app, waits for).
  engine::Log::Info("Cards dealt");
}

engine::async::Task<void> CardSelectionGameStep::Run() {
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  try {
    co_await Deal(*this, _initialState);
  } catch (const std::exception& e) {
    engine::Log::Error("The deal stopped: {}", e.what());
    // A hand that was only partly dealt is not judged: neither the fit check nor the refusal
    // follows a failed deal.
    co_return;
  }
  if (!alive || !IsCurrent()) co_return;
  // With a playable card the task simply ends here, and the step stays current to wait for the
  // player.
  if (HasAnyAvailableSpot()) co_return;
  co_await Refuse(*this);
}

engine::async::Task<void> CardSelectionGameStep::Refuse(GameStepBase& owner) {
  std::shared_ptr<GameStepBase> keep = owner.shared_from_this();
  GameStateController& controller = owner.Controller();
  engine::Ref<GameStateController> alive(&controller);
  owner.SetSequenceRunning(true);
  // No card can be played: none answers a press until the next deal.
  for (const auto& ref : controller.TurnCards)
    if (TurnCardController* card = ref.Get()) card->Withdraw();
  if (PlayerModel* player = controller.LocalPlayer.Get())
    for (LocationRowModel* street : player->Locations->Rows)
      if (street)
        for (LocationModel* house : street->Locations)
          if (house && !house->HasStreetNumber()) house->SetIsAllowed(false);
  // The forbidden houses stay in sight for a second before the board appears, and the ticked box
  // gets the same time before the board leaves.
  co_await TaskUtil::Delay(RefusalSeconds, controller);
  if (!alive || !keep->IsCurrent()) co_return;
  if (RefusalBoardController* board = alive->RefusalBoard.Get()) co_await board->StartAppear();
  if (!alive || !keep->IsCurrent()) co_return;
  // The box is ticked on the player's model, not through the board, so the refusal counts even
  // when there is no board to show it.
  if (PlayerModel* player = alive->LocalPlayer.Get()) player->Refusal->SetCheckedNextAvailable();
  co_await TaskUtil::Delay(RefusalSeconds, *alive);
  if (!alive || !keep->IsCurrent()) co_return;
  // Awaited, so the turn end starts only once the board has finished leaving.
  if (RefusalBoardController* board = alive->RefusalBoard.Get()) co_await board->StartDisappear();
  if (!alive || !keep->IsCurrent()) co_return;
  (void)alive->MoveToStep(std::make_shared<TurnEndGameStep>(*alive));
}

std::pair<int, int> CardSelectionGameStep::RangeOf(const TurnCardController& card) {
  // Only the low end is clamped: a temp agency card with 1 gives 0 to 3, and one with 15 gives 13
  // to 17. With another effect, a 7 gives 7 to 7.
  if (card.Effect == EffectType::TempAgency)
    return {std::max(0, card.StreetNumber - 2), card.StreetNumber + 2};
  return {card.StreetNumber, card.StreetNumber};
}

bool CardSelectionGameStep::HasAnyAvailableSpot() const {
  for (const auto& ref : Controller().TurnCards)
    if (const TurnCardController* card = ref.Get(); card && HasAnyAvailableSpot(*card)) return true;
  return false;
}

bool CardSelectionGameStep::HasAnyAvailableSpot(const TurnCardController& card) const {
  return CardFits(Controller(), card);
}

// Cards that are not dealt are skipped here, while HasAnyAvailableSpot looks at every card of the
// hand. It needs only a controller, not a step.
bool CardSelectionGameStep::AnyDealtCardFits(const GameStateController& controller) {
  for (const auto& ref : controller.TurnCards)
    if (const TurnCardController* card = ref.Get(); card && card->IsDealt() && CardFits(controller, *card))
      return true;
  return false;
}

bool CardSelectionGameStep::CardFits(const GameStateController& controller, const TurnCardController& card) {
  const PlayerModel* player = controller.LocalPlayer.Get();
  // Without a local player no card fits, so Run would go on to refuse the turn.
  if (!player) return false;
  const auto [lower, bigger] = RangeOf(card);
  // GetAllowedLocations supplies the candidate houses for the range, and Fits has the last word on
  // each. The first house that passes ends the search.
  for (const LocationModel* house :
       player->Locations->GetAllowedLocations(static_cast<float>(lower), static_cast<float>(bigger)))
    if (LocationSelectionGameStep::Fits(*house, lower, bigger)) return true;
  return false;
}

}  // namespace brelvin
