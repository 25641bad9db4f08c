/*
 * Edits, typed or set, meet in Assign, which applies the limit, drops non-changes, refreshes the
 * view and then notifies. Focus goes through the event system's selected object when the current
 * one serves this scene, and otherwise straight to OnSelect and OnDeselect, the two places where
 * _focused changes. Keys and typed text are ignored unless the field is focused and interactable.
 */
#include "engine/ui/InputField.h"

#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// Valid UTF-8 only, without control characters (a one-line field): what the field may hold.
std::string Clean(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  while (!in.empty()) {
    const std::size_t n = utf8::SequenceLength(in);
    // Only one byte is skipped on an invalid sequence, so the valid characters after it survive:
    // 'a', 0xFF, 'b' gives "ab".
    if (n == 0) {
      in.remove_prefix(1);
      continue;
    }
    const auto b = static_cast<unsigned char>(in[0]);
    if (!(n == 1 && (b < 0x20 || b == 0x7F))) out.append(in.substr(0, n));
    in.remove_prefix(n);
  }
  return out;
}
}  // namespace

void InputField::SetText(std::string_view text) {
  Assign(Clean(text), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  Assign(Clean(text), false);
}

void InputField::SetCharacterLimit(int limit) {
  _characterLimit = limit < 0 ? 0 : limit;
  // Runs the present text through the new limit: a lower one may cut it and notify, a higher one
  // leaves it equal and does nothing.
  Assign(_text, true);
}

bool InputField::Assign(std::string text, bool notify) {
  if (_characterLimit > 0) utf8::Truncate(text, static_cast<std::size_t>(_characterLimit));
  // Compared after the cut: with a limit of 3 and "abc" held, typing "d" is cut back to "abc" and
  // nobody is notified.
  if (text == _text) return false;
  _text = std::move(text);
  // The view is refreshed before subscribers run, so they find the shown text already matching the
  // new value.
  UpdateView();
  if (notify) _valueChanged.OnNext(_text);
  return true;
}

Text* InputField::TextComponent() const {
  return _textComponent.Get();
}

void InputField::SetTextComponent(Text* text) {
  _textComponent = text;
  UpdateView();
}

Graphic* InputField::Placeholder() const {
  return _placeholder.Get();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  _placeholder = placeholder;
  UpdateView();
}

void InputField::UpdateView() {
  if (Text* t = _textComponent.Get()) t->SetText(_text);
  if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
  GetScene().MarkChanged(GetObject());
}

void InputField::ActivateInputField() {
  if (!_interactable || !IsActiveAndEnabled()) return;
  // An event system of another scene must not select this object, so the field then focuses itself
  // directly.
  if (EventSystem* es = Context().CurrentEventSystem(); es && &es->GetScene() == &GetScene()) {
    es->SetSelectedObject(&GetObject());
  } else {
    OnSelect();
  }
}

void InputField::DeactivateInputField() {
  EventSystem* es = Context().CurrentEventSystem();
  if (es && es->SelectedObject() == &GetObject()) {
    es->SetSelectedObject(nullptr);
  } else if (_focused) {
    OnDeselect();
  }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect() {
  if (_focused || !_interactable) return;
  _focused = true;
  GetScene().MarkChanged(GetObject());
}

void InputField::OnDeselect() {
  if (!_focused) return;
  // Cleared before the end is pushed, so a subscriber that ends the edit again stops at the check
  // above instead of pushing a second one.
  _focused = false;
  GetScene().MarkChanged(GetObject());
  _endEdit.OnNext(_text);
}

void InputField::OnKeyDown(Key key) {
  if (!_focused || !_interactable) return;
  if (key == Key::Backspace && !_text.empty()) {
    std::string text = _text;
    utf8::PopBack(text);
    Assign(std::move(text), true);
  } else if (key == Key::Return) {
    DeactivateInputField();
  }
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!_focused || !_interactable) return;
  std::string typed = Clean(utf8);
  if (typed.empty()) return;
  // The whole input is appended and then cut, so with a limit of 5, "abc" plus "defg" becomes
  // "abcde".
  Assign(_text + typed, true);
}

void InputField::OnEnable() {
  UpdateView();
}

void InputField::OnDisable() {
  // Disabling a focused field ends its edit, so OnEndEdit subscribers still get the text.
  DeactivateInputField();
}

}  // namespace engine
