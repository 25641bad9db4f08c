#pragma once

#include "engine/async/Task.h"
#include "game/flow/GameStepBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {

// The bis copy: an empty house beside a numbered one, with no fence between them, takes that number again
// as a bis (the left neighbour's when both qualify); validated, it costs the next box of the bis track.
class BisSelectionGameStep : public GameStepBase {
 public:
  static constexpr double TickDelaySeconds = 0.2;
  static constexpr double ShowSeconds = 0.4;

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

  virtual void OnLocationPressed(LocationController& sender);
  void OnCancelButtonClick();

 protected:
  void OnValidateButtonClick() override;

 private:
  engine::async::Task<void> TickBis();
  // Takes the temporary bis back, its mark with it, and closes the panel.
  void TakeBack();
};

}  // namespace brelvin
