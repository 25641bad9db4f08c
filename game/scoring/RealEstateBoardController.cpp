/*
 * Looks up the animator beside it and plays the requested states on it.
 */
#include "game/scoring/RealEstateBoardController.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace brelvin {

void RealEstateBoardController::Start() {
  _animator = GetComponent<engine::Animator>();
}

void RealEstateBoardController::Play(std::string_view state) {
  // A step may reach the board before it started.
  if (!_animator) _animator = GetComponent<engine::Animator>();
  engine::Animator* animator = _animator.Get();
  // The second lookup failed as well: the request is dropped with a warning, and the caller goes
  // on as usual.
  if (!animator) {
    engine::Log::Warning("The board {} has no animator to play {} with", Name(), state);
    return;
  }
  animator->Play(state);
}

}  // namespace brelvin
