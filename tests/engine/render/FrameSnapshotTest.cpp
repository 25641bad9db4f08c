#include "engine/render/FrameSnapshot.h"
#include "tests/engine/render/SheetLikeScene.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace render_tests;
namespace fs = std::filesystem;

// A cache folder of the test's own, shared by the apps it starts one after the other.
class FrameSnapshotStart : public testing::Test {
 protected:
  FrameSnapshotStart() {
    char name[] = "/tmp/brelvin-snapshot-test-XXXXXX";
    cache = ::mkdtemp(name);
  }
  ~FrameSnapshotStart() override { fs::remove_all(cache); }

  fs::path Entry(int w = 400, int h = 300) const {
    return cache / ("frame-" + std::to_string(w) + "x" + std::to_string(h) + ".snapshot");
  }

  // An app that draws the scene (changed by `change` before its first frame) and quits.
  void RunAndQuit(const std::function<void(SheetLikeScene&)>& change = {}) {
    SheetLikeScene run(cache, change);
    run.app.Quit();
  }

  static void ExpectStartedFromTheSnapshot(SheetLikeScene& scene) {
    EXPECT_TRUE(scene.Renderer().LastFrameFromSnapshot());
    EXPECT_EQ(Differences(scene.Renderer().ReadFrame(), scene.app.Render()), "");
  }

  fs::path cache;
};

TEST_F(FrameSnapshotStart, AStartOnTheFrameTheLastRunEndedOnDrawsNothingAndLaterFramesStillMatch) {
  RunAndQuit();
  ASSERT_TRUE(fs::is_regular_file(Entry()));
  SheetLikeScene next(cache);
  EXPECT_EQ(next.Renderer().LastFrame().pixels, 0);
  // Neither a sprite asked for nor a text made: the picture came whole from the snapshot.
  EXPECT_EQ(next.Renderer().Sprites().Lookups(), 0u);
  EXPECT_EQ(next.Renderer().Texts().Size(), 0u);
  ExpectStartedFromTheSnapshot(next);
  // The boxes that came with it let every later frame redraw only what changes, to the same picture.
  ExpectEachFrameMatchesAFullRedraw(next, ScriptedChanges());
}

TEST_F(FrameSnapshotStart, WhatDiffersFromTheKeptFrameIsAllThatIsDrawn) {
  RunAndQuit();
  const auto changes = [](SheetLikeScene& s) {
    s.At("House 1/Number").GetComponent<engine::Text>()->SetText("17");
    s.At("House 2").Rect().SetAnchoredPosition({140, 190});
    s.At("House 5/Number").SetActive(false);
    s.At("Panel/Label").GetComponent<engine::Text>()->SetColor(Color{0.8f, 0.1f, 0.1f, 1});
  };
  SheetLikeScene next(cache, changes);
  const auto stats = next.Renderer().LastFrame();
  EXPECT_FALSE(stats.full);
  EXPECT_GT(stats.pixels, 0);
  EXPECT_LT(stats.pixels, 400 * 300 / 2);
  ExpectStartedFromTheSnapshot(next);
  ExpectEachFrameMatchesAFullRedraw(next, ScriptedChanges());
}

// Objects drawn in another order or under another parent than in the kept frame: drawn again where they
// are, from the snapshot when that is little (`small`), whole when it is most of the screen (a house put
// first, under the paper, changes the paper's place in the order).
TEST_F(FrameSnapshotStart, ASceneOrderedOrNestedOtherwiseIsDrawnAgainWhereItDiffers) {
  RunAndQuit();
  const std::vector<Step> reorders = {
      {"a house drawn last of its siblings", [](SheetLikeScene& s) { s.At("House 3").SetAsLastSibling(); },
       true},
      {"a house moved into the masked panel",
       [](SheetLikeScene& s) { s.At("House 1").SetParent(&s.At("Panel")); }, true},
      {"the stamp out of its faded group", [](SheetLikeScene& s) { s.At("Faded/Stamp").SetParent(s.canvas); },
       true},
      {"a house drawn first, under the paper", [](SheetLikeScene& s) { s.At("House 3").SetAsFirstSibling(); },
       false},
  };
  for (const Step& step : reorders) {
    SCOPED_TRACE(step.name);
    SheetLikeScene next(cache, step.change);
    EXPECT_EQ(next.Renderer().LastFrameFromSnapshot(), step.small);
    EXPECT_EQ(Differences(next.Renderer().ReadFrame(), next.app.Render()), "");
  }
}

TEST_F(FrameSnapshotStart, AFrameChangedAfterTheLastPresentIsDrawnBeforeItIsKept) {
  const auto moved = [](SheetLikeScene& s) { s.At("House 4").Rect().SetAnchoredPosition({60, 20}); };
  {
    SheetLikeScene run(cache);
    moved(run);  // no frame drawn after it
    run.app.Quit();
  }
  SheetLikeScene next(cache, moved);
  ExpectStartedFromTheSnapshot(next);
  EXPECT_EQ(next.Renderer().LastFrame().pixels, 0);
}

TEST_F(FrameSnapshotStart, APausedAppKeepsItsFrameAsAQuitDoes) {
  {
    SheetLikeScene run(cache);
    run.app.Pause(true);  // and is ended there, as a phone may
  }
  SheetLikeScene next(cache);
  EXPECT_EQ(next.Renderer().LastFrame().pixels, 0);
  ExpectStartedFromTheSnapshot(next);
}

TEST_F(FrameSnapshotStart, AnotherScreenSizeStartsWithAWholeFrame) {
  RunAndQuit();
  SheetLikeScene next(cache, [](SheetLikeScene& s) { s.app.Platform().SetScreenSize({320, 360}); });
  EXPECT_FALSE(next.Renderer().LastFrameFromSnapshot());
  EXPECT_TRUE(next.Renderer().LastFrame().full);
  EXPECT_EQ(Differences(next.Renderer().ReadFrame(), next.app.Render()), "");
}

// Every way the kept file may be unfit: it is not used, the start draws a whole frame, to the right
// picture, and the file is made again at the next quit where it can be (never through a link).
TEST_F(FrameSnapshotStart, ASnapshotThatCannotBeTrustedIsNotUsed) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    bool rewritten;
  };
  const auto flipByte = [](std::uintmax_t (*at)(std::uintmax_t size)) {
    return [at](const fs::path& p) {
      std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
      const auto offset = static_cast<std::streamoff>(at(fs::file_size(p)));
      f.seekg(offset);
      char c = 0;
      f.get(c);
      f.seekp(offset);
      f.put(static_cast<char>(c ^ 0x5a));
    };
  };
  const std::vector<Damage> damages = {
      {"a pixel changed", flipByte([](std::uintmax_t size) { return size - 5; }), true},
      {"a box of the records changed", flipByte([](std::uintmax_t) -> std::uintmax_t { return 72 + 12; }),
       true},
      {"the frame key changed", flipByte([](std::uintmax_t) -> std::uintmax_t { return 20; }), true},
      {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 100); }, true},
      {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "more"; }, true},
      {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }, true},
      {"another file's content",
       [](const fs::path& p) {
         std::ofstream f(p, std::ios::trunc);
         f << std::string(static_cast<std::size_t>(400 * 300 * 4 + 72), 'x');
       },
       true},
      {"a link to a good snapshot elsewhere",
       [](const fs::path& p) {
         const fs::path elsewhere = p.parent_path() / "elsewhere";
         fs::rename(p, elsewhere);
         fs::create_symlink(elsewhere, p);
       },
       false},
      {"a folder in its place",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(cache);
    fs::create_directories(cache);
    RunAndQuit();
    ASSERT_TRUE(fs::is_regular_file(Entry()));
    damage.apply(Entry());
    {
      SheetLikeScene next(cache);
      EXPECT_FALSE(next.Renderer().LastFrameFromSnapshot());
      EXPECT_TRUE(next.Renderer().LastFrame().full);
      EXPECT_EQ(Differences(next.Renderer().ReadFrame(), next.app.Render()), "");
      next.app.Quit();
    }
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(Entry())), damage.rewritten);
    if (damage.rewritten) {
      SheetLikeScene again(cache);
      EXPECT_TRUE(again.Renderer().LastFrameFromSnapshot());
    }
  }
}

TEST_F(FrameSnapshotStart, ADealThatDiffersLittleLeavesTheKeptFrameAsItIs) {
  RunAndQuit();
  const auto before = fs::last_write_time(Entry());
  const auto smallChange = [](SheetLikeScene& s) {
    s.At("House 5/Number").GetComponent<engine::Text>()->SetText("9");
  };
  RunAndQuit(smallChange);
  EXPECT_EQ(fs::last_write_time(Entry()), before);
  // A change made while the app runs is kept at its quit.
  {
    SheetLikeScene run(cache);
    smallChange(run);
    run.app.Frame();
    run.app.Quit();
  }
  EXPECT_NE(fs::last_write_time(Entry()), before);
  SheetLikeScene next(cache, smallChange);
  ExpectStartedFromTheSnapshot(next);
  EXPECT_EQ(next.Renderer().LastFrame().pixels, 0);
}

}  // namespace
