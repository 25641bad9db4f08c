#pragma once

#include "game/flow/GameStepBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {

class FenceController;

// The surveyor's fence: a press on a fence slot that may take one draws it as temporary with a validation
// panel (a press on another slot moves it, cancel takes it back); validation draws it for good and ends the
// turn. A slot between two equal numbers, one already drawn, and one a roundabout closes are not offered.
class FenceSelectionGameStep : public GameStepBase {
 public:
  using GameStepBase::GameStepBase;

  bool Skippable() const override { return !SequenceRunning(); }
  bool CanUndo() const override { return !SequenceRunning(); }
  std::string Description() const override;
  bool HoldsPlans() const override { return true; }

  void Init() override;
  void EnterState() override;
  void ExitState() override;
  void ResetSelection() override { ResetSelection(true); }
  void ResetSelection(bool closeSelectionIndicator) override;

  // A press on `fence`.
  void OnFencePressed(FenceController& fence);
  void OnCancelButtonClick();

 protected:
  void OnValidateButtonClick() override;

 private:
  std::vector<std::pair<engine::Ref<SelectableItem>, std::uint64_t>> _fenceTokens;
};

}  // namespace brelvin
