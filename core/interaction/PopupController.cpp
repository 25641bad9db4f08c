#include "core/interaction/PopupController.h"

#include "core/animation/AwaitableAnimator.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brelvin {

namespace {
void Show(engine::Component* c, bool visible) {
  if (c) c->GetObject().SetActive(visible);
}
}  // namespace

void PopupController::Start() {
  // The buttons are wired once, when the laid-out popup starts: their presses answer whatever showing is
  // current.
  if (engine::Button* ok = ValidateButton.Get()) {
    const auto token = ok->OnClick().Add([this] { SetOk(); });
    _buttonSubs.Add(engine::rx::Subscription([button = engine::Ref<engine::Button>(ok), token] {
      if (auto* b = button.Get()) b->OnClick().Remove(token);
    }));
  }
  if (engine::Button* cancel = CancelButton.Get()) {
    const auto token = cancel->OnClick().Add([this] { SetCancel(); });
    _buttonSubs.Add(engine::rx::Subscription([button = engine::Ref<engine::Button>(cancel), token] {
      if (auto* b = button.Get()) b->OnClick().Remove(token);
    }));
  }
  ControllerBase<PopupModel>::Start();
}

engine::async::Task<ModalResponse> PopupController::Open(ModelRef<PopupModel> model) {
  _isOpen = true;
  SetModel(std::move(model));
  if (engine::Object* popup = Popup.Get()) popup->SetActive(true);
  if (engine::Image* overlay = Overlay.Get()) overlay->SetEnabled(_isOpen);
  if (engine::Object* popup = Popup.Get())
    if (auto* animator = popup->GetComponent<AwaitableAnimator>()) animator->Play(kAppearState);
  _completionTask.emplace();
  return _completionTask->GetTask();
}

void PopupController::Answer(ModalResponse response) {
  if (!_completionTask || _completionTask->IsCompleted()) return;
  _completionTask->SetResult(response);
  _isOpen = false;
  Hide();
}

void PopupController::Close() {
  _isOpen = false;
  Hide();
}

engine::async::Task<void> PopupController::Hide() {
  if (engine::Image* overlay = Overlay.Get()) overlay->SetEnabled(_isOpen);
  engine::Ref<engine::Object> popup = Popup;
  if (!popup) co_return;
  if (auto* animator = popup->GetComponent<AwaitableAnimator>()) {
    engine::Ref<PopupController> self(this);
    engine::async::Task<bool> disappeared = animator->PlayAsync(kDisappearState);
    co_await disappeared;
    if (!self || !popup) co_return;
  }
  if (!_isOpen) popup->SetActive(false);
}

void PopupController::Refresh(bool /*setup*/) {
  PopupModel* model = Model();
  if (!model) return;
  if (engine::RectTransform* box = PopupRectTransform.Get())
    if (engine::RectTransform* parent = box->ParentRect()) {
      const engine::Vec2 size = parent->Size();
      box->SetSizeDelta({size.x * model->ParentWidthFraction(), size.y * model->ParentHeightFraction()});
    }
  Show(ValidateButton.Get(), model->ShowActionButtons());
  Show(CancelButton.Get(), model->ShowActionButtons());
  if (engine::Object* loading = LoadingIndicator.Get()) loading->SetActive(model->IsLoading());
  Show(Background.Get(), model->HasBackground());
  if (engine::Text* title = TitleText.Get()) title->SetText(model->Title().value_or(""));
  if (engine::Text* loadingText = LoadingText.Get()) loadingText->SetText(model->LoadingText());
  if (engine::Image* image = ContentImage.Get()) {
    const bool hasPicture = model->ContentSprite().IsValid();
    image->GetObject().SetActive(hasPicture);
    if (hasPicture) {
      image->SetSprite(model->ContentSprite());
      image->SetPreserveAspect(true);
    }
  }
}

}  // namespace brelvin
