/*
 * Runs the step in which the player draws one fence. Init works out which slots may take one,
 * EnterState listens to presses on the fence views, and OnFencePressed marks the chosen fence set
 * and temporary and opens its validation panel. Cancel or a press on another slot goes through
 * ResetCurrentFence, while validation drops the temporary mark and moves on to TurnEndGameStep.
 * These methods share the controller's CurrentEditedFence, which names the temporary fence.
 */
#include "game/flow/FenceSelectionGameStep.h"

#include "core/interaction/SelectableItem.h"
#include "core/interaction/ValidationPanel.h"
#include "engine/ui/Button.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"

namespace brelvin {

std::string FenceSelectionGameStep::Description() const {
  return Instruction("step_fence_selection", "Sélectionnez une barrière");
}

void FenceSelectionGameStep::Init() {
  GameStateController& controller = Controller();
  ResetCurrentLoc(false);
  ResetCurrentFence(false);
  controller.CurrentEditedFence = nullptr;
  for (const auto& [row, views] : controller.LocationsDictionary) {
    // Walks neighbouring pairs, so a street of three views yields the pairs 0-1 and 1-2, and its
    // last house serves only as a neighbour. Writing i + 1 < size rather than i < size - 1 keeps
    // an empty street from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
      LocationController* view = views[i].Get();
      LocationController* nextView = views[i + 1].Get();
      LocationModel* house = view ? view->Model() : nullptr;
      LocationModel* next = nextView ? nextView->Model() : nullptr;
      if (!house || !next) continue;
      if (FenceModel* fence = house->Fence()) {
        // A roundabout or an overrun house closes this slot already: there is nothing to draw.
        const bool closed = fence->IsRoundabout() || fence->IsInfested();
        // The sheet's own rule first: no fence between a number and its bis copy, none across a claimed
        // estate.
        fence->ComputeIsAllowed();
        const bool sheetAllows = fence->IsAllowed();
        // Two houses both numbered 7 get no fence between them, and neither does a closed slot; a
        // next house without a number passes this test, leaving the sheet's own answer to decide.
        fence->SetIsAllowed(sheetAllows && !closed &&
                            (!next->HasStreetNumber() || next->StreetNumber() != house->StreetNumber()));
        // A fence already drawn cannot be picked, so this step adds a fence and does not erase
        // earlier ones.
        fence->SetCanSelect(fence->IsSet() ? false : fence->IsAllowed());
      }
      house->SetIsAllowed(true);
      house->SetCanSelect(false);
    }
  }
}

void FenceSelectionGameStep::EnterState() {
  GameStepBase::EnterState();
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  for (const auto& ref : Controller().Locations) {
    LocationController* view = ref.Get();
    FenceController* fence = view ? view->Fence.Get() : nullptr;
    SelectableItem* item = fence ? fence->Selectable.Get() : nullptr;
    if (!item) continue;
    engine::Ref<FenceController> target(fence);
    // The listener holds the step weakly and checks IsCurrent, so a press arriving after the step
    // is gone or replaced does nothing.
    const std::uint64_t token = item->Selected.Add([weak, target](SelectableItem&) {
      std::shared_ptr<GameStepBase> step = weak.lock();
      FenceController* pressed = target.Get();
      if (!step || !pressed || !step->IsCurrent()) return;
      static_cast<FenceSelectionGameStep&>(*step).OnFencePressed(*pressed);
    });
    _fenceTokens.emplace_back(item, token);
  }
}

void FenceSelectionGameStep::ExitState() {
  // Each token is removed from the very item that issued it; an item destroyed meanwhile is
  // skipped.
  for (auto& [item, token] : _fenceTokens)
    if (SelectableItem* alive = item.Get()) alive->Selected.Remove(token);
  _fenceTokens.clear();
  ResetCurrentFence(true);
  GameStepBase::ExitState();
  for (const auto& ref : Controller().Locations) {
    LocationController* view = ref.Get();
    FenceController* fence = view ? view->Fence.Get() : nullptr;
    // The step narrowed the slots to those a new fence may take; the sheet's own rule comes back.
    if (FenceModel* model = fence ? fence->Model() : nullptr) model->ComputeIsAllowed();
  }
}

void FenceSelectionGameStep::ResetSelection(bool /*closeSelectionIndicator*/) {
  if (SequenceRunning()) return;
  ResetCurrentFence(true);
}

void FenceSelectionGameStep::OnFencePressed(FenceController& fence) {
  FenceModel* model = fence.Model();
  if (!model || SequenceRunning()) return;
  GameStateController& controller = Controller();
  // The temporary fence pressed again stays where it is.
  if (controller.CurrentEditedFence.Get() == &fence && model->IsTemporary()) return;
  if (!model->CanSelect() || !model->IsAllowed() || model->IsSetOrRoundaboutOrInfested()) return;
  // The former temporary fence goes first, while CurrentEditedFence still names it; the assignment
  // below would lose track of it.
  ResetCurrentFence(true);
  model->SetIsTemporary(true);
  model->SetIsSet(true);
  controller.CurrentEditedFence = &fence;
  SetCanValidate(true);
  ValidationPanel& panel = BuildValidationPanel(fence);
  controller.SetCurrentValidation(&panel);
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  if (engine::Button* ok = panel.ValidationButton.Get())
    ok->OnClick().Add([weak] {
      if (std::shared_ptr<GameStepBase> step = weak.lock(); step && step->IsCurrent()) step->ValidateAction();
    });
  if (engine::Button* cancel = panel.CancelButton.Get())
    cancel->OnClick().Add([weak] {
      std::shared_ptr<GameStepBase> step = weak.lock();
      if (step && step->IsCurrent()) static_cast<FenceSelectionGameStep&>(*step).OnCancelButtonClick();
    });
}

void FenceSelectionGameStep::OnCancelButtonClick() {
  ResetCurrentFence(true);
}

void FenceSelectionGameStep::OnValidateButtonClick() {
  GameStateController& controller = Controller();
  FenceController* fence = controller.CurrentEditedFence.Get();
  FenceModel* model = fence ? fence->Model() : nullptr;
  if (!model || !model->IsTemporary()) return;
  // IsSet has been true since the press, so clearing the temporary mark is what makes the fence
  // permanent. Forgetting it as the edited fence before the move keeps the reset in ExitState from
  // finding it there.
  model->SetIsTemporary(false);
  controller.CurrentEditedFence = nullptr;
  ValidateLocations();
  ResetCurrentValidation();
  (void)controller.MoveToStep(std::make_shared<TurnEndGameStep>(controller));
}

}  // namespace brelvin
