#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"

#include <cstdint>
#include <vector>

namespace brelvin {

class TreatsBonusesModel;

// A press on one of the Halloween treats bonuses: nothing, struck, or kept (the one the player keeps of the
// three), drawn with the behaviour's pictures. Keeping one releases the one kept before.
class TreatsBonusSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  TreatsBonusSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                              TreatsBonusesModel& model, std::int32_t targetIndex,
                              std::vector<engine::Sprite> options);

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<TreatsBonusesModel> _model;
  std::int32_t _targetIndex;
  std::vector<engine::Sprite> _options;
};

}  // namespace brelvin
