#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

namespace brelvin {

class ScoreModelBase;

// A press on a city plan's score: a snapping list of 0 to 19 that writes the chosen points. While the score
// board is opening, presses open nothing.
class PlanSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  static constexpr const char* kPanelTemplate = "NumberListSelectorPanel";
  static constexpr int kHighestPoints = 19;

  PlanSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable, ScoreModelBase& score);

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<ScoreModelBase> _score;
};

}  // namespace brelvin
