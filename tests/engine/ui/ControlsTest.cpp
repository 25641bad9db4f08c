/*
 * Drives a button and an input field the way a user would, with presses, moves, keys and typed
 * text sent through the test scene's event system. Each fixture builds one control at a known
 * place and records what it reports, as a click count or as lists of strings. The tests then
 * compare those records with the visible state: tint, shown text, placeholder and focus.
 */
#include "UiTestScene.h"

#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonTest : public ui_test::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    // Covers x 100 to 300 and y 100 to 200, so the tests press at (150, 150) and use (500, 500) as
    // a point off the button.
    object = &ImageBox("Button", 100, 100, 200, 100);
    button = &object->AddComponent<engine::Button>();
    image = object->GetComponent<engine::Image>();
    button->OnClick().Add([this] { ++clicks; });
  }
  engine::Object* object = nullptr;
  engine::Button* button = nullptr;
  engine::Image* image = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClicksWhenReleasedOverItAndTintsWhileHeld) {
  Down({150, 150});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->Tint(), button->PressedTint());
  Move({500, 500});
  EXPECT_FALSE(button->IsPressed()) << "dragged off, it no longer looks pressed";
  EXPECT_EQ(image->Tint(), (engine::Color{1, 1, 1, 1}));
  Move({150, 150});
  EXPECT_TRUE(button->IsPressed());
  Up({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->Tint(), (engine::Color{1, 1, 1, 1}));

  Down({150, 150});
  Up({500, 500});
  EXPECT_EQ(clicks, 1) << "released elsewhere";
}

// The button's own switch changes the tint at once, while a group above it shows only after a
// Frame. Clicks do not wait for the tint: once the group is interactable again, the next press
// counts without a Frame call in between.
TEST_F(ButtonTest, RefusesClicksWhenItOrAGroupAboveIsNotInteractable) {
  button->SetInteractable(false);
  EXPECT_EQ(image->Tint(), button->DisabledTint());
  Down({150, 150});
  Up({150, 150});
  EXPECT_EQ(clicks, 0);

  button->SetInteractable(true);
  auto& group = canvasObject->AddComponent<engine::CanvasGroup>();
  group.SetInteractable(false);
  Frame(0.016f);
  EXPECT_EQ(image->Tint(), button->DisabledTint()) << "the button notices the group on its next update";
  Down({150, 150});
  Up({150, 150});
  EXPECT_EQ(clicks, 0);
  group.SetInteractable(true);
  Down({150, 150});
  Up({150, 150});
  EXPECT_EQ(clicks, 1);
}

class InputFieldTest : public ui_test::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    object = &ImageBox("Field", 100, 100, 300, 60);
    engine::Object& label = Box("Text", 0, 0, 300, 60, object);
    text = &label.AddComponent<engine::Text>();
    engine::Object& hint = Box("Placeholder", 0, 0, 300, 60, object);
    placeholder = &hint.AddComponent<engine::Text>();
    field = &object->AddComponent<engine::InputField>();
    // The field is wired up before the subscriptions are made, so the lists hold only what a test
    // itself causes.
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    sub = field->OnValueChanged().Subscribe([this](const std::string& v) { values.push_back(v); });
    endSub = field->OnEndEdit().Subscribe([this](const std::string& v) { ended.push_back(v); });
  }
  void Click() {
    Down({150, 120});
    Up({150, 120});
  }
  engine::Object* object = nullptr;
  engine::Text* text = nullptr;
  engine::Text* placeholder = nullptr;
  engine::InputField* field = nullptr;
  engine::rx::Subscription sub, endSub;
  std::vector<std::string> values, ended;
};

// Each piece of typed text is one notification carrying the whole new value, not one per
// character. Return ends the edit with the final text and drops the focus, so the "x" sent
// afterwards is lost.
TEST_F(InputFieldTest, TypingNeedsFocusWhichAClickGives) {
  events.ProcessTextInput("ignored");
  EXPECT_THAT(values, IsEmpty());

  Click();
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(events.WantsTextInput());
  events.ProcessTextInput("Bon");
  events.ProcessTextInput("jour");
  events.ProcessKey(engine::Key::Backspace, true);
  EXPECT_THAT(values, ElementsAre("Bon", "Bonjour", "Bonjou"));
  EXPECT_EQ(text->GetText(), "Bonjou");
  EXPECT_FALSE(placeholder->Enabled());

  events.ProcessKey(engine::Key::Return, true);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_THAT(ended, ElementsAre("Bonjou"));
  events.ProcessTextInput("x");
  EXPECT_EQ(field->GetText(), "Bonjou");
}

// The press at (600, 600) is outside the field, which spans x 100 to 400 and y 100 to 160. The end
// is reported even though nothing was typed, hence the empty string.
TEST_F(InputFieldTest, APressElsewhereEndsTheEdit) {
  Click();
  Down({600, 600});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_THAT(ended, ElementsAre(""));
  EXPECT_FALSE(events.WantsTextInput());
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndInputIsCleaned) {
  field->SetCharacterLimit(5);
  Click();
  events.ProcessTextInput("\xC3\xA9t\xC3\xA9");  // "été": three characters, five bytes
  events.ProcessTextInput("s\x01\xFF\n");        // a control character, a stray byte, a newline
  // Four of the five characters are used by now, so only the X fits: text that is too long is cut,
  // not refused as a whole.
  events.ProcessTextInput("XYZ");
  EXPECT_EQ(field->GetText(), "\xC3\xA9t\xC3\xA9sX");
  events.ProcessTextInput("more");  // full: nothing changes, nothing is reported
  EXPECT_THAT(values, ElementsAre("\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9sX"));
  // Backspace removes whole characters: X, then s, then the last "é" with both its bytes, which
  // leaves three bytes of valid UTF-8.
  events.ProcessKey(engine::Key::Backspace, true);
  events.ProcessKey(engine::Key::Backspace, true);
  events.ProcessKey(engine::Key::Backspace, true);
  EXPECT_EQ(field->GetText(), "\xC3\xA9t");
}

// Only the first call notifies. The second changes the value silently, and the third sets what is
// already there, so it reports no change. The label follows the silent change all the same.
TEST_F(InputFieldTest, SettingTheTextNotifiesUnlessAskedNotTo) {
  field->SetText("abc");
  field->SetTextWithoutNotify("abcd");
  field->SetText("abcd");
  EXPECT_THAT(values, ElementsAre("abc"));
  EXPECT_EQ(text->GetText(), "abcd");
  field->SetText("");
  EXPECT_TRUE(placeholder->Enabled());
}

}  // namespace
