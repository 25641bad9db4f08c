/*
 * Gives game steps their shared behaviour: reacting to a pressed turn card, listening to house
 * presses, and clearing the house, fence or validation panel being edited. EnterState starts
 * listening to the card group, and ExitState ends that and the house listeners. A pressed card
 * goes through OnCardSelected and BuildLocationSelectionStep to the controller's MoveToStep. Steps
 * must be owned by a shared_ptr, because their listeners hold them weakly and do nothing
 * otherwise. The edited items live on the controller, so they outlast a single step.
 */
#include "game/flow/GameStepBase.h"

#include "core/interaction/SelectableItem.h"
#include "core/interaction/ValidationPanel.h"
#include "core/layout/ObjectExtensions.h"
#include "core/layout/ScreenUtil.h"
#include "core/localization/LocalizationManager.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameStateController.h"
#include "game/flow/LandscaperLocationSelectionGameStep.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/PoolLocationSelectionGameStep.h"
#include "game/flow/TempAgencyLocationSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/LocationController.h"

#include <stdexcept>

namespace brelvin {

namespace {

// Above this share of the screen's height, a panel opens below its element instead of above it.
constexpr float kUpperScreenRatio = 0.55f;

// Moves `panel` to the other side of its parent's centre line: its span above the parent becomes the same
// span below it.
void MirrorBelowParent(engine::RectTransform& panel) {
  engine::RectTransform* parent = panel.ParentRect();
  if (!parent) return;
  const engine::Rect own = panel.GetRect();
  // The rect is measured from the panel's own pivot; adding the local position gives its edges in
  // the parent's space, where the centre is also taken.
  const float bottom = panel.LocalPosition().y + own.y;
  const float top = bottom + own.height;
  const float centre = parent->GetRect().center().y;
  // With edges at 10 and 50 and a centre at 5, the shift is 10 - 50 - 10 = -50. The panel then
  // spans -40 to 0, as far below the centre as it was above.
  panel.SetAnchoredPositionY(panel.AnchoredPosition().y + (2 * centre - top - bottom));
}

}  // namespace

GameStepBase::GameStepBase(GameStateController& controller) : _controller(&controller) {}

// Throws rather than returning null, so callers use the result directly. A listener that may run
// late asks IsCurrent first, which answers false when the controller is gone.
GameStateController& GameStepBase::Controller() const {
  GameStateController* controller = _controller.Get();
  if (!controller) throw std::logic_error("the game state controller of this step is gone");
  return *controller;
}

bool GameStepBase::IsCurrent() const {
  GameStateController* controller = _controller.Get();
  return controller && controller->CurrentStep() == this;
}

std::string GameStepBase::Instruction(std::string_view key, std::string_view french) {
  // The passed text serves only when there is no manager; for an unknown key the manager decides
  // what is returned.
  if (LocalizationManager* manager = LocalizationManager::Instance()) return manager->GetLocalizedValue(key);
  return std::string(french);
}

void GameStepBase::SetCanValidate(bool value) {
  _canValidate = value;
  // Raised even when the value has not changed, so a step can set the same value again to bring
  // the validate button into line with it.
  if (_canValidateChanged.HasHandlers()) _canValidateChanged.Raise(*this);
}

ValidationPanel& GameStepBase::BuildValidationPanel(engine::Component& location) {
  engine::Object& instance =
      location.Context().Resources().Instantiate("Prefabs/Validation", location.GetObject());
  auto* panel = instance.GetComponent<ValidationPanel>();
  if (!panel) {
    // The instance is already in the scene, so it is removed before the exception leaves;
    // otherwise it would stay under the element.
    instance.GetScene().Destroy(instance);
    throw std::logic_error("the template Prefabs/Validation has no ValidationPanel");
  }
  // On a screen 1000 high the limit is 550: an element at 600 gets its panel below, one at 500
  // keeps the template's placement.
  if (location.Rect().Position().y > kUpperScreenRatio * ScreenUtil::Size(location.Context()).y)
    MirrorBelowParent(instance.Rect());
  return *panel;
}

void GameStepBase::EnterState() {
  TurnCardGroup* group = Controller().TurnCardGroup.Get();
  if (!group) return;
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  // The group is remembered together with its token, so ExitState unsubscribes from this same
  // group even if the controller has been given another one since.
  _cardGroup = group;
  _cardToken = group->CardSelected.Add([weak](TurnCardController& card) {
    if (std::shared_ptr<GameStepBase> step = weak.lock()) step->OnCardSelected(card);
  });
}

void GameStepBase::ExitState() {
  if (TurnCardGroup* group = _cardGroup.Get()) group->CardSelected.Remove(_cardToken);
  _cardGroup = nullptr;
  StopListeningToHouses();
}

void GameStepBase::OnCardSelected(TurnCardController& card) {
  // A step that has been replaced but is still alive must not start a move of its own.
  if (!IsCurrent()) return;
  GameStateController& controller = Controller();
  controller.SelectedCard = &card;
  // The face is copied before the next step is built, because the effect in the copy chooses that
  // step.
  controller.SelectedCardState = card.State();
  (void)controller.MoveToStep(BuildLocationSelectionStep(controller, controller.SelectedCardState.Effect));
}

std::shared_ptr<IGameStep> GameStepBase::BuildLocationSelectionStep(GameStateController& controller,
                                                                    EffectType effect) {
  // Three effects have a placement step of their own. Surveyor, RealEstateAgent and Bis are listed
  // although they share the plain one, so a compiler can warn about an effect added later and not
  // handled here.
  switch (effect) {
    case EffectType::TempAgency:
      return std::make_shared<TempAgencyLocationSelectionGameStep>(controller);
    case EffectType::PoolManufacturer:
      return std::make_shared<PoolLocationSelectionGameStep>(controller);
    case EffectType::Landscaper:
      return std::make_shared<LandscaperLocationSelectionGameStep>(controller);
    case EffectType::Surveyor:
    case EffectType::RealEstateAgent:
    case EffectType::Bis:
      break;
  }
  return std::make_shared<LocationSelectionGameStep>(controller);
}

void GameStepBase::ListenToHouses() {
  // Starting from an empty list keeps a repeated call from forwarding one press twice.
  StopListeningToHouses();
  for (const auto& ref : Controller().Locations) {
    LocationController* view = ref.Get();
    HouseController* house = view ? view->House.Get() : nullptr;
    SelectableItem* item = house ? house->Selectable.Get() : nullptr;
    if (!item) continue;
    engine::Ref<LocationController> target(view);
    // Passes a press on the house's selectable item on as the Selected event of its location view,
    // which is what ListenToHousePresses listens to.
    const std::uint64_t token = item->Selected.Add([target](SelectableItem&) {
      if (LocationController* pressed = target.Get()) pressed->Selected.Raise(*pressed);
    });
    _houseTokens.emplace_back(item, token);
  }
}

void GameStepBase::ListenToHousePresses(HousePressed pressed) {
  // This must come before the loop: it clears both token lists, and called afterwards it would
  // take off the listeners just added.
  ListenToHouses();
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  for (const auto& ref : Controller().Locations) {
    LocationController* view = ref.Get();
    if (!view) continue;
    // The callback receives the step as an argument, so it need not capture its owner, and it is
    // not called once the step is gone or replaced.
    const std::uint64_t token = view->Selected.Add([weak, pressed](LocationController& sender) {
      std::shared_ptr<GameStepBase> step = weak.lock();
      if (!step || !step->IsCurrent()) return;
      pressed(*step, sender);
    });
    _pressTokens.emplace_back(view, token);
  }
}

void GameStepBase::StopListeningToHouses() {
  for (auto& [item, token] : _houseTokens)
    if (SelectableItem* alive = item.Get()) alive->Selected.Remove(token);
  // With the lists emptied, a second call does nothing, so this can run both on exit and before
  // listening again.
  _houseTokens.clear();
  for (auto& [view, token] : _pressTokens)
    if (LocationController* alive = view.Get()) alive->Selected.Remove(token);
  _pressTokens.clear();
}

void GameStepBase::ResetCurrentValidation() {
  GameStateController& controller = Controller();
  engine::Component* panel = controller.CurrentActionPanel.Get();
  if (!panel) return;
  // Runs while the panel is still registered, since OnResetCurrentValidation finds it through the
  // controller.
  OnResetCurrentValidation();
  engine::Object& object = panel->GetObject();
  // Hidden at once, because the object itself lasts until the end of the frame.
  object.SetActive(false);
  ObjectExtensions::Destroy(&object);
  // The panel is freed at the end of the frame; from now on it counts as none.
  controller.CurrentActionPanel = nullptr;
}

void GameStepBase::OnResetCurrentValidation() {
  ValidationPanel* validation = Controller().CurrentValidation();
  if (!validation) return;
  // Clear takes off every click listener, not just those of this step, so the dying panel can no
  // longer answer a press.
  if (engine::Button* ok = validation->ValidationButton.Get()) ok->OnClick().Clear();
  if (engine::Button* cancel = validation->CancelButton.Get()) cancel->OnClick().Clear();
}

void GameStepBase::ValidateLocations() {
  Controller().ValidateLocations();
}
void GameStepBase::ResetTempFences() {
  Controller().ResetTempFences();
}
void GameStepBase::ResetUnvalidatedLocations() {
  Controller().ResetUnvalidatedLocations();
}

void GameStepBase::ResetCurrentLoc(bool nullifyCurrent) {
  GameStateController& controller = Controller();
  LocationController* location = controller.CurrentEditedLoc.Get();
  // With no house being edited, an open panel is left alone too.
  if (!location) return;
  ResetCurrentValidation();
  // Only a temporary number is taken back; one already accepted stays. For a temporary 7, the
  // panel closes first and then the 7 is erased.
  if (LocationModel* model = location->Model(); model && model->IsTemporary()) location->ResetLocation();
  // With false the house stays the edited one, so the caller can go on with it.
  if (nullifyCurrent) controller.CurrentEditedLoc = nullptr;
}

void GameStepBase::ResetCurrentFence(bool nullifyCurrent) {
  GameStateController& controller = Controller();
  FenceController* fence = controller.CurrentEditedFence.Get();
  if (!fence) return;
  ResetCurrentValidation();
  // The same rule as for a house: a fence that is no longer temporary keeps its state, and only
  // its panel closes.
  if (FenceModel* model = fence->Model(); model && model->IsTemporary()) fence->ResetFence();
  if (nullifyCurrent) controller.CurrentEditedFence = nullptr;
}

}  // namespace brelvin
