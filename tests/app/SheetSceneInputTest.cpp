/*
 * Gives the scene builder damaged assets and checks how it reports them. A wrong member in
 * scene.json must stop the build with a `SheetLayoutError`, while a missing sprite must leave only
 * a gap and one warning. Both tests change copies in a `TempDir`, so the real assets stay as they
 * are. The sprite test draws the same house with and without its picture and compares the dark
 * pixels.
 */
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "game/PlayerSheetFactory.h"
#include "tests/app/SheetSceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace {

using namespace sheet_scene_test;
using Json = nlohmann::ordered_json;

// A copy of the assets with the given change to the screen's layout file.
std::filesystem::path LayoutCopy(const TempDir& dir, const std::function<void(Json&)>& change) {
  // The change works on the parsed tree, so a case can spoil names and values but the file stays
  // well-formed JSON. The copy lies inside `dir`, which must therefore live until the build is
  // over.
  const std::filesystem::path layout = dir.Path() / "layout";
  std::filesystem::create_directories(layout);
  for (const char* file : {"sheet.json", "scoring.json"})
    std::filesystem::copy_file(brelvin::DefaultLayoutDir() / file, layout / file);
  std::ifstream in(brelvin::DefaultLayoutDir() / "scene.json");
  Json scene = Json::parse(in);
  change(scene);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(layout / "scene.json") << scene.dump(1);
  return layout;
}

TEST(SheetSceneInput, ABrokenLayoutFileStopsTheBuildNamingTheFileAndTheMember) {
  const struct {
    const char* what;
    std::function<void(Json&)> change;
    const char* member;
  } cases[] = {
      {"a missing member", [](Json& j) { j["screen"].erase("margin"); }, "screen.margin"},
      {"a number given as text", [](Json& j) { j["screen"]["margin"] = "six"; }, "screen.margin"},
      {"a mistyped member of a node",
       [](Json& j) {
         // The value moves to the misspelt name and the right name goes. The error has to name the
         // unknown `sprit`, not the missing `sprite`.
         Json& overlay = j["house"]["children"][1];
         overlay["sprit"] = overlay["sprite"];
         overlay.erase("sprite");
       },
       "house.children[1].sprit"},
      // A nested node is named by its whole path, and a later sibling of its parent by its own.
      {"a mistyped member of a nested node",
       [](Json& j) { j["house"]["children"][9]["children"][3]["colr"] = 1; },
       "house.children[9].children[3].colr"},
      {"a nested flag that is not true or false",
       [](Json& j) { j["house"]["children"][3]["children"][0]["active"] = "no"; },
       "house.children[3].children[0].active"},
      {"a flag of the node after a nested one", [](Json& j) { j["house"]["children"][4]["group"] = 1; },
       "house.children[4].group"},
      {"an unknown board kind", [](Json& j) { j["boards"][0]["kind"] = "Pol"; }, "boards[0].kind"},
      {"a colour the palette lacks", [](Json& j) { j["boards"][0]["color"] = "chartreuse"; },
       "boards[0].color"},
      {"a track the sheet lacks", [](Json& j) { j["boards"][1]["track"] = "Bys"; }, "boards[1].track"},
      {"a street too many", [](Json& j) { j["streets"].push_back(j["streets"][0]); }, "streets"},
  };
  // Each case gets its own folder and app, so nothing left by a build that stopped halfway reaches
  // the next one.
  for (const auto& c : cases) {
    TempDir dir;
    const auto layout = LayoutCopy(dir, c.change);
    testing_support::HeadlessApp app;
    try {
      brelvin::BuildSheetScene(app.Scene(), app.Platform(), layout);
      // Reached only when the build did not throw. An exception of another type is not caught here
      // and would end the whole test, leaving the later cases untried.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const brelvin::SheetLayoutError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("scene.json")) << c.what;
      EXPECT_THAT(e.what(), testing::HasSubstr(c.member)) << c.what;
    }
  }
}

TEST(SheetSceneInput, AMissingSpriteDrawsNothingAndIsToldOnceWithItsPath) {
  TempDir dir;
  std::filesystem::copy(engine::Resources::DefaultAssetsRoot(), dir.Path() / "assets",
                        std::filesystem::copy_options::recursive);
  // Only this one sprite goes, which is why the warnings can be counted exactly below.
  std::filesystem::remove(dir.Path() / "assets/Sprites/House.svg");

  const auto render = [&](const std::string& root) {
    testing_support::HeadlessApp app(Screen(1280, 720));
    // The root is changed before the build, so the scene looks for its sprites in the copy from
    // the start.
    app.Context().Resources().SetAssetsRoot(root);
    brelvin::BuildSheetScene(app.Scene(), app.Platform(), std::filesystem::path(root) / "layout");
    app.Frames(3);
    app.Frame();
    const engine::Rect r = app.Find(HousePath(1, 5)).Rect().WorldRect();
    const auto picture = app.Render();
    // World y grows upwards and image y downwards. On this 720-pixel screen a cell from y 300 to
    // 340 lies at image y 380 to 420.
    const engine::Rect image{r.x, 720 - r.yMax(), r.width, r.height};
    // The printed cell's dark outline (whatever light wash lies over it).
    int ink = 0;
    for (int y = static_cast<int>(image.y); y < static_cast<int>(image.yMax()); ++y)
      for (int x = static_cast<int>(image.x); x < static_cast<int>(image.xMax()); ++x) {
        const auto p = picture.Pixel(x, y);
        // All three channels must be dark, so the blue pen (31, 79, 209) is not counted as
        // outline.
        if (p.r < 110 && p.g < 110 && p.b < 110) ++ink;
      }
    std::vector<std::string> warnings = app.Log().Texts(engine::LogLevel::Warning);
    return std::make_pair(ink, warnings);
  };
  const auto [inkWithout, warnings] = render((dir.Path() / "assets").string());
  int aboutHouse = 0;
  // The quotes belong to the search, so a longer sprite name that merely begins the same way does
  // not count.
  for (const auto& w : warnings)
    if (w.find("\"Sprites/House\"") != std::string::npos) ++aboutHouse;
  // The streets have 10, 11 and 12 houses, which makes the 33.
  EXPECT_EQ(aboutHouse, 1) << "33 houses use the picture; it is told once";
  EXPECT_EQ(warnings.size(), 1u);
  const auto [inkWith, none] = render(engine::Resources::DefaultAssetsRoot());
  EXPECT_TRUE(none.empty());
  // The lower bound gives the ratio below a meaning. With 250 dark pixels the integer division
  // yields 25, so at most 24 may remain without the sprite.
  EXPECT_GT(inkWith, 100);
  EXPECT_LT(inkWithout, inkWith / 10) << "the missing cell is not drawn";
}

}  // namespace
