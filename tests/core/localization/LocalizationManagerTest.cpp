/*
 * Exercises LocalizationManager through files, settings and frames: a test writes string tables
 * into the fixture's folder, starts an app with a device language, adds a manager and runs a frame
 * in which it loads. The results are read back as lookups, readiness, current language,
 * announcements and log entries. Settings and subscriptions have to be in place before that first
 * frame, or Init has to be run again. The failure tests follow the path from the chosen table to
 * the English one and on to no table at all.
 */
#include "core/localization/LocalizationManager.h"
#include "tests/core/localization/LocalizationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelvin::testing_localization {
namespace {

using engine::LogLevel;

// The table that is read and the language that is announced are two separate things: "de" reads
// the English table, yet CurrentLanguage and the announcement remain "de". "FR" is lowered to "fr"
// before either is decided.
TEST_F(LocalizationTest, TheDeviceLanguageChoosesTheTableAndEveryOtherLanguageReadsEnglish) {
  struct Case {
    const char* device;
    const char* table;
    const char* announced;
  };
  const Case cases[] = {
      {"fr", "fr-table", "fr"}, {"en", "en-table", "en"}, {"de", "en-table", "de"},
      {"es", "en-table", "es"}, {"FR", "fr-table", "fr"},
  };
  WriteBothTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // StartApp drops the previous app and resets the manager instance, so a manager from an
    // earlier case cannot make this one remove itself. The tables on disk stay as they are.
    StartApp(c.device);
    // Added without a frame, so that the subscription is there before the load; after a frame the
    // single announcement would already have gone by.
    auto& manager = AddManager("Localization", false);
    std::vector<std::string> announced;
    // sub is declared after announced and is therefore destroyed first, so the lambda never
    // outlives the vector it refers to.
    auto sub = manager.LanguageChanged().Subscribe([&](const std::string& l) { announced.push_back(l); });
    app->Frame();
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(manager.GetIsReady());
    EXPECT_EQ(manager.GetLocalizedValue("which"), c.table);
    EXPECT_EQ(manager.CurrentLanguage(), c.announced);
    EXPECT_EQ(announced, std::vector<std::string>{c.announced}) << "one announcement, after the load";
    app->Frames(3);
    EXPECT_EQ(announced.size(), 1u) << "the table is loaded once";
  }
}

// With the culture switched off the device language plays no part. "fr_FR" and "FR-ca" come down
// to "fr"; "it" stays the current language but reads the English table; "", "C" and "f4" name no
// language and become "en" even on a French device.
TEST_F(LocalizationTest, ASetLanguageWinsOverTheDeviceWhenTheCultureIsNotFollowed) {
  struct Case {
    const char* device;
    const char* setting;
    const char* table;
    const char* current;
  };
  const Case cases[] = {
      {"en", "fr", "fr-table", "fr"}, {"de", "fr_FR", "fr-table", "fr"}, {"en", "FR-ca", "fr-table", "fr"},
      {"fr", "en", "en-table", "en"}, {"fr", "it", "en-table", "it"},    {"fr", "", "en-table", "en"},
      {"fr", "C", "en-table", "en"},  {"fr", "f4", "en-table", "en"},
  };
  WriteBothTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " / \"" + c.setting + "\"");
    StartApp(c.device);
    auto& manager = AddManager("Localization", false);
    manager.SetUseCurrentCulture(false);
    manager.SetLanguage(c.setting);
    app->Frame();
    EXPECT_EQ(manager.GetLocalizedValue("which"), c.table);
    EXPECT_EQ(manager.CurrentLanguage(), c.current);
  }
}

TEST_F(LocalizationTest, ASettingThatNamesNoLanguageIsSaidAndReadsEnglish) {
  WriteBothTables();
  // The device is French, so reading English shows that a setting without meaning does not lead
  // back to the device language.
  StartApp("fr");
  auto& manager = AddManager("Localization", false);
  manager.SetUseCurrentCulture(false);
  manager.SetLanguage("??");
  app->Frame();
  EXPECT_EQ(manager.GetLocalizedValue("which"), "en-table");
  EXPECT_TRUE(Logged(LogLevel::Warning, "\"??\" names no language; using English"));
}

TEST_F(LocalizationTest, AnAbsentKeyReadsExactlyTheMissingTextString) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  EXPECT_EQ(manager.GetLocalizedValue("no_such_key"), "Localized text not found");
  EXPECT_EQ(manager.GetLocalizedValue(""), "Localized text not found");
  EXPECT_EQ(manager.GetLocalizedValue("Which"), "Localized text not found") << "keys are case-sensitive";
  EXPECT_EQ(manager.GetLocalizedValue("confirm_exit"), "Quit?");
}

// The tables are on disk, so the missing text comes from the load not having run, not from an
// absent file.
TEST_F(LocalizationTest, BeforeItStartsTheManagerIsNotReadyAndAnswersTheMissingText) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager("Localization", false);
  EXPECT_FALSE(manager.IsReady());
  EXPECT_EQ(manager.GetLocalizedValue("which"), "Localized text not found");
  EXPECT_TRUE(manager.LocalizedText().empty());
}

TEST_F(LocalizationTest, TheTableKeepsEveryItemOfTheFile) {
  WriteTable("en",
             Table({{"a", "1"}, {"b", "two words"}, {"c", ""}, {"unicode", "\\u00e9t\\u00e9 \\u2192"}}));
  StartApp("en");
  auto& manager = AddManager();
  // The comparator is part of the map's type, so it has to match that of LocalizedText() for the
  // two to be compared.
  const std::map<std::string, std::string, std::less<>> expected = {
      {"a", "1"}, {"b", "two words"}, {"c", ""}, {"unicode", "\xc3\xa9t\xc3\xa9 \xe2\x86\x92"}};
  EXPECT_EQ(manager.LocalizedText(), expected);
  EXPECT_EQ(manager.GetLocalizedValue("c"), "") << "an empty text is a text, not a missing one";
}

TEST_F(LocalizationTest, AMissingFrenchTableFallsBackToEnglish) {
  WriteTable("en", Table({{"which", "en-table"}}));
  StartApp("fr");
  auto& manager = AddManager();
  EXPECT_TRUE(manager.IsReady());
  EXPECT_EQ(manager.GetLocalizedValue("which"), "en-table");
  // An absent file is passed over without an error while English can serve, unlike a file that is
  // present but unusable.
  EXPECT_TRUE(app->Log().Texts(LogLevel::Error).empty());
}

// Ready means that loading has ended, not that there is any text. Two files are absent here, the
// French and the English one, but just one error is logged, and listeners still get their
// announcement.
TEST_F(LocalizationTest, WithNoTableAtAllEveryLookupAnswersTheMissingTextAndTheLanguageIsStillAnnounced) {
  StartApp("fr");
  auto& manager = AddManager("Localization", false);
  int announced = 0;
  auto sub = manager.LanguageChanged().Subscribe([&](const std::string&) { ++announced; });
  app->Frame();
  EXPECT_EQ(app->Log().Texts(LogLevel::Error), std::vector<std::string>{"Cannot find file!"});
  EXPECT_TRUE(manager.IsReady());
  EXPECT_EQ(manager.GetLocalizedValue("confirm_exit"), "Localized text not found");
  EXPECT_EQ(announced, 1);
}

// In each case the French file exists but cannot serve: the text does not parse, the JSON has the
// wrong shape, or it is nested too deeply. The log has to name the file and the reason and then
// say which table is used in its place.
TEST_F(LocalizationTest, ATableThatCannotBeUsedIsNamedInTheLogAndTheEnglishOneServesInstead) {
  struct Case {
    const char* name;
    std::string content;
    const char* why;
  };
  // The truncated case keeps 20 characters, {"items":[{"key":"wh, and so ends inside a string.
  // 1e999 lies beyond the largest double, about 1.8e308. The deep nesting opens 100000 arrays,
  // which could exhaust the stack of a recursive parser that has no depth limit.
  const Case cases[] = {
      {"empty file", "", "not valid JSON"},
      {"not JSON", "items: confirm_exit = Quitter", "not valid JSON"},
      {"truncated", Table({{"which", "fr-table"}}).substr(0, 20), "not valid JSON"},
      {"trailing garbage", Table({{"which", "fr-table"}}) + "}", "not valid JSON"},
      {"invalid UTF-8", "{\"items\":[{\"key\":\"which\",\"value\":\"\xff\xfe\"}]}", "not valid JSON"},
      {"number beyond a double", "{\"version\": 1e999, \"items\":[]}", "not valid JSON"},
      {"top level array", "[{\"key\":\"which\",\"value\":\"fr-table\"}]", "the top level is not an object"},
      {"top level string", "\"fr-table\"", "the top level is not an object"},
      {"no items", "{\"entries\":[]}", "no \"items\" member"},
      {"items an object", "{\"items\":{\"which\":\"fr-table\"}}", "\"items\" is not an array"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
  };
  // English is written once and stays usable; only the French file changes from case to case.
  WriteTable("en", Table({{"which", "en-table"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTable("fr", c.content);
    StartApp("fr");
    auto& manager = AddManager();
    EXPECT_TRUE(manager.IsReady());
    EXPECT_EQ(manager.GetLocalizedValue("which"), "en-table");
    EXPECT_TRUE(Logged(LogLevel::Error, "String table \"Localization/strings.fr\" cannot be used: "))
        << "the log names the file";
    EXPECT_TRUE(Logged(LogLevel::Error, c.why));
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Using \"Localization/strings.en\" in place of \"Localization/strings.fr\""));
  }
}

// Both files exist, so each gets an error of its own before the closing one. "[]" is valid JSON,
// but its top level is not an object. The outcome matches that of absent files: ready, empty and
// announced once.
TEST_F(LocalizationTest, WhenNoTableCanBeUsedEveryLookupAnswersTheMissingText) {
  WriteTable("fr", "{not json");
  WriteTable("en", "[]");
  StartApp("fr");
  auto& manager = AddManager("Localization", false);
  int announced = 0;
  auto sub = manager.LanguageChanged().Subscribe([&](const std::string&) { ++announced; });
  app->Frame();
  EXPECT_TRUE(manager.IsReady());
  EXPECT_TRUE(manager.LocalizedText().empty());
  EXPECT_EQ(manager.GetLocalizedValue("which"), "Localized text not found");
  EXPECT_TRUE(Logged(LogLevel::Error, "String table \"Localization/strings.fr\" cannot be used"));
  EXPECT_TRUE(Logged(LogLevel::Error, "String table \"Localization/strings.en\" cannot be used"));
  EXPECT_TRUE(Logged(LogLevel::Error, "No usable string table"));
  EXPECT_EQ(announced, 1);
}

// "de" leads straight to the English table, which is also the fallback. Reading it a second time
// would add a third error to the two expected.
TEST_F(LocalizationTest, AnEnglishTableThatCannotBeUsedIsNotReadTwice) {
  WriteTable("en", "oops");
  StartApp("de");
  auto& manager = AddManager();
  EXPECT_TRUE(manager.IsReady());
  EXPECT_EQ(app->Log().Texts(LogLevel::Error).size(), 2u) << "the bad file, then that nothing is usable";
}

TEST_F(LocalizationTest, ItemsThatAreNotAKeyAndATextAreSkippedAndTheRestIsKept) {
  // "version" and "comment" are members the loader does not need; they must neither cost the item
  // nor cause a warning.
  WriteTable("en",
             R"({"version": 3, "items": [
                  {"key": "first", "value": "1", "comment": "for translators"},
                  {"key": "number", "value": 2},
                  {"value": "no key"},
                  {"key": "no value"},
                  {"key": null, "value": "null key"},
                  "just text",
                  {"key": "last", "value": "3"}
                ]})");
  StartApp("en");
  auto& manager = AddManager();
  EXPECT_TRUE(manager.IsReady());
  const std::map<std::string, std::string, std::less<>> expected = {{"first", "1"}, {"last", "3"}};
  EXPECT_EQ(manager.LocalizedText(), expected);
  const auto warnings = app->Log().Texts(LogLevel::Warning);
  // Items are numbered from 0 in file order, so items 1 to 5 give one warning each. A key that
  // could be read is quoted, as for item 1; otherwise the number alone has to identify the item.
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_EQ(warnings[0],
            "String table \"Localization/strings.en\": item 1 (\"number\"): no string \"value\" is skipped");
  EXPECT_EQ(warnings[1], "String table \"Localization/strings.en\": item 2: no string \"key\" is skipped");
  EXPECT_EQ(warnings[4], "String table \"Localization/strings.en\": item 5: not an object is skipped");
}

// Items are stored in file order: a and b go in, the second a ends the load and c is never
// reached. An unusable file still ends in a ready manager and an announcement; a repeated key ends
// in neither, so listeners are not told to update.
TEST_F(LocalizationTest, ARepeatedKeyStopsTheLoadLeavesTheManagerNotReadyAndAnnouncesNothing) {
  WriteTable("en", Table({{"a", "1"}, {"b", "2"}, {"a", "again"}, {"c", "3"}}));
  StartApp("en");
  auto& manager = AddManager("Localization", false);
  int announced = 0;
  auto sub = manager.LanguageChanged().Subscribe([&](const std::string&) { ++announced; });
  app->Frame();
  EXPECT_FALSE(manager.IsReady());
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(manager.GetLocalizedValue("a"), "1") << "the keys before the repeat stay";
  EXPECT_EQ(manager.GetLocalizedValue("b"), "2");
  EXPECT_EQ(manager.GetLocalizedValue("c"), "Localized text not found");
  EXPECT_TRUE(
      Logged(LogLevel::Error, "String table \"Localization/strings.en\": the key \"a\" is listed twice"));
}

TEST_F(LocalizationTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
  WriteBothTables();
  StartApp("fr");
  auto& first = AddManager("Localization");
  EXPECT_EQ(LocalizationManager::Instance(), &first);

  auto& later = app->Scene().CreateObject("Later Localization");
  // The second component is already marked for destruction when AddComponent returns, but it still
  // exists in this frame. Its setting must not reach the first manager, which goes on reading
  // French.
  later.AddComponent<LocalizationManager>().SetLanguage("en");
  EXPECT_TRUE(later.IsDestroying()) << "it goes as soon as it is created";
  EXPECT_TRUE(Logged(LogLevel::Information, "LocalizationManager on 'Later Localization' removes itself"));
  app->Frames(2);
  EXPECT_EQ(app->Scene().Find("Later Localization"), nullptr);
  ASSERT_EQ(LocalizationManager::Instance(), &first);
  EXPECT_EQ(LocalizationManager::Instance()->GetLocalizedValue("which"), "fr-table");
}

TEST_F(LocalizationTest, AManagerDestroyedLeavesNoInstanceAndANewOneMayServe) {
  WriteBothTables();
  StartApp("en");
  auto& first = AddManager("Localization");
  app->Scene().Destroy(first.GetObject());
  // The frame lets the destruction take place; first must not be used from here on.
  app->Frame();
  EXPECT_EQ(LocalizationManager::Instance(), nullptr) << "a destroyed manager counts as none";
  auto& second = AddManager("New Localization");
  EXPECT_EQ(LocalizationManager::Instance(), &second);
  EXPECT_EQ(second.GetLocalizedValue("which"), "en-table");
}

TEST_F(LocalizationTest, RunningInitAgainAfterChangingTheSettingsSwitchesTheTable) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  std::vector<std::string> announced;
  // Subscribed after the first load, so the English announcement is not in the list and the one
  // entry comes from the second Init.
  auto sub = manager.LanguageChanged().Subscribe([&](const std::string& l) { announced.push_back(l); });
  manager.SetUseCurrentCulture(false);
  manager.SetLanguage("fr");
  // Init loads and announces before it returns; no frame is needed before the lookup.
  manager.Init();
  EXPECT_EQ(manager.GetLocalizedValue("which"), "fr-table");
  EXPECT_EQ(announced, std::vector<std::string>{"fr"});
}

TEST_F(LocalizationTest, LoadLocalizedTextReadsTheNamedFileOrElseTheFallback) {
  WriteBothTables();
  StartApp("en");
  auto& manager = AddManager();
  manager.LoadLocalizedText("Localization/strings.fr", "Localization/strings.en");
  EXPECT_EQ(manager.GetLocalizedValue("which"), "fr-table");
  // No strings.xx was written, so the second path is read.
  manager.LoadLocalizedText("Localization/strings.xx", "Localization/strings.en");
  EXPECT_EQ(manager.GetLocalizedValue("which"), "en-table");
  EXPECT_EQ(manager.LocalizedText().size(), 2u) << "the table is replaced, not merged";
  // One path climbs out of the assets folder and the other is absolute; both count as files that
  // do not exist. The load still ends ready, and the texts from the previous load are gone, so a
  // failed load leaves an empty table and not the old one.
  manager.LoadLocalizedText("../../etc/passwd", "/etc/passwd");
  EXPECT_TRUE(Logged(LogLevel::Error, "Cannot find file!")) << "paths outside the assets are never read";
  EXPECT_TRUE(manager.IsReady());
  EXPECT_TRUE(manager.LocalizedText().empty());
}

// What remains is the part before the territory, charset or modifier, in lower case. An empty
// result means that no language is named: "C" and "POSIX" are the neutral locale, "f1" contains a
// digit and "_FR" has nothing before the separator. "ast" shows that three letters are accepted
// too.
TEST(NormalizeLanguageTest, ReadsTheLanguageOfASettingOrLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr", "fr"},         {"FR", "fr"},   {"fr_FR", "fr"}, {"fr-CA", "fr"}, {"fr_FR.UTF-8", "fr"},
      {"de_DE@euro", "de"}, {"ast", "ast"}, {"", ""},        {"C", ""},       {"POSIX", ""},
      {"f1", ""},           {"_FR", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeLanguage(in), out) << '"' << in << '"';
}

}  // namespace
}  // namespace brelvin::testing_localization
