/*
 * Drives the popup through its showings and computes its layout. Open sets _isOpen, hands over the
 * model, shows the popup and returns a task; a button press reaches Answer, which completes that
 * task and starts Hide. Refresh copies the model into the parts, then FitToScreen scales the popup
 * and LayOut sizes the box, in that order. Update runs Refresh again when the screen changes. A
 * new Open can overlap a Hide that is still waiting, and _isOpen decides which of them wins.
 */
#include "core/interaction/PopupController.h"

#include "core/animation/AwaitableAnimator.h"
#include "core/localization/LocalizationManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    // Disposing this takes the press handler off again; the button is looked up only then, since
    // it may already be gone.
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
  // Set first: a Hide still waiting on its animation reads this flag afterwards and leaves the
  // reopened popup active.
  _isOpen = true;
  SetModel(std::move(model));
  if (engine::Object* popup = Popup.Get()) popup->SetActive(true);
  if (engine::Image* overlay = Overlay.Get()) overlay->SetEnabled(_isOpen);
  if (engine::Object* popup = Popup.Get())
    if (auto* animator = popup->GetComponent<AwaitableAnimator>()) animator->Play(kAppearState);
  // Each showing gets a fresh source, because Answer ignores one that is already completed.
  _completionTask.emplace();
  return _completionTask->GetTask();
}

void PopupController::Answer(ModalResponse response) {
  // Drops a press before the first Open and a second press while the popup is disappearing.
  if (!_completionTask || _completionTask->IsCompleted()) return;
  _completionTask->SetResult(response);
  _isOpen = false;
  Hide();
}

void PopupController::Close() {
  _isOpen = false;
  Hide();
}

// Callers do not await this task. Without an animator the popup is deactivated with no wait;
// otherwise that happens after the disappear state has played.
engine::async::Task<void> PopupController::Hide() {
  if (engine::Image* overlay = Overlay.Get()) overlay->SetEnabled(_isOpen);
  engine::Ref<engine::Object> popup = Popup;
  if (!popup) co_return;
  if (auto* animator = popup->GetComponent<AwaitableAnimator>()) {
    engine::Ref<PopupController> self(this);
    engine::async::Task<bool> disappeared = animator->PlayAsync(kDisappearState);
    co_await disappeared;
    // The controller or the popup may have been destroyed during the wait, so both are checked
    // before a member is read.
    if (!self || !popup) co_return;
  }
  if (!_isOpen) popup->SetActive(false);
}

void PopupController::Refresh(bool /*setup*/) {
  PopupModel* model = Model();
  if (!model) return;
  // Visibility is settled before LayOut, which leaves inactive parts out of the stack and out of
  // the width.
  Show(ValidateButton.Get(), model->ShowActionButtons());
  Show(CancelButton.Get(), model->ShowActionButtons());
  if (engine::Object* loading = LoadingIndicator.Get()) loading->SetActive(model->IsLoading());
  Show(Background.Get(), model->HasBackground());
  if (engine::Text* title = TitleText.Get()) {
    title->SetText(model->Title().value_or(""));
    Show(title, !title->GetText().empty());
  }
  if (engine::Text* loadingText = LoadingText.Get()) {
    loadingText->SetText(model->LoadingText());
    Show(loadingText, !model->LoadingText().empty());
  }
  if (engine::Image* image = ContentImage.Get()) {
    const bool hasPicture = model->ContentSprite().IsValid();
    image->GetObject().SetActive(hasPicture);
    if (hasPicture) {
      image->SetSprite(model->ContentSprite());
      image->SetPreserveAspect(true);
    }
  }
  // Without a manager, or without the key in the table, a label keeps the text it has.
  if (const LocalizationManager* manager = LocalizationManager::Instance()) {
    const auto& table = manager->LocalizedText();
    if (engine::Text* ok = ValidateLabel.Get(); ok && table.contains(kOkKey))
      ok->SetText(table.find(kOkKey)->second);
    if (engine::Text* cancel = CancelLabel.Get(); cancel && table.contains(kCancelKey))
      cancel->SetText(table.find(kCancelKey)->second);
  }
  // Scaling can change the size of a stretched popup, and with it the room LayOut finds for the
  // box.
  FitToScreen();
  LayOut(*model);
}

void PopupController::Update(float /*dt*/) {
  // A screen that turns or resizes while the popup is open gets the popup laid out again.
  if (!_isOpen || !Model()) return;
  engine::RectTransform* parent = Rect().ParentRect();
  if (!parent) return;
  const engine::Rect screen = parent->WorldRect();
  // The canvas may take its new scale a frame after the screen its new size: both are watched, or a popup
  // opened on a tiny window would keep that window's enlargement on the large one.
  if (engine::Vec2{screen.width, screen.height} != _laidOutFor ||
      parent->LossyScale().x != _laidOutPixelsPerUnit)
    Refresh(true);
}

void PopupController::FitToScreen() {
  engine::RectTransform& self = Rect();
  engine::RectTransform* parent = self.ParentRect();
  if (!parent) return;
  const engine::Rect screen = parent->WorldRect();
  _laidOutFor = {screen.width, screen.height};
  const float pixelsPerUnit = parent->LossyScale().x;
  _laidOutPixelsPerUnit = pixelsPerUnit;
  // With the default minimum, 0.5 pixels per unit gives a scale of 0.8 / 0.5 = 1.6; at 0.8 or
  // more, or for a zero or negative value, it stays 1.
  const float scale =
      pixelsPerUnit > 0 && pixelsPerUnit < MinPixelsPerUnit ? MinPixelsPerUnit / pixelsPerUnit : 1.0f;
  self.SetLocalScale(scale);
  // Stretched over its parent, the popup still covers exactly the parent once scaled.
  if (self.AnchorMin() == engine::Vec2{0, 0} && self.AnchorMax() == engine::Vec2{1, 1}) {
    // For a parent 1000 units wide and a scale of 1.6 the delta is 625 - 1000 = -375: the popup is
    // 625 wide and covers 625 * 1.6 = 1000.
    const engine::Vec2 size = parent->Size();
    self.SetSizeDelta({size.x / scale - size.x, size.y / scale - size.y});
  }
}

namespace {

// A missing, hidden or empty text asks for no width, and a long one for at most maxLine.
float LineWidth(const engine::Text* text, float maxLine) {
  if (!text || !text->GetObject().ActiveSelf() || text->GetText().empty()) return 0;
  return std::min(text->Measure(text->GetText(), text->FontSize(), text->Bold(), 0).x, maxLine);
}

bool Placed(const engine::Component* c) {
  return c && c->GetObject().ActiveSelf();
}

// Places a part `fromTop` below the box's top edge, `height` high; a part stretched across the box keeps
// its side insets.
void PlaceFromTop(engine::RectTransform& part, float fromTop, float height) {
  part.SetAnchoredPositionY(-fromTop);
  part.SetSizeDelta({part.SizeDelta().x, height});
}

}  // namespace

// Must run before the box is sized, since LayOut derives the row's width from the sizes and
// positions set here.
void PopupController::FitButtonsToTheirWords() {
  float width = ButtonWidth;
  const std::pair<engine::Button*, engine::Text*> buttons[] = {{CancelButton.Get(), CancelLabel.Get()},
                                                               {ValidateButton.Get(), ValidateLabel.Get()}};
  for (const auto& [button, label] : buttons) {
    if (!Placed(button) || !label || label->GetText().empty()) continue;
    // The label is stretched over its button less its insets: the word plus the insets is what it needs.
    const engine::RectTransform& r = label->GetObject().Rect();
    const float insets = r.OffsetMin().x - r.OffsetMax().x;
    const float word = label->Measure(label->GetText(), label->FontSize(), label->Bold(), 0).x;
    width = std::max(width, std::ceil(word + insets));
  }
  // Side by side they never leave the screen, even for a word too long for any phone.
  if (engine::RectTransform* box = PopupRectTransform.Get(); box && box->ParentRect()) {
    // This cap wins over ButtonWidth: in a parent 400 wide, 400 - 64 - 20 = 316 leaves 158 for
    // each button instead of 164.
    const float room = box->ParentRect()->Size().x - 2 * Padding - ButtonGap;
    if (room > 0) width = std::min(width, room / 2);
  }
  const float x = (width + ButtonGap) / 2;
  if (engine::Button* cancel = CancelButton.Get()) {
    cancel->Rect().SetSizeDelta({width, cancel->Rect().SizeDelta().y});
    cancel->Rect().SetAnchoredPositionX(-x);
  }
  if (engine::Button* ok = ValidateButton.Get()) {
    ok->Rect().SetSizeDelta({width, ok->Rect().SizeDelta().y});
    ok->Rect().SetAnchoredPositionX(x);
  }
}

void PopupController::LayOut(const PopupModel& model) {
  engine::RectTransform* box = PopupRectTransform.Get();
  engine::RectTransform* parent = box ? box->ParentRect() : nullptr;
  if (!parent) return;
  const engine::Vec2 room = parent->Size();
  engine::Text* title = TitleText.Get();
  engine::Text* loadingText = LoadingText.Get();

  FitButtonsToTheirWords();
  // The buttons' row spans what the two buttons cover on either side of the box's middle.
  float rowWidth = 0;
  float rowHeight = 0;
  for (engine::Button* button : {ValidateButton.Get(), CancelButton.Get()})
    if (Placed(button)) {
      const engine::RectTransform& r = button->Rect();
      // Two buttons 164 wide, centred at -92 and 92, give 2 * (92 + 82) = 348.
      rowWidth = std::max(rowWidth, 2 * (std::abs(r.AnchoredPosition().x) + r.Size().x / 2));
      rowHeight = std::max(rowHeight, r.Size().y);
    }
  const float needed =
      std::max({LineWidth(title, MaxLineWidth), LineWidth(loadingText, MaxLineWidth), rowWidth});
  const float widest =
      std::max(room.x * model.ParentWidthFraction(), std::min(room.x * 0.92f, ReadableWidth));
  // The buttons win over widest, and the parent over both. In a parent 800 wide, a title of 700
  // counts as 560, asks for 624 and is cut to 480; in one 400 wide, widest is 368, but a button
  // row of 336 plus the padding takes the full 400.
  const float width =
      std::min(std::max(std::min(needed + 2 * Padding, widest), rowWidth + 2 * Padding), room.x);
  // Text heights are measured at this width, so a title that got less than it asked for counts its
  // wrapped lines.
  const float inner = width - 2 * Padding;

  float y = Padding;
  bool any = false;
  const auto stack = [&](engine::RectTransform& part, float height) {
    PlaceFromTop(part, y, height);
    y += height + Spacing;
    any = true;
  };
  if (Placed(title))
    stack(title->Rect(), title->Measure(title->GetText(), title->FontSize(), title->Bold(), inner).y);
  if (engine::Image* image = ContentImage.Get(); Placed(image)) stack(image->Rect(), PictureHeight);
  if (engine::Object* loading = LoadingIndicator.Get(); loading && loading->ActiveSelf())
    stack(loading->Rect(), loading->Rect().Size().y);
  if (Placed(loadingText))
    stack(
        loadingText->Rect(),
        loadingText->Measure(loadingText->GetText(), loadingText->FontSize(), loadingText->Bold(), inner).y);
  if (rowHeight > 0) {
    for (engine::Button* button : {ValidateButton.Get(), CancelButton.Get()})
      if (Placed(button)) button->Rect().SetAnchoredPositionY(-y);
    y += rowHeight + Spacing;
    any = true;
  }
  // Here y is one Spacing past the last part: a title 40 high and buttons 72 high take y from 32
  // to 92 to 184, and the height is 184 - 20 + 32 = 196.
  const float height = any ? y - Spacing + Padding : 2 * Padding;
  box->SetSizeDelta({width, std::min(height, room.y)});
}

}  // namespace brelvin
