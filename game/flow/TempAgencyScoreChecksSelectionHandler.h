#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"

#include <vector>

namespace brelvin {

class TempAgencyScoreChecksModel;

// A press on the temp agency's score boxes: the row of their printed points, the chosen one ticked.
class TempAgencyScoreChecksSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  static constexpr const char* kPanelTemplate = "TempAgencyNumberListSelectorPanel";
  TempAgencyScoreChecksSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                        TempAgencyScoreChecksModel& model);

  TempAgencyScoreChecksModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<TempAgencyScoreChecksModel> _model;
};

}  // namespace brelvin
