#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <string_view>

namespace engine {

class Text;
class Graphic;

// A one-line editable text. A press focuses it (EventSystem keyboard focus); typed text is appended,
// Backspace removes the last character, Return ends the edit. Every change of the text, typed or set, is
// pushed on OnValueChanged. The field shows its text through a Text (TextComponent) and, while empty, an
// optional placeholder graphic.
//
// Typed input is cleaned: invalid UTF-8 and control characters are dropped and CharacterLimit (in
// characters, 0 for none) is enforced, so the text is always valid UTF-8 within the limit.
class InputField : public Component,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyHandler,
                   public ITextInputHandler {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }

  rx::Observable<std::string> OnValueChanged() const { return _valueChanged.AsObservable(); }
  rx::Observable<std::string> OnEndEdit() const { return _endEdit.AsObservable(); }

  Text* TextComponent() const;
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const;
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnKeyDown(Key key) override;
  void OnTextInput(std::string_view utf8) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Assign(std::string text, bool notify);
  void UpdateView();

  std::string _text;
  int _characterLimit = 0;
  bool _interactable = true;
  bool _focused = false;
  Ref<Text> _textComponent;
  Ref<Graphic> _placeholder;
  rx::Subject<std::string> _valueChanged;
  rx::Subject<std::string> _endEdit;
};

}  // namespace engine
