/*
 * Holds the shipped French and English tables to what the app needs of them: the same keys in
 * both, no repeated or empty entry, and links it will open. One test parses the files directly,
 * which lets it see repeats and skipped items; the other runs a LocalizationManager in a headless
 * app and checks the text it gives.
 */
#include "core/layout/OpenUrlBehaviour.h"
#include "core/localization/LocalizationData.h"
#include "core/localization/LocalizationManager.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace brelvin {
namespace {

// The tables the app ships, read as the app reads them.
LocalizationParseResult ShippedTable(const std::string& language) {
  engine::Resources resources;  // the default assets root, as the app's
  const auto text = resources.LoadText(std::string(LocalizationManager::kTablePrefix) + language);
  if (!text) throw std::runtime_error("no shipped table for " + language);
  return ParseLocalizationData(*text);
}

TEST(StringTablesTest, BothTablesAreCleanAndHoldTheSameKeys) {
  std::map<std::string, std::map<std::string, std::string>> tables;
  for (const std::string language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    const LocalizationParseResult table = ShippedTable(language);
    EXPECT_TRUE(table.skipped.empty());
    auto& entries = tables[language];
    for (const auto& item : table.data.items) {
      // emplace keeps the first value and returns false when a key comes again, so later checks
      // see the first of two.
      EXPECT_TRUE(entries.emplace(item.key, item.value).second) << "\"" << item.key << "\" is listed twice";
      EXPECT_FALSE(item.value.empty()) << item.key;
    }
  }
  std::set<std::string> fr, en;
  for (const auto& [key, value] : tables["fr"]) fr.insert(key);
  for (const auto& [key, value] : tables["en"]) en.insert(key);
  EXPECT_EQ(fr, en);
  for (const char* key : {"confirm_exit", "confirm_reset", "popup_ok", "popup_cancel", "snapshot_loading",
                          "snapshot_title", "snapshot_subject", "snapshot_text", "snapshot_write_failed",
                          "snapshot_folder_opened", "snapshot_share_failed", "help_text"}) {
    // Looking in English is enough, since the two key sets were compared above.
    EXPECT_TRUE(en.contains(key)) << key;
  }
  // operator[] gives an empty string for an absent key, so one absent from both tables compares
  // equal and fails.
  for (const char* key : {"confirm_exit", "confirm_reset", "help_text"})
    EXPECT_NE(tables["fr"][key], tables["en"][key]) << key << " is translated";
  // Links are found by their ending, so a new one is checked without being listed here.
  for (const std::string language : {"fr", "en"})
    for (const auto& [key, value] : tables[language])
      if (key.ends_with("_url")) {
        EXPECT_TRUE(engine::Platform::IsOpenableUrl(value)) << key;
        EXPECT_TRUE(OpenUrlBehaviour::IsAllowedUrl(value)) << key << ": only https: and mailto: links open";
      }
  // A placeholder address would send the player nowhere, or to a stranger's site.
  for (const std::string language : {"fr", "en"})
    for (const auto& [key, value] : tables[language])
      for (const char* placeholder : {"example.com", "example.org", "example.net"})
        EXPECT_EQ(value.find(placeholder), std::string::npos) << language << " " << key;
  // The share messages name the picture or its folder where "{0}" stands.
  for (const std::string language : {"fr", "en"})
    for (const char* key : {"snapshot_write_failed", "snapshot_folder_opened", "snapshot_share_failed"})
      EXPECT_NE(tables[language][key].find("{0}"), std::string::npos) << language << " " << key;
}

TEST(StringTablesTest, TheShippedTablesLoadInBothLanguagesWithoutAWord) {
  // For de the manager is expected to answer in English, without a warning.
  for (const std::string language : {"fr", "en", "de"}) {
    SCOPED_TRACE(language);
    testing_support::HeadlessApp::Options options;
    options.language = language;
    testing_support::HeadlessApp app(options);
    // Reset before and after each pass, so that no manager from another test or language is met
    // again.
    LocalizationManager::ResetInstance();
    auto& manager = app.Scene().CreateObject("Localization").AddComponent<LocalizationManager>();
    app.Frame();
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(app.Log().Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(app.Log().Texts(engine::LogLevel::Error).empty());
    // The French literal is split because a hex escape takes every hex digit after it: joined up,
    // \x99 would swallow the a of application.
    EXPECT_EQ(manager.GetLocalizedValue("confirm_exit"), language == "fr" ? "Quitter l\xe2\x80\x99"
                                                                            "application\xc2\xa0?"
                                                                          : "Quit the app?");
    LocalizationManager::ResetInstance();
  }
}

}  // namespace
}  // namespace brelvin
