/*
 * Checks that a data folder which cannot be written puts a notice on screen in the player's
 * language while the app runs on, and that a writable one shows nothing and is left empty. File
 * operations that fail with a chosen errno go into the persistence service, and the folder check
 * then runs against a headless app's scene and platform. The expected wording is parsed straight
 * from the string table on disk, so it does not depend on the app's own lookup.
 */
#include "app/SaveNotice.h"
#include "core/persistence/FileOps.h"
#include "core/persistence/PersistenceService.h"
#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestRecords.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using testing_support::HeadlessApp;

// A data folder on a read-only mount, or on a full disk: the first call that needs room fails.
class Unwritable : public brelvin::FileOps {
 public:
  explicit Unwritable(int error) : _error(error) {}
  int Open(const char* path, int flags, unsigned mode) override {
    // Only an open that may create a file fails; one without O_CREAT still reaches the real call,
    // as reading works on a read-only mount. With ENOSPC the open succeeds and the failure comes
    // at the first write.
    if (flags & O_CREAT && _error == EROFS) {
      errno = EROFS;
      return -1;
    }
    return brelvin::FileOps::Open(path, flags, mode);
  }
  long Write(int fd, const void* data, std::size_t size) override {
    if (_error == ENOSPC) {
      errno = ENOSPC;
      return -1;
    }
    return brelvin::FileOps::Write(fd, data, size);
  }

 private:
  int _error;
};

// The text a string table holds for `key`, read straight from the file.
std::string TableValue(const std::string& language, const std::string& key) {
  const char* assets = std::getenv("BRELVIN_ASSETS");
  EXPECT_NE(assets, nullptr);
  std::ifstream in(std::string(assets) + "/Localization/strings." + language + ".json");
  const auto table = nlohmann::json::parse(in);
  for (const auto& item : table.at("items"))
    if (item.at("key") == key) return item.at("value").get<std::string>();
  // An unknown key gives an empty string, so callers must rule that out before comparing, or two
  // missing texts would count as equal.
  return {};
}

// Searches the scene's roots only, not their children, and returns null when no notice is up. The
// scene keeps ownership of the object.
engine::Object* NoticeOf(engine::Scene& scene) {
  for (const auto& root : scene.Roots())
    if (root->Name() == brelvin::SaveNotice::kObjectName) return root.get();
  return nullptr;
}

struct NoticeCase {
  const char* name;
  const char* language;
  int error;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) {
  *os << c.name;
}

class UnwritableDataFolder : public testing::TestWithParam<NoticeCase> {};

TEST_P(UnwritableDataFolder, IsToldOnScreenInThePlayersLanguageAndTheAppRunsOn) {
  const NoticeCase& c = GetParam();
  HeadlessApp::Options options;
  options.language = c.language;
  HeadlessApp app(options);
  // Declared before the service that receives its address, so it is destroyed after it.
  Unwritable ops(c.error);
  brelvin::PersistenceService persistence(testing_support::TestRecords(), app.DataPath(), &ops);

  EXPECT_FALSE(brelvin::CheckSaveFolder(persistence, app.Scene(), app.Platform()));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning,
                                 "the folder " + app.DataPath().string() + " cannot be written"));
  engine::Object* notice = NoticeOf(app.Scene());
  ASSERT_NE(notice, nullptr);
  const std::string expected = TableValue(c.language, brelvin::SaveNotice::kTextKey);
  ASSERT_FALSE(expected.empty()) << "the key is in the " << c.language << " table";
  EXPECT_EQ(app.Find("SaveNotice/Banner/Text").GetComponent<engine::Text>()->GetText(), expected);
  app.Frames(3);
  EXPECT_FALSE(app.Platform().QuitRequested());
  EXPECT_TRUE(notice->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableDataFolder,
                         testing::Values(NoticeCase{"ReadOnlyFrench", "fr", EROFS},
                                         NoticeCase{"ReadOnlyEnglish", "en", EROFS},
                                         NoticeCase{"FullDiskFrench", "fr", ENOSPC},
                                         NoticeCase{"FullDiskEnglish", "en", ENOSPC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveNotice, AWritableFolderShowsNothingAndEveryLanguageHasAText) {
  HeadlessApp app;
  brelvin::PersistenceService persistence(testing_support::TestRecords(), app.DataPath());
  EXPECT_TRUE(brelvin::CheckSaveFolder(persistence, app.Scene(), app.Platform()));
  EXPECT_EQ(NoticeOf(app.Scene()), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(app.DataPath())) << "the check leaves nothing behind";
  // Besides telling the languages apart, this fails if the key is absent from both tables, since
  // both lookups would then be empty.
  EXPECT_NE(TableValue("fr", brelvin::SaveNotice::kTextKey), TableValue("en", brelvin::SaveNotice::kTextKey));
  // A language without a table reads English.
  EXPECT_EQ(brelvin::SaveNoticeText(app.Scene().Context().Resources(), "de"),
            TableValue("en", brelvin::SaveNotice::kTextKey));
}

}  // namespace
