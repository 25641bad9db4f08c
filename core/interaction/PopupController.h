#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/ModalResponse.h"
#include "core/interaction/PopupModel.h"
#include "engine/async/Task.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Math.h"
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
//
// The box is sized to what it shows: as wide as its longest line needs (at most ParentWidthFraction of its
// parent, never narrower than its buttons or than a readable width) and as tall as its title, picture, busy
// indicator and buttons stacked from the top (never taller than its parent). Its parts are placed from the
// top edge, each anchored there; their heights and widths come from the template. On a screen where the
// canvas draws its units smaller than MinPixelsPerUnit, the popup's own object is scaled up, so that its text
// and its buttons keep their size in pixels (a 72-unit button stays at least 48 pixels high on a phone).
class PopupController : public ControllerBase<PopupModel> {
 public:
  static constexpr const char* kAppearState = "PopupAppearAnimation";
  static constexpr const char* kDisappearState = "PopupDisappearAnimation";
  static constexpr const char* kOkKey = "popup_ok";
  static constexpr const char* kCancelKey = "popup_cancel";

  // The box's layout, in its own units.
  float Padding = 32;
  float Spacing = 20;
  float MaxLineWidth = 560;
  float ReadableWidth = 440;
  float PictureHeight = 160;
  float MinPixelsPerUnit = 0.8f;
  // The two buttons sit side by side, ButtonGap apart, at least ButtonWidth wide each; a button whose word
  // needs more room (a longer word, another language) widens both, so that they stay alike.
  float ButtonWidth = 164;
  float ButtonGap = 20;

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
  // The buttons' words, from the string tables when there are any.
  engine::Ref<engine::Text> ValidateLabel;
  engine::Ref<engine::Text> CancelLabel;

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
  void Update(float dt) override;

 private:
  void Answer(ModalResponse response);
  engine::async::Task<void> Hide();
  // The popup's own scale on this screen, and the box's size and parts for the model.
  void FitToScreen();
  void LayOut(const PopupModel& model);
  void FitButtonsToTheirWords();

  engine::Vec2 _laidOutFor{-1, -1};
  float _laidOutPixelsPerUnit = -1;

  std::optional<engine::async::TaskCompletionSource<ModalResponse>> _completionTask;
  bool _isOpen = false;
  engine::rx::CompositeSubscription _buttonSubs;
};

}  // namespace brelvin
