#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/ModalResponse.h"
#include "core/interaction/PopupModel.h"
#include "engine/async/Task.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class Button;
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace brelvin {

// The app's one modal popup. Open shows it for a model and gives a task that completes with the player's
// answer; while it is shown, the overlay behind the box takes every press. An answer is given once per
// showing; Close hides without answering.
class PopupController : public ControllerBase<PopupModel> {
 public:
  static constexpr const char* kAppearState = "PopupAppearAnimation";
  static constexpr const char* kDisappearState = "PopupDisappearAnimation";

  engine::Ref<engine::RectTransform> PopupRectTransform;
  engine::Ref<engine::Button> ValidateButton;
  engine::Ref<engine::Button> CancelButton;
  engine::Ref<engine::Image> ContentImage;
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Object> Popup;  // carries the AwaitableAnimator with the two states
  engine::Ref<engine::Image> Overlay;
  engine::Ref<engine::Object> LoadingIndicator;
  engine::Ref<engine::Text> LoadingText;
  engine::Ref<engine::Image> Background;

  engine::async::Task<ModalResponse> Open(ModelRef<PopupModel> model);
  void SetOk() { Answer(ModalResponse::Ok); }
  void SetCancel() { Answer(ModalResponse::Cancel); }
  void Close();
  bool IsOpen() const { return _isOpen; }

 protected:
  // The popup has no model until it is first opened, and that is not a fault.
  void CheckInit() override {}
  void Refresh(bool setup) override;
  void Start() override;

 private:
  void Answer(ModalResponse response);
  engine::async::Task<void> Hide();

  std::optional<engine::async::TaskCompletionSource<ModalResponse>> _completionTask;
  bool _isOpen = false;
  engine::rx::CompositeSubscription _buttonSubs;
};

}  // namespace brelvin
