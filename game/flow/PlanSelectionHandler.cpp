/*
 * Turns a press into a number list that starts on the score's present points and is given the
 * score itself as its model.
 */
#include "game/flow/PlanSelectionHandler.h"

#include "core/interaction/IScoreBoard.h"
#include "core/interaction/ListSelectorController.h"
#include "game/scoring/ScoreModelBase.h"

#include <vector>

namespace brelvin {

PlanSelectionHandler::PlanSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                           ScoreModelBase& score)
    : SelectionHandlerBase(gameStep, selectable, gameStep.ScoreSelectionIndicator(),
                           gameStep.ScoreSelectorPanel()),
      _score(&score) {}

void PlanSelectionHandler::OnItemSelected() {
  // A missing board does not stop the press; only one that reports it is opening does.
  if (const IScoreBoard* board = GameStep().ScoreBoard(); board && board->IsOpening()) return;
  ScoreModelBase* score = _score.Get();
  if (!score || !Selectable()) return;
  auto& list = CreatePanelFromSelectable<ListSelectorController, IValueSelectorModel>(
      kPanelTemplate, SelectorPanel(), *Selectable(), score, 1, true, 0, 0);
  std::vector<std::int32_t> items;
  int start = 0;
  for (int points = 0; points <= kHighestPoints; ++points) {
    // A score of 7 starts the list at 7; one outside the range matches nothing and starts it at 0.
    if (points == score->Score()) start = points;
    items.push_back(points);
  }
  list.SetItems(items, start);
}

}  // namespace brelvin
