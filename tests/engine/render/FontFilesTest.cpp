#include "engine/render/FontLibrary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::render::FontLibrary;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FontFiles : public testing::Test {
 protected:
  FontFiles() {
    char name[] = "/tmp/brelvin-font-cache-XXXXXX";
    root = mkdtemp(name);
    folder = root / "brelvin";
  }
  ~FontFiles() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Remembered() const { return folder / FontLibrary::kRememberedFile; }
  fs::path root;
  fs::path folder;
};

TEST_F(FontFiles, EverySizeAndWeightIsOpenedFromOneReadOfEachFile) {
  FontLibrary fonts;
  for (int size : {8, 12, 16, 24, 48, 96})
    for (bool bold : {false, true}) ASSERT_NE(fonts.Get(size, bold), nullptr) << size << " " << bold;
  const int distinct = fonts.RegularFile() == fonts.BoldFile() ? 1 : 2;
  EXPECT_EQ(fonts.FilesRead(), distinct);
}

TEST_F(FontFiles, TheFilesFoundAreRememberedAndTheNextStartAsksFontconfigNothing) {
  fs::path regular, bold;
  {
    FontLibrary first(FontLibrary::kFamily, folder);
    EXPECT_TRUE(first.AskedFontconfig());
    regular = first.RegularFile();
    bold = first.BoldFile();
  }
  ASSERT_TRUE(fs::is_regular_file(Remembered()));
  const std::string remembered = ReadFile(Remembered());
  FontLibrary next(FontLibrary::kFamily, folder);
  EXPECT_FALSE(next.AskedFontconfig());
  EXPECT_EQ(next.RegularFile(), regular);
  EXPECT_EQ(next.BoldFile(), bold);
  EXPECT_NE(next.Get(20, false), nullptr);
  EXPECT_NE(next.Get(20, true), nullptr);
  EXPECT_EQ(ReadFile(Remembered()), remembered);
}

TEST_F(FontFiles, ARememberedFileThatIsNoLongerTheFamilysFaceIsLookedUpAgain) {
  fs::path regular;
  std::string good;
  {
    FontLibrary first(FontLibrary::kFamily, folder);
    regular = first.RegularFile();
    good = ReadFile(Remembered());
  }
  const fs::path dir = regular.parent_path();
  const fs::path notAFont = root / "notes.ttf";
  std::ofstream(notAFont) << "not a font at all";
  const fs::path fifo = root / "pipe.ttf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto with = [&](const fs::path& file) {
    return std::string("brelvin fonts 1\n") + FontLibrary::kFamily + "\n" + file.string() + "\n" +
           file.string() + "\n";
  };
  struct Case {
    const char* name;
    std::string content;
  };
  std::vector<Case> cases = {
      {"garbage", "\x01\x02 nothing we wrote"},
      {"empty", ""},
      {"another family asked",
       "brelvin fonts 1\nDejaVu Serif\n" + regular.string() + "\n" + regular.string() + "\n"},
      {"a file that is gone", with(root / "gone.ttf")},
      {"a file that is no font", with(notAFont)},
      {"a FIFO", with(fifo)},
      {"a relative path", with("DejaVuSans.ttf")},
  };
  if (fs::exists(dir / "DejaVuSansMono.ttf"))
    cases.push_back({"a face of another family", with(dir / "DejaVuSansMono.ttf")});
  if (fs::exists(dir / "DejaVuSans-Oblique.ttf"))
    cases.push_back({"a slanted face of the family", with(dir / "DejaVuSans-Oblique.ttf")});
  if (fs::exists(dir / "DejaVuSans-Bold.ttf"))
    cases.push_back({"the bold face as the regular one", with(dir / "DejaVuSans-Bold.ttf")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Remembered(), std::ios::binary | std::ios::trunc) << c.content;
    FontLibrary fonts(FontLibrary::kFamily, folder);
    EXPECT_TRUE(fonts.AskedFontconfig());
    EXPECT_EQ(fonts.RegularFile(), regular);
    EXPECT_NE(fonts.Get(16, false), nullptr);
    EXPECT_EQ(ReadFile(Remembered()), good) << "remembered again";
  }
}

TEST_F(FontFiles, AFolderThatCannotBeWrittenOnlyCostsTheLookUp) {
  fs::create_directories(root);
  std::ofstream(folder) << "a file where the folder should be";
  FontLibrary fonts(FontLibrary::kFamily, folder);
  EXPECT_TRUE(fonts.AskedFontconfig());
  EXPECT_NE(fonts.Get(16, false), nullptr);
  EXPECT_EQ(ReadFile(folder), "a file where the folder should be");
}

}  // namespace
