#include "engine/render/Bitmap.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::ProgramOutcome;
using testing_support::ProgramRun;
using testing_support::ReadFile;

// Real saves of the sheet, kept with the fuzzer's seeds.
fs::path SheetCorpus() {
  return fs::path(BRELVIN_SOURCE_DIR) / "fuzz" / "corpus" / "sheet";
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file below `folder` with its bytes: what "nothing else was written" is checked against.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    out[name] = e.is_regular_file() ? ReadFile(e.path()) : std::string("<not a file>");
  }
  return out;
}

// The player has a save of their own in their data folder; every render runs with it in place and must
// leave it (and the folder) exactly as it was.
class Render : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(SheetCorpus())) << SheetCorpus();
    fs::create_directories(playerFolder());
    fs::copy_file(SheetCorpus() / "small.json", playerFolder() / "save.json");
    fs::create_directories(folder / "in");
    fs::create_directories(folder / "out");
    playerBefore = Contents(folder / "xdg");
  }
  void TearDown() override {
    if (playerBefore.empty()) return;  // the set-up failed
    EXPECT_EQ(Contents(folder / "xdg"), playerBefore) << "the player's data folder was touched";
  }
  fs::path playerFolder() const { return folder / "xdg" / "brelvin"; }

  ProgramOutcome Run(std::vector<std::string> args) {
    ProgramRun run;
    run.argv = {BRELVIN_BINARY};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    run.env = {"XDG_DATA_HOME=" + (folder / "xdg").string()};
    return testing_support::RunProgram(run);
  }

  testing_support::TempFolder folder;
  std::map<std::string, std::string> playerBefore;
};

TEST_F(Render, ASavedSheetIsDrawnIntoAPngOrAJpegByTheExtension) {
  const fs::path save = folder / "in" / "finished.json";
  fs::copy_file(SheetCorpus() / "full_streets.json", save);
  struct Case {
    const char* name;
    const char* size;
    int width, height;
    bool jpeg;
  };
  for (const Case c :
       {Case{"sheet.png", "900x1600", 900, 1600, false}, Case{"sheet.JPG", "1600x900", 1600, 900, true},
        Case{"sheet.jpeg", "360x720", 360, 720, true}}) {
    SCOPED_TRACE(c.name);
    const fs::path out = folder / "out" / c.name;
    const ProgramOutcome o = Run({"--render", save.string(), "--size", c.size, "--out", out.string()});
    ASSERT_EQ(o.status, 0) << o.Describe();
    const std::string bytes = ReadFile(out);
    ASSERT_GT(bytes.size(), 4u);
    if (c.jpeg)
      EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
    else
      EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
    const auto image = engine::render::Bitmap::Load(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);
    EXPECT_GT(testing_support::Measure(*image).lumaVariance, 100.0) << "a picture, not a flat fill";
  }
  // The save is what is drawn: a new game's sheet is another picture than a full one, the same size.
  const fs::path empty = folder / "in" / "new.json";
  fs::copy_file(SheetCorpus() / "new_game.json", empty);
  const ProgramOutcome o =
      Run({"--render", empty.string(), "--size", "900x1600", "--out", (folder / "out" / "new.png").string()});
  ASSERT_EQ(o.status, 0) << o.Describe();
  const auto full = engine::render::Bitmap::Load(folder / "out" / "sheet.png");
  const auto fresh = engine::render::Bitmap::Load(folder / "out" / "new.png");
  ASSERT_TRUE(full && fresh);
  int differing = 0;
  for (int y = 0; y < 1600; y += 4)
    for (int x = 0; x < 900; x += 4) differing += full->Pixel(x, y) == fresh->Pixel(x, y) ? 0 : 1;
  EXPECT_GT(differing, 500) << "the written numbers and marks of the full sheet are in its picture";
  fs::remove(empty);
  fs::remove(folder / "out" / "new.png");
  // Only the pictures asked for: no temporary file beside them, nothing beside the save.
  EXPECT_EQ(Contents(folder / "out").size(), 3u);
  EXPECT_EQ(Contents(folder / "in").size(), 1u);
}

TEST_F(Render, ABadSaveIsRefusedWithItsReasonAndNothingIsWritten) {
  const std::string real = ReadFile(SheetCorpus() / "small.json");
  std::string misfit = real;
  // A record of the game's own type under the id of a fence: it parses, but does not fit the sheet.
  const auto at = misfit.find("\"Id\":\"GameModel\"");
  ASSERT_NE(at, std::string::npos);
  misfit.replace(at, 16, "\"Id\":\"FenceModel[0-1]\"");
  Write(folder / "in" / "truncated.json", real.substr(0, real.size() / 2));
  Write(folder / "in" / "empty.json", "");
  Write(folder / "in" / "other.json", "{\"name\": \"not a save\"}");
  Write(folder / "in" / "misfit.json", misfit);
  {
    // Larger than any save, without taking the disk space: a sparse file.
    std::ofstream(folder / "in" / "huge.json") << "{";
    fs::resize_file(folder / "in" / "huge.json", 16u * 1024u * 1024u + 1u);
  }
  fs::create_directories(folder / "in" / "folder.json");
  ASSERT_EQ(mkfifo((folder / "in" / "pipe.json").c_str(), 0600), 0);
  const auto inBefore = Contents(folder / "in");

  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.json", "there is no such file"},
      {"truncated.json", "it is not a save file"},
      {"empty.json", "it is not a save file"},
      {"other.json", "it is not a save file"},
      {"misfit.json", "it does not fit the score sheet"},
      {"huge.json", "it is 16777217 bytes, larger than any save"},
      {"folder.json", "it is a folder"},
      {"pipe.json", "it is a pipe"},
  };
  // A picture from an earlier render is where the new one would go: a failed render leaves it as it was.
  const fs::path out = folder / "out" / "sheet.png";
  Write(out, "the earlier picture");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path save = folder / "in" / c.file;
    const ProgramOutcome o = Run({"--render", save.string(), "--size", "300x500", "--out", out.string()});
    EXPECT_EQ(o.status, 1) << o.Describe();
    EXPECT_THAT(o.out + o.err, HasSubstr("Cannot render " + save.string() + ": " + c.reason)) << o.Describe();
    EXPECT_EQ(ReadFile(out), "the earlier picture");
    EXPECT_EQ(Contents(folder / "out").size(), 1u) << "no temporary file left beside the picture";
  }
  EXPECT_EQ(Contents(folder / "in"), inBefore) << "the saves were only read";
}

TEST_F(Render, APictureThatCannotBeWrittenIsAnErrorAndLeavesNothingBehind) {
  const fs::path save = folder / "in" / "finished.json";
  fs::copy_file(SheetCorpus() / "full_streets.json", save);
  // A folder that does not exist.
  {
    const fs::path out = folder / "out" / "missing" / "sheet.png";
    const ProgramOutcome o = Run({"--render", save.string(), "--out", out.string()});
    EXPECT_EQ(o.status, 1) << o.Describe();
    EXPECT_THAT(o.out + o.err, HasSubstr("Cannot write the picture " + out.string()));
    EXPECT_FALSE(fs::exists(folder / "out" / "missing"));
  }
  // A disk that fills up while the picture is written: a tiny file system of our own.
  const fs::path full = folder / "full";
  fs::create_directories(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
  const fs::path out = full / "sheet.png";
  const ProgramOutcome o = Run({"--render", save.string(), "--size", "900x1600", "--out", out.string()});
  const auto left = Contents(full);
  ::umount(full.c_str());
  EXPECT_EQ(o.status, 1) << o.Describe();
  EXPECT_THAT(o.out + o.err, HasSubstr("Cannot write the picture " + out.string()));
  EXPECT_TRUE(left.empty()) << "a partial picture or its temporary file stayed: " << left.size();
}

}  // namespace
