/*
 * Lets a press on one treats bonus pick its state from a row of pictures. The model covers several
 * bonuses, so each press wraps the one at the target index in a small selector model that reads
 * and writes that entry alone.
 */
#include "game/flow/TreatsBonusSelectionHandler.h"

#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/SelectorController.h"
#include "engine/scene/Ref.h"
#include "game/scoring/TreatsBonusesModel.h"

#include <memory>

namespace brelvin {

TreatsBonusSelectionHandler::TreatsBonusSelectionHandler(ISelectionGameStep& gameStep,
                                                         SelectableItem& selectable,
                                                         TreatsBonusesModel& model, std::int32_t targetIndex,
                                                         std::vector<engine::Sprite> options)
    : SelectionHandlerBase(gameStep, selectable, gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _model(&model),
      _targetIndex(targetIndex),
      _options(std::move(options)) {}

void TreatsBonusSelectionHandler::OnItemSelected() {
  if (!_model.Get() || !Selectable()) return;
  // The three states of one bonus: 0 nothing, 1 struck, 2 kept.
  engine::Ref<TreatsBonusesModel> model(_model.Get());
  // The lambdas capture copies of the reference and the index, not the handler, so they don't
  // depend on its lifetime. With target 1, picking the third picture calls SetEntryState(1, 2).
  const std::int32_t target = _targetIndex;
  auto states = std::make_shared<DelegateSelectorModel>(
      [model, target] { return model ? model->EntryState(target) : 0; },
      [model, target](std::int32_t value) {
        if (model) model->SetEntryState(target, value);
      });
  SelectorController& panel = CreateGenericSelectorPanelFromSelectable(*Selectable(), states, 1, true);
  panel.SetItems(_options);
}

}  // namespace brelvin
