/*
 * Runs the components that carry a localized text to where it is used: a label, a plain value and
 * a link. Each is bound to a key and a manager and gets its text either by fetching it, at its
 * start or when shown again, or from the manager's announcement. The tests vary which side starts
 * first, when a label is hidden and whether a table loads. Where the text alone cannot show
 * whether an update took place, they read the log.
 */
#include "core/layout/OpenUrlBehaviour.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedString.h"
#include "core/localization/LocalizedText.h"
#include "core/localization/LocalizedUrl.h"
#include "engine/ui/Text.h"
#include "tests/core/localization/LocalizationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelvin::testing_localization {
namespace {

using engine::LogLevel;

// AddLabel sets the key and the manager before a frame runs, so the label's Start finds both. The
// text "laid out" marks a label that has not been updated yet, which several tests rely on.
class LocalizedElementTest : public LocalizationTest {
 protected:
  // A label laid out with an English placeholder, bound to `manager` under `key`.
  LocalizedText& AddLabel(const std::string& name, const std::string& key, LocalizationManager* manager,
                          engine::Object* parent = nullptr) {
    auto& object = app->Scene().CreateObject(name, parent);
    object.AddComponent<engine::Text>().SetText("laid out");
    auto& element = object.AddComponent<LocalizedText>();
    element.SetKey(key);
    element.SetLocalizationManager(manager);
    return element;
  }
  // The object must carry a Text, since the pointer is used without a check. Parents are part of
  // the path, as in "Canvas/Title".
  std::string TextOf(const std::string& path) {
    return app->Find(path).GetComponent<engine::Text>()->GetText();
  }
};

TEST_F(LocalizedElementTest, ALabelThatStartsBeforeTheManagerGetsItsTextFromTheFirstAnnouncement) {
  WriteBothTables();
  StartApp("fr");
  // Roots start in order: the label's Start runs before the manager has loaded anything.
  auto& labelRoot = app->Scene().CreateObject("Canvas");
  auto& manager = AddManager("Localization", false);
  AddLabel("Title", "confirm_exit", &manager, &labelRoot);
  app->Frame();
  EXPECT_EQ(TextOf("Canvas/Title"), "Quitter ?");
  const auto debug = app->Log().Texts(LogLevel::Debug);
  const std::vector<std::string> expected = {"LocalizedText-Title: confirm_exit",
                                             "LocalizedText-Title: Quitter ?"};
  // Just the last two entries are compared, as others may precede them. The size is asserted first
  // because end() - 2 needs at least two elements.
  ASSERT_GE(debug.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(debug.end() - 2, debug.end()), expected);
}

// The announcement went out in the frame run by AddManager, before the label existed, so the text
// can come only from the label's own lookup.
TEST_F(LocalizedElementTest, ALabelThatStartsAfterTheLoadFetchesItsTextAtStart) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "confirm_exit", &manager);
  EXPECT_EQ(TextOf("Title"), "laid out") << "nothing before it starts";
  app->Frame();
  EXPECT_EQ(TextOf("Title"), "Quit?");
}

TEST_F(LocalizedElementTest, AnAbsentKeyShowsTheMissingText) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "no_such_key", &manager);
  app->Frame();
  EXPECT_EQ(TextOf("Title"), "Localized text not found");
}

TEST_F(LocalizedElementTest, WithoutAManagerALabelKeepsItsLaidOutText) {
  WriteBothTables();
  StartApp("en");
  // A manager is running here, so the unchanged text shows that a label uses the one it was given
  // and does not look for the process-wide instance.
  AddManager();
  AddLabel("Title", "confirm_exit", nullptr);
  app->Frames(2);
  EXPECT_EQ(TextOf("Title"), "laid out");
  EXPECT_TRUE(Logged(LogLevel::Debug, "LocalizedText-Title: confirm_exit"));
}

TEST_F(LocalizedElementTest, AManagerDestroyedUnderALabelLeavesItsLastText) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "confirm_exit", &manager);
  app->Frame();
  app->Scene().Destroy(manager.GetObject());
  app->Frames(2);
  // Hiding and showing would normally make the label look for a newer text. Its manager is gone by
  // now, and the label has to notice that and keep what it shows.
  app->Find("Title").SetActive(false);
  app->Find("Title").SetActive(true);
  EXPECT_EQ(TextOf("Title"), "Quit?");
}

// The repeat ended the load, so the manager is neither ready nor has it announced anything. The
// label therefore has no cause to update, although the first value is in the table.
TEST_F(LocalizedElementTest, ARepeatedKeyLeavesEveryLabelWithItsLaidOutText) {
  WriteTable("en", Table({{"confirm_exit", "Quit?"}, {"confirm_exit", "Leave?"}}));
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "confirm_exit", &manager);
  app->Frames(2);
  EXPECT_EQ(TextOf("Title"), "laid out");
  EXPECT_EQ(manager.GetLocalizedValue("confirm_exit"), "Quit?") << "direct lookups still see what loaded";
}

// Unlike after a repeated key, the manager does become ready without a file, so the label fetches
// and its placeholder gives way to the missing text.
TEST_F(LocalizedElementTest, WithNoTableALabelShowsTheMissingText) {
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "confirm_exit", &manager);
  app->Frame();
  EXPECT_EQ(TextOf("Title"), "Localized text not found");
}

TEST_F(LocalizedElementTest, LabelsFollowALanguageSwitchAndAHiddenOneCatchesUpWhenShown) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Shown", "confirm_exit", &manager);
  AddLabel("Hidden", "confirm_exit", &manager);
  app->Frame();
  app->Find("Hidden").SetActive(false);

  manager.SetUseCurrentCulture(false);
  manager.SetLanguage("fr");
  // Init announces before it returns, so the shown label has changed by the next line without a
  // frame.
  manager.Init();
  EXPECT_EQ(TextOf("Shown"), "Quitter ?");
  EXPECT_EQ(TextOf("Hidden"), "Quit?") << "a hidden label does not listen";

  // Showing is enough to catch up; no frame runs before the check.
  app->Find("Hidden").SetActive(true);
  EXPECT_EQ(TextOf("Hidden"), "Quitter ?");
}

TEST_F(LocalizedElementTest, ShowingALabelAgainWithNothingNewDoesNotSetItsTextAgain) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "confirm_exit", &manager);
  app->Frame();
  // Cleared after the first text was set, so that entries from the start are not taken for an
  // effect of showing the label again.
  app->Log().Clear();
  app->Find("Title").SetActive(false);
  app->Find("Title").SetActive(true);
  app->Frame();
  EXPECT_TRUE(app->Log().Texts(LogLevel::Information).empty());
  EXPECT_EQ(TextOf("Title"), "Quit?");
}

TEST_F(LocalizedElementTest, AHiddenLabelDoesNotListenAndAShownOneListensOnce) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  AddLabel("Title", "confirm_exit", &manager);
  app->Frame();
  // If showing subscribed and hiding did not unsubscribe, three rounds would leave extra
  // subscriptions behind, and the next Init would log the text more than once.
  for (int i = 0; i < 3; ++i) {
    app->Find("Title").SetActive(false);
    app->Find("Title").SetActive(true);
  }
  app->Log().Clear();
  // The language has not changed, yet Init announces again and the label logs the text it
  // receives; that entry is what the test counts.
  manager.Init();
  EXPECT_EQ(app->Log().Texts(LogLevel::Debug), std::vector<std::string>{"LocalizedText-Title: Quit?"})
      << "one update per announcement, however often it was shown";
  EXPECT_TRUE(app->Log().Texts(LogLevel::Information).empty());
  app->Find("Title").SetActive(false);
  app->Log().Clear();
  // With the label hidden nothing is logged at these two levels, so the single entry above came
  // from the label and not from the manager.
  manager.Init();
  EXPECT_TRUE(app->Log().Texts(LogLevel::Debug).empty());
  EXPECT_TRUE(app->Log().Texts(LogLevel::Information).empty());
}

// Without a Text there is nowhere to put the result. The warning carries the component type and
// the object's name, so the faulty object can be found in a layout.
TEST_F(LocalizedElementTest, ALabelWithoutATextViewSaysSoAndGoesOn) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  auto& element = app->Scene().CreateObject("Bare").AddComponent<LocalizedText>();
  element.SetKey("confirm_exit");
  element.SetLocalizationManager(&manager);
  app->Frame();
  EXPECT_TRUE(Logged(LogLevel::Warning, "LocalizedText-Bare: no text view on the object"));
}

TEST_F(LocalizedElementTest, ALocalizedStringIsAbsentUntilTheTableGivesIt) {
  WriteTable("fr", Table({{"snapshot_subject", "Ma feuille"}}));
  WriteTable("en", Table({{"snapshot_subject", "My sheet"}}));
  StartApp("fr");
  auto& manager = AddManager("Localization", false);
  auto& subject = app->Scene().CreateObject("Subject").AddComponent<LocalizedString>();
  subject.SetKey("snapshot_subject");
  subject.SetLocalizationManager(&manager);
  // An optional lets a caller tell "not loaded yet" from a real text, even an empty one.
  EXPECT_FALSE(subject.Value().has_value());
  app->Frame();
  EXPECT_EQ(subject.Value(), std::optional<std::string>("Ma feuille"));
}

TEST_F(LocalizedElementTest, ALocalizedLinkOpensTheAddressOfTheLanguage) {
  WriteTable("fr", Table({{"help_rules_url", "https://example.com/fr/regles"}}));
  WriteTable("en", Table({{"help_rules_url", "https://example.com/en/rules"}}));
  StartApp("fr");
  auto& manager = AddManager();
  auto& object = app->Scene().CreateObject("Rules");
  auto& link = object.AddComponent<OpenUrlBehaviour>();
  // LocalizedUrl has to replace this address on the link beside it; if it did not, OpenUrl would
  // open the laid-out one.
  link.SetUrl("https://example.com/laid-out");
  auto& element = object.AddComponent<LocalizedUrl>();
  element.SetKey("help_rules_url");
  element.SetLocalizationManager(&manager);
  app->Frame();
  EXPECT_EQ(link.Url(), "https://example.com/fr/regles");
  EXPECT_TRUE(Logged(LogLevel::Information, "LocalizedUrl-Rules: https://example.com/fr/regles"));
  link.OpenUrl();
  EXPECT_EQ(app->OpenedUrls(), std::vector<std::string>{"https://example.com/fr/regles"});
}

TEST_F(LocalizedElementTest, ALocalizedLinkWithoutALinkSaysSo) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  auto& element = app->Scene().CreateObject("Bare").AddComponent<LocalizedUrl>();
  // The key is in the table, so the only thing lacking is the OpenUrlBehaviour that would receive
  // the value.
  element.SetKey("which");
  element.SetLocalizationManager(&manager);
  app->Frame();
  EXPECT_TRUE(Logged(LogLevel::Warning, "LocalizedUrl-Bare: no link on the object"));
}

}  // namespace
}  // namespace brelvin::testing_localization
