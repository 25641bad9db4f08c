#pragma once

#include "core/localization/LocalizationManager.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace brelvin::testing_localization {

// A string table file holding the given items, as the app ships them.
inline std::string Table(std::initializer_list<std::pair<std::string_view, std::string_view>> items) {
  std::string out = "{\"items\":[";
  bool first = true;
  for (const auto& [key, value] : items) {
    if (!first) out += ",";
    first = false;
    out += "{\"key\":\"" + std::string(key) + "\",\"value\":\"" + std::string(value) + "\"}";
  }
  return out + "]}";
}

// The headless app reading its string tables from a folder of the test's own, so a test can leave a table
// out or break it. The app's device language is the one given.
class LocalizationTest : public ::testing::Test {
 protected:
  void StartApp(std::string language = "en") {
    testing_support::HeadlessApp::Options options;
    options.language = std::move(language);
    app.reset();  // one app at a time: the localization manager is one for the process
    app = std::make_unique<testing_support::HeadlessApp>(options);
    LocalizationManager::ResetInstance();
    app->Context().Resources().SetAssetsRoot(_assets.string());
  }

  void SetUp() override {
    std::random_device rd;
    _assets = std::filesystem::temp_directory_path() /
              ("brelvin-localization-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_assets / "Localization");
  }
  void TearDown() override {
    app.reset();
    LocalizationManager::ResetInstance();
    std::error_code ec;
    std::filesystem::remove_all(_assets, ec);
  }

  void WriteTable(std::string_view language, std::string_view content) {
    std::ofstream(_assets / "Localization" / ("strings." + std::string(language) + ".json"), std::ios::binary)
        << content;
  }
  // The usual pair: each table says which one it is.
  void WriteBothTables() {
    WriteTable("fr", Table({{"which", "fr-table"}, {"confirm_exit", "Quitter ?"}}));
    WriteTable("en", Table({{"which", "en-table"}, {"confirm_exit", "Quit?"}}));
  }

  // A manager on its own object, started by one frame unless asked not to.
  LocalizationManager& AddManager(std::string name = "Localization", bool start = true) {
    auto& manager = app->Scene().CreateObject(std::move(name)).AddComponent<LocalizationManager>();
    if (start) app->Frame();
    return manager;
  }

  bool Logged(engine::LogLevel level, const std::string& part) const {
    return app->Log().Contains(level, part);
  }

  std::unique_ptr<testing_support::HeadlessApp> app;

 private:
  std::filesystem::path _assets;
};

}  // namespace brelvin::testing_localization
