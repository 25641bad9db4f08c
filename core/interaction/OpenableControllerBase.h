#pragma once

#include "core/animation/FloatPropertyAnimator.h"
#include "core/animation/TaskUtil.h"
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/ControllerBase.h"
#include "core/interaction/PointerHandler.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

#include <cstdint>
#include <exception>
#include <optional>

namespace brelvin {

// A panel that slides open and shut (the menu, the help page): opening grows and moves it to its open size
// and place, draws it above its siblings, shows a screen-covering overlay that closes it on a press and
// fades its content in after 0.1 s; closing undoes all of it. The animations are started, not awaited.
template <typename TModel>
class OpenableControllerBase : public ControllerBase<TModel> {
 public:
  static constexpr double kContentFadeDelay = 0.1;

  engine::Ref<PointerHandler> Overlay;
  engine::Ref<engine::Object> Content;
  engine::Ref<Vector2PropertyAnimator> SizeAnimator;
  engine::Ref<Vector2PropertyAnimator> PositionAnimator;
  engine::Ref<FloatPropertyAnimator> ContentOpacityAnimator;

  bool IsOpen() const { return _isOpen; }
  // The laid-out initial state.
  void SetInitiallyOpen(bool open) { _isOpen = open; }

  // Starts the open sequence and returns at once. A failure is logged and goes no further.
  void Open() { RunOpen(); }
  // Everything it does is done when it returns; the animations it starts run on.
  void Close() {
    try {
      CloseSequence();
    } catch (const std::exception& e) {
      engine::Log::Error("Closing the panel {} failed: {}", this->GetObject().Name(), e.what());
    }
  }
  void Toggle() {
    if (_isOpen)
      Close();
    else
      Open();
  }
  void TryOpen() {
    if (!_isOpen) Open();
  }
  void TryClose() {
    if (_isOpen) Close();
  }
  void OnOverlayPointerDown() { Close(); }

 protected:
  virtual void BeforeClose() {}
  virtual engine::Vec2 GetClosedPosition() const = 0;
  virtual engine::Vec2 GetOpenedPosition() const = 0;
  virtual void BeforeOpen() {}
  virtual engine::Vec2 GetOpenedSize() const = 0;
  virtual engine::Vec2 GetClosedSize() const { return {70, 70}; }

  void Start() override {
    ControllerBase<TModel>::Start();
    _currentSiblingIndex = this->GetObject().SiblingIndex();
  }

 private:
  engine::async::Task<void> RunOpen() {
    BeforeOpen();
    if (engine::Object* content = Content.Get()) {
      if (ContentOpacityAnimator)
        if (auto* group = content->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0);
      content->SetActive(true);
    }
    _isOpen = true;
    if (auto* size = SizeAnimator.Get()) size->StartAnimation(GetOpenedSize());
    if (auto* position = PositionAnimator.Get()) position->StartAnimation(GetOpenedPosition());
    engine::Object& self = this->GetObject();
    _currentSiblingIndex = self.SiblingIndex();
    self.SetAsLastSibling();
    if (PointerHandler* overlay = Overlay.Get()) {
      overlay->GetObject().SetActive(true);
      // One listener at most, whatever the number of opens in a row.
      if (_overlayToken) overlay->PointerDown.Remove(*_overlayToken);
      _overlayToken = overlay->PointerDown.Add([this] { OnOverlayPointerDown(); });
    }
    engine::async::Task<bool> fadeDelay = TaskUtil::Delay(kContentFadeDelay, *this);
    co_await fadeDelay;
    if (auto* opacity = ContentOpacityAnimator.Get()) opacity->StartAnimation(1.0f);
  }

  void CloseSequence() {
    BeforeClose();
    if (engine::Object* content = Content.Get()) content->SetActive(false);
    _isOpen = false;
    if (auto* size = SizeAnimator.Get()) size->StartAnimation(GetClosedSize());
    if (auto* position = PositionAnimator.Get()) position->StartAnimation(GetClosedPosition());
    if (PointerHandler* overlay = Overlay.Get()) {
      overlay->GetObject().SetActive(false);
      if (_overlayToken) overlay->PointerDown.Remove(*_overlayToken);
    }
    _overlayToken.reset();
    this->GetObject().SetSiblingIndex(_currentSiblingIndex);
  }

  bool _isOpen = false;
  std::int32_t _currentSiblingIndex = 0;
  std::optional<std::uint64_t> _overlayToken;
};

}  // namespace brelvin
