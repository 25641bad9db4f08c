/*
 * Tests how the font library finds its faces, reads their files and remembers them in a cache
 * folder between starts. Most tests play several starts in a row by building one library after
 * another on the same folder, then tell from the library's own counters and flags whether
 * fontconfig was asked and how many files were read. The order matters, as each library may
 * rewrite the record that the next one reads. The last two tests have the search run ahead on
 * another thread and check when its results, warnings and errors reach the caller. They all use
 * the fonts installed on the machine.
 */
#include "engine/render/FontLibrary.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::render::FontLibrary;

// Reads the bytes as they are. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets its own root, so no record passes from one to another. The cache folder below it
// is named but not created: the library has to make it when it first has something to remember.
class FontFiles : public testing::Test {
 protected:
  FontFiles() {
    char name[] = "/tmp/brelvin-font-cache-XXXXXX";
    root = mkdtemp(name);
    folder = root / "brelvin";
  }
  ~FontFiles() override {
    // The overload with an error code does not throw, which matters in a destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Remembered() const { return folder / FontLibrary::kRememberedFile; }
  fs::path root;
  fs::path folder;
};

TEST_F(FontFiles, EverySizeWeightAndFaceIsOpenedFromOneReadOfEachFile) {
  using engine::TextFont;
  const struct {
    const char* name;
    FontLibrary::Families families;
  } cases[] = {
      {"both faces installed", {}},
      // Both faces fall back on the same files, which are still read once.
      {"both faces missing", {"No Such Family Brelvin", "No Such Hand Brelvin"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontLibrary fonts(c.families);
    // Two faces, six sizes and two weights make 24 fonts in each case, drawn from at most four
    // files.
    for (TextFont face : {TextFont::Ui, TextFont::Hand})
      for (int size : {8, 12, 16, 24, 48, 96})
        for (bool bold : {false, true})
          ASSERT_NE(fonts.Get(size, bold, face), nullptr) << size << " " << bold;
    // A set, because faces may share files: when both fall back on one family, their paths
    // coincide and count once. The number of reads must match the number of different paths, not
    // the number of faces.
    std::set<fs::path> distinct;
    for (TextFont face : {TextFont::Ui, TextFont::Hand}) {
      distinct.insert(fonts.RegularFile(face));
      distinct.insert(fonts.BoldFile(face));
    }
    EXPECT_EQ(fonts.FilesRead(), static_cast<int>(distinct.size()));
  }
}

TEST_F(FontFiles, TheFilesFoundAreRememberedAndTheNextStartAsksFontconfigNothing) {
  fs::path regular, bold, handRegular, handBold;
  {
    FontLibrary first({}, folder);
    EXPECT_TRUE(first.AskedFontconfig());
    regular = first.RegularFile();
    bold = first.BoldFile();
    handRegular = first.RegularFile(engine::TextFont::Hand);
    handBold = first.BoldFile(engine::TextFont::Hand);
  }
  ASSERT_TRUE(fs::is_regular_file(Remembered()));
  // Kept to compare at the end: a start that finds the record valid, and then draws, must leave it
  // byte for byte the same.
  const std::string remembered = ReadFile(Remembered());
  FontLibrary next({}, folder);
  EXPECT_FALSE(next.AskedFontconfig());
  EXPECT_EQ(next.RegularFile(), regular);
  EXPECT_EQ(next.BoldFile(), bold);
  EXPECT_EQ(next.RegularFile(engine::TextFont::Hand), handRegular);
  EXPECT_EQ(next.BoldFile(engine::TextFont::Hand), handBold);
  EXPECT_EQ(next.FilesRead(), 0) << "files that are the ones checked before are not read to be checked again";
  EXPECT_FALSE(next.StartedTtf()) << "nothing drawn yet: SDL_ttf is not needed";
  // The first font asked for is what starts SDL_ttf. From here on the reads add up to three: the
  // interface's regular file, its bold file, and the hand's bold file, which serves sizes 20 and
  // 30 from a single read.
  EXPECT_NE(next.Get(20, false), nullptr);
  EXPECT_TRUE(next.StartedTtf());
  EXPECT_NE(next.Get(20, true), nullptr);
  EXPECT_NE(next.Get(20, true, engine::TextFont::Hand), nullptr);
  EXPECT_NE(next.Get(30, true, engine::TextFont::Hand), nullptr);
  EXPECT_EQ(next.FilesRead(), 3) << "each file drawn from is read once, the hand's regular face not at all";
  EXPECT_EQ(ReadFile(Remembered()), remembered);
}

TEST_F(FontFiles, ARememberedFileThatIsNoLongerTheFamilysFaceIsLookedUpAgain) {
  fs::path regular, bold;
  std::string good, hand;
  {
    FontLibrary first({}, folder);
    regular = first.RegularFile();
    bold = first.BoldFile();
    // This is the record as the library itself writes it. Each case below must end with exactly
    // this content again.
    good = ReadFile(Remembered());
    // Without what the files were on disk: the hand is checked again, and holds.
    hand = "hand\n" + std::string(FontLibrary::kHandFamily) + "\n" +
           first.RegularFile(engine::TextFont::Hand).string() + "\n" +
           first.BoldFile(engine::TextFont::Hand).string() + "\n\n\n";
  }
  const fs::path dir = regular.parent_path();
  // It has a font's extension, so only a look at the content can tell that it is not one.
  const fs::path notAFont = root / "notes.ttf";
  std::ofstream(notAFont) << "not a font at all";
  // Opening it in the ordinary way would wait for a writer that never comes, so it has to be
  // turned down without such a wait.
  const fs::path fifo = root / "pipe.ttf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The interface's face pointing at `file`; the hand's still right, so only the interface is looked up.
  auto with = [&](const fs::path& file) {
    // A record is a header line, then six lines for each face: role, family, regular file, bold
    // file, and two lines that are left empty here. The same file is given for both weights.
    return std::string("brelvin fonts 3\nui\n") + FontLibrary::kFamily + "\n" + file.string() + "\n" +
           file.string() + "\n\n\n" + hand;
  };
  struct Case {
    const char* name;
    std::string content;
  };
  // Every row spoils a record in one way: its header, role, family or paths. Whatever is wrong,
  // the outcome must be the same as with no usable record: a fresh search and the right face.
  std::vector<Case> cases = {
      {"garbage", "\x01\x02 nothing we wrote"},
      {"empty", ""},
      {"another family asked",
       "brelvin fonts 3\nui\nDejaVu Serif\n" + regular.string() + "\n" + bold.string() + "\n\n\n" + hand},
      {"the format before the hand",
       "brelvin fonts 1\nInter\n" + regular.string() + "\n" + bold.string() + "\n"},
      {"the format before the files' identities",
       "brelvin fonts 2\nui\nInter\n" + regular.string() + "\n" + bold.string() + "\n"},
      {"a face of no known role",
       "brelvin fonts 3\nserif\nInter\n" + regular.string() + "\n" + bold.string() + "\n\n\n" + hand},
      {"the bold face that is not bold", "brelvin fonts 3\nui\nInter\n" + regular.string() + "\n" +
                                             (dir / "Inter-Light.otf").string() + "\n\n\n" + hand},
      {"a file that is gone", with(root / "gone.ttf")},
      {"a file that is no font", with(notAFont)},
      {"a FIFO", with(fifo)},
      {"a relative path", with("DejaVuSans.ttf")},
  };
  // These files depend on how the family is installed, so each of the three cases is added only
  // where its file exists.
  if (fs::exists(dir / "InterDisplay-Regular.otf"))
    cases.push_back({"a face of another family", with(dir / "InterDisplay-Regular.otf")});
  if (fs::exists(dir / "Inter-Italic.otf"))
    cases.push_back({"a slanted face of the family", with(dir / "Inter-Italic.otf")});
  if (fs::exists(dir / "Inter-Bold.otf"))
    cases.push_back({"the bold face as the regular one", with(dir / "Inter-Bold.otf")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the whole content is on disk
    // before the library reads it.
    std::ofstream(Remembered(), std::ios::binary | std::ios::trunc) << c.content;
    FontLibrary fonts({}, folder);
    EXPECT_TRUE(fonts.AskedFontconfig());
    EXPECT_EQ(fonts.RegularFile(), regular);
    EXPECT_NE(fonts.Get(16, false), nullptr);
    // The comparison covers the hand's part too: its empty lines have been filled in again after
    // its files were checked.
    EXPECT_EQ(ReadFile(Remembered()), good) << "remembered again";
  }
}

// A remembered file is trusted unopened only while it is the file that was checked: one replaced since (same
// path, other content) is checked again, and found wanting.
TEST_F(FontFiles, ARememberedFileReplacedSinceItWasCheckedIsCheckedAgain) {
  fs::path regular;
  {
    FontLibrary first({}, folder);
    regular = first.RegularFile();
  }
  // The copy can be overwritten later without touching the installed font.
  const fs::path copy = root / "Inter-Copy.otf";
  fs::copy_file(regular, copy);
  // The interface's face at the copy, checked and remembered with what the copy is on disk.
  std::string remembered = ReadFile(Remembered());
  // Makes sure that the record really names the interface's file before it is replaced by one that
  // names the copy.
  const auto at = remembered.find(regular.string());
  ASSERT_NE(at, std::string::npos);
  std::ofstream(Remembered(), std::ios::binary | std::ios::trunc) << "brelvin fonts 3\nui\n"
                                                                  << FontLibrary::kFamily << "\n"
                                                                  << copy.string() << "\n"
                                                                  << copy.string() << "\n\n\n";
  {
    // The record just written says nothing of what the copy is on disk, so this start has to check
    // the file. It then writes a record that does, on which the next start depends.
    FontLibrary checked({}, folder);
    EXPECT_EQ(checked.RegularFile(), copy) << "the copy is a face of the family";
  }
  {
    FontLibrary trusted({}, folder);
    EXPECT_EQ(trusted.RegularFile(), copy);
    EXPECT_EQ(trusted.FilesRead(), 0) << "unchanged since checked: not read";
  }
  // The path stays the same while the content changes, so a library that compared paths alone
  // would go on using it.
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << "no longer a font";
  FontLibrary after({}, folder);
  EXPECT_TRUE(after.AskedFontconfig());
  EXPECT_EQ(after.RegularFile(), regular);
  EXPECT_NE(after.Get(16, false), nullptr);
}

TEST_F(FontFiles, AFaceDrawnInTheFallbackIsLookedUpAgainAtEveryStart) {
  using engine::TextFont;
  // The interface's family is the usual one and only the hand's is missing, so one face can be
  // remembered and the other cannot.
  const FontLibrary::Families noHand{FontLibrary::kFamily, "No Such Hand Brelvin"};
  fs::path regular;
  {
    FontLibrary first(noHand, folder);
    regular = first.RegularFile();
  }
  const std::string remembered = ReadFile(Remembered());
  EXPECT_NE(remembered.find(std::string("ui\n") + FontLibrary::kFamily + "\n"), std::string::npos);
  // Were the fallback remembered for the hand, later starts would keep using it even after the
  // real family had been installed.
  EXPECT_EQ(remembered.find("hand"), std::string::npos) << "the stand-in is not remembered";
  {
    FontLibrary next(noHand, folder);
    EXPECT_TRUE(next.AskedFontconfig());
    EXPECT_EQ(next.FamilyOf(TextFont::Hand), FontLibrary::kFallbackFamily);
    EXPECT_EQ(next.RegularFile(), regular);
  }
  EXPECT_EQ(ReadFile(Remembered()), remembered) << "nothing new to remember, nothing written";
  // Once the family is there (here: the installed one asked for), it is found, remembered, and then trusted.
  {
    FontLibrary installed({}, folder);
    EXPECT_TRUE(installed.AskedFontconfig());
    EXPECT_EQ(installed.FamilyOf(TextFont::Hand), FontLibrary::kHandFamily);
  }
  // Now both faces are in the record, so this is the first start in the test that has no need of
  // fontconfig.
  FontLibrary after({}, folder);
  EXPECT_FALSE(after.AskedFontconfig());
  EXPECT_EQ(after.FamilyOf(TextFont::Hand), FontLibrary::kHandFamily);
}

TEST_F(FontFiles, AFolderThatCannotBeWrittenOnlyCostsTheLookUp) {
  fs::create_directories(root);
  // A regular file at that path keeps the folder from being created and the record from being
  // written. The library must still give fonts and must leave the file alone.
  std::ofstream(folder) << "a file where the folder should be";
  FontLibrary fonts({}, folder);
  EXPECT_TRUE(fonts.AskedFontconfig());
  EXPECT_NE(fonts.Get(16, false), nullptr);
  EXPECT_EQ(ReadFile(folder), "a file where the folder should be");
}

TEST_F(FontFiles, FacesFoundAheadAreTheFacesFoundHereAndTheirNewsWaitsForTheFirstAsk) {
  using engine::TextFont;
  // Each library has its own folder, so neither can use the other's record and the two records can
  // be compared.
  const fs::path hereFolder = root / "here";
  const struct {
    const char* name;
    FontLibrary::Families families;
    const char* warned;  // nullptr: nothing to tell
  } cases[] = {
      {"both faces installed", {}, nullptr},
      {"the hand missing", {FontLibrary::kFamily, "No Such Hand Brelvin"}, "No Such Hand Brelvin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Both folders are emptied before each case. A record left by the case before could spare a
    // library the search that is being tested.
    fs::remove_all(folder, ec);
    fs::remove_all(hereFolder, ec);
    testing_support::LogCapture log;
    FontLibrary here(c.families, hereFolder);
    // Drops what the first library logged, so that the lines found later can only come from the
    // one that searches ahead.
    log.Clear();
    FontLibrary ahead(c.families, folder, FontLibrary::Finding::Ahead);
    // Whatever the search has found so far, it is told on this thread, once a face is asked for.
    EXPECT_TRUE(log.Lines().empty());
    // The first of these questions waits for the search to finish and passes on its warning. The
    // answers must match those of the library that searched on this thread.
    for (TextFont face : {TextFont::Ui, TextFont::Hand}) {
      EXPECT_EQ(ahead.FamilyOf(face), here.FamilyOf(face));
      EXPECT_EQ(ahead.RegularFile(face), here.RegularFile(face));
      EXPECT_EQ(ahead.BoldFile(face), here.BoldFile(face));
    }
    if (c.warned) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warned));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_NE(ahead.Get(24, true, TextFont::Hand), nullptr);
    EXPECT_TRUE(ahead.AskedFontconfig());
    // Remembered as a library that found them here remembers them.
    EXPECT_EQ(ReadFile(Remembered()), ReadFile(hereFolder / FontLibrary::kRememberedFile));
  }

  // Without a face for the interface the start still stops, at the first ask rather than at once, and a
  // library that found nothing goes away cleanly.
  FontLibrary missing({"No Such Family Brelvin", "No Such Hand Brelvin", "No Such Fallback Brelvin"},
                      std::nullopt, FontLibrary::Finding::Ahead);
  // Asked twice because the failure has to last: the second ask must throw the same error, not
  // hang or go through as if the faces had been found.
  for (int ask = 0; ask < 2; ++ask) {
    try {
      missing.WaitForFaces();
      ADD_FAILURE() << "a missing family must stop start-up";
    } catch (const engine::render::FontMissingError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("fonts-dejavu-core"));
    }
  }
  EXPECT_THROW(missing.RegularFile(), engine::render::FontMissingError);
}

// The work given to the library blocks until the test lets it go, which makes the order certain:
// the faces are ready, the work is still waiting, it is released, and the library's end waits for
// it.
TEST_F(FontFiles, WorkAfterFacesFoundAheadRunsOnTheirThreadAndTheFacesNeverWaitForIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> ran{false}, waitedOut{false};
  // A plain variable is enough: the other thread writes it, and it is read only after the library
  // is gone and that thread has finished.
  std::thread::id ranOn;
  {
    FontLibrary fonts({}, folder, FontLibrary::Finding::Ahead, [&] {
      ranOn = std::this_thread::get_id();
      // Let go after a minute at the latest: faces that waited for this fail the test rather than hang it.
      waitedOut = released.wait_for(std::chrono::seconds(60)) == std::future_status::timeout;
      ran = true;
    });
    fonts.WaitForFaces();
    EXPECT_FALSE(ran) << "the faces waited for the work after them";
    EXPECT_EQ(fonts.FamilyOf(engine::TextFont::Ui), FontLibrary::kFamily);
    // This has to come before the closing brace. The library's destructor waits for the work, so
    // without the release it would stand still for the full 60 seconds and then count as timed
    // out.
    release.set_value();
  }
  EXPECT_TRUE(ran) << "the library's end waits for it";
  EXPECT_FALSE(waitedOut);
  EXPECT_NE(ranOn, std::this_thread::get_id());

  // Faces found here have no thread of their own to run it on.
  bool ranHere = false;
  // With the search done on the calling thread the work is not run at all, neither at once nor
  // later, so a caller that needs it must do it itself.
  FontLibrary here({}, folder, FontLibrary::Finding::Here, [&] { ranHere = true; });
  EXPECT_FALSE(ranHere);
}

}  // namespace
