#pragma once

#include "core/animation/AwaitableAnimator.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/ModelControllerBase.h"
#include "engine/anim/Animator.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace brelvin {

// A score track's board that slides in while an effect step uses it: it appears and disappears through its
// animations, which a step awaits, and ticks its next box when the effect is applied.
template <typename T>
class BoardController : public ModelControllerBase<T> {
 public:
  static constexpr const char* AppearState = "Appear";
  static constexpr const char* DisappearState = "Disappear";

  // Each completes when the animation has run out. A board without an awaitable animator has nothing to
  // wait for and completes at once, so the step that awaits it goes on.
  engine::async::Task<void> StartAppear() { return PlayToEnd(AppearState); }
  engine::async::Task<void> StartDisappear() { return PlayToEnd(DisappearState); }

  // Ticks the first box of the board that is not ticked and redraws its view; with every box ticked,
  // nothing happens.
  void SetCheckedNextAvailable() {
    TakeElements();
    for (const auto& ref : _checkables) {
      CheckableImageController* view = ref.Get();
      if (!view) continue;
      CheckableModel* box = view->Model();
      if (!box || box->IsChecked()) continue;
      box->Check();
      view->SetModel(box);
      return;
    }
  }

  // The box views the board took when it started, in tree order.
  std::vector<CheckableImageController*> Checkables() const {
    std::vector<CheckableImageController*> out;
    for (const auto& ref : _checkables)
      if (auto* view = ref.Get()) out.push_back(view);
    return out;
  }

 protected:
  void Start() override {
    _elementsTaken = false;
    TakeElements();
    ModelControllerBase<T>::Start();
  }

 private:
  // The board's animators and its shown box views; taken when it starts, or at its first use by a step
  // that reaches it before it started.
  void TakeElements() {
    if (_elementsTaken) return;
    _elementsTaken = true;
    engine::Object& self = this->GetObject();
    _animator = self.template GetComponent<engine::Animator>();
    _awaitableAnimator = self.template GetComponent<AwaitableAnimator>();
    _checkables.clear();
    for (CheckableImageController* view :
         self.template GetComponentsInChildren<CheckableImageController>(false))
      _checkables.emplace_back(view);
  }

  engine::async::Task<void> PlayToEnd(std::string state) {
    TakeElements();
    AwaitableAnimator* awaitable = _awaitableAnimator.Get();
    if (!awaitable) {
      engine::Log::Warning("The board {} has no awaitable animator to play {} with", this->GetObject().Name(),
                           state);
      co_return;
    }
    co_await awaitable->PlayAsync(state);
  }

  engine::Ref<engine::Animator> _animator;
  engine::Ref<AwaitableAnimator> _awaitableAnimator;
  std::vector<engine::Ref<CheckableImageController>> _checkables;
  bool _elementsTaken = false;
};

}  // namespace brelvin
