#pragma once

#include "game/flow/GameStepBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {

class RealEstateTypeModel;

// The real-estate agent: the values board comes over the sheet, a press on an estate size ticks its next
// value as provisional (a press on another size moves the tick) with a validation panel, and validation
// keeps the tick and ends the turn. A press on the overlay around the board hides it, to look at the sheet
// under it, and brings it back.
class RealEstateSelectionGameStep : public GameStepBase {
 public:
  using GameStepBase::GameStepBase;

  bool CanUndo() const override { return !SequenceRunning(); }
  std::string Description() const override;
  bool HoldsPlans() const override { return true; }

  void Init() override;
  void EnterState() override;
  void ExitState() override;
  void ResetSelection() override { ResetSelection(true); }
  void ResetSelection(bool closeSelectionIndicator) override;

  // The estate size `size` was pressed.
  void OnRealEstateSelected(RealEstateTypeModel& size);
  void OnCancelButtonClick();
  void OnOverlayPressed();

  bool Shown() const { return _shown; }
  RealEstateTypeModel* SelectedRealEstate() const { return _selectedRealEstate.Get(); }
  const std::vector<engine::Ref<RealEstateTypeModel>>& RealEstates() const { return _realEstates; }

 protected:
  void OnValidateButtonClick() override;

 private:
  std::vector<engine::Ref<RealEstateTypeModel>> _realEstates;
  engine::Ref<RealEstateTypeModel> _selectedRealEstate;
  bool _shown = true;
  std::uint64_t _overlayToken = 0;
  std::uint64_t _sizeToken = 0;
};

}  // namespace brelvin
