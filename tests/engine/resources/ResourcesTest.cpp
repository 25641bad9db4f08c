/*
 * Runs sprite, text and prefab lookups against small real files in a temporary folder, so that the
 * disk decides what exists. The fixture writes the files before each test and points its own
 * Resources at the folder; the test with an Image does the same for the Resources of its scene's
 * context. Prefabs need no files, as they come from registered functions. The last two tests use
 * no fixture and check how the assets folder itself is chosen, from the program's place or from an
 * environment variable.
 */
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Resources;

// A throw-away assets folder with a few files, read by resources of the test's own.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("brelvin-resources-" + std::to_string(::getpid()));
    // The folders come first because an ofstream creates no missing directory, and a failed open
    // in Write would go unreported.
    fs::create_directories(root / "Sprites" / "Icons");
    fs::create_directories(root / "Localization");
    // House exists in both formats to show which one wins; Pool below has only a PNG, to show the
    // fallback.
    Write("Sprites/House.svg", "<svg/>");
    Write("Sprites/House.png", "png");
    Write("Sprites/Icons/Pool.png", "png");
    Write("Localization/strings.en.json", "{\"Share\": \"Share\"}\n");
    resources.SetAssetsRoot(root.string());
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& relative, const std::string& content) {
    std::ofstream(root / relative, std::ios::binary) << content;
  }

  Resources resources;
  fs::path root;
};

TEST_F(ResourcesTest, SpritesResolveToSvgFirstThenPng) {
  const engine::Sprite house = resources.LoadSprite("Sprites/House");
  ASSERT_TRUE(house.IsValid());
  EXPECT_EQ(fs::path(house.File()), root / "Sprites" / "House.svg");
  EXPECT_EQ(house.Path(), "Sprites/House");
  const engine::Sprite pool = resources.LoadSprite("Sprites/Icons/Pool");
  ASSERT_TRUE(pool.IsValid());
  EXPECT_EQ(fs::path(pool.File()), root / "Sprites" / "Icons" / "Pool.png");
  EXPECT_NE(house.Id(), pool.Id());
  EXPECT_EQ(resources.LoadSprite("Sprites/House"), house) << "resolved once, then shared";
}

// Three requests for one bad path, two through the image and one direct, must add up to a single
// warning, so a sprite asked for repeatedly cannot flood the log.
TEST_F(ResourcesTest, AMissingSpriteIsOneWarningAndDrawsNothing) {
  testing_support::LogCapture log;
  engine::Scene scene;
  // An image reads through the resources of its own app.
  Resources& sceneResources = scene.Context().Resources();
  sceneResources.SetAssetsRoot(root.string());
  auto& image = scene.CreateObject("i").AddComponent<engine::Image>();
  image.SetSprite("Sprites/Nowhere");
  image.SetSprite("Sprites/Nowhere");
  EXPECT_FALSE(sceneResources.LoadSprite("Sprites/Nowhere").IsValid());
  EXPECT_TRUE(image.SpriteMissing());
  EXPECT_FALSE(image.GetSprite().IsValid());
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprites/Nowhere"));

  // The missing state belongs to the current sprite, not to the image for good: a path that
  // resolves clears it.
  image.SetSprite("Sprites/House");
  EXPECT_FALSE(image.SpriteMissing());
  EXPECT_TRUE(image.GetSprite().IsValid());
}

TEST_F(ResourcesTest, PathsCannotLeaveTheAssetsFolder) {
  testing_support::LogCapture log;
  // This lands beside the root, in the temporary folder. The file really exists, so the refusal of
  // "../outside" cannot be put down to a missing file.
  Write("../outside.png", "png");
  EXPECT_FALSE(resources.LoadSprite("../outside").IsValid());
  // An absolute path is refused even though it points inside the root, at a House that does exist.
  EXPECT_FALSE(resources.LoadSprite((root / "Sprites" / "House").string()).IsValid());
  EXPECT_FALSE(resources.LoadText("Sprites/../../outside.png").has_value());
  // TearDown deletes only the root, so the file written outside it has to be removed here.
  fs::remove(root.parent_path() / "outside.png");
}

// Callers leave out the extension: "Localization/strings.en" reads strings.en.json. The expected
// text includes the final newline, so nothing is trimmed.
TEST_F(ResourcesTest, TextResourcesAreReadWhole) {
  const auto text = resources.LoadText("Localization/strings.en");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "{\"Share\": \"Share\"}\n");
  EXPECT_TRUE(resources.TextExists("Localization/strings.en"));

  testing_support::LogCapture log;
  EXPECT_FALSE(resources.LoadText("Localization/strings.xx").has_value());
  EXPECT_FALSE(resources.TextExists("Localization/strings.xx"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Localization/strings.xx"));
}

TEST_F(ResourcesTest, PrefabsAreFactoriesRegisteredByPath) {
  engine::Scene scene;
  engine::Object& parent = scene.CreateObject("Parent");
  int built = 0;
  // The factory runs once per Instantiate, so two calls give two separate cards. Its parent
  // pointer is null when the caller passes a scene instead of an object, which makes the card a
  // root.
  resources.RegisterPrefab("Prefabs/Card", [&built](engine::Scene& s, engine::Object* p) -> engine::Object& {
    ++built;
    engine::Object& card = s.CreateObject("Card", p);
    card.AddChild("Face");
    return card;
  });
  EXPECT_TRUE(resources.HasPrefab("Prefabs/Card"));
  engine::Object& a = resources.Instantiate("Prefabs/Card", parent);
  engine::Object& b = resources.Instantiate("Prefabs/Card", scene);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(a.Parent(), &parent);
  EXPECT_NE(a.Find("Face"), nullptr);
  EXPECT_EQ(b.Parent(), nullptr);

  // Caught by hand rather than with EXPECT_THROW, so that the message can be checked for the path
  // that was asked for.
  try {
    resources.Instantiate("Prefabs/Nothing", parent);
    FAIL() << "an unknown prefab must throw";
  } catch (const engine::ResourceNotFound& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/Nothing"), std::string::npos);
  }
  resources.ClearPrefabs();
  EXPECT_FALSE(resources.HasPrefab("Prefabs/Card"));
}

}  // namespace

namespace {

TEST(AssetsRoot, TheAssetsAreFoundBesideTheProgramAsInstalledOrBuilt) {
  // Installed: <prefix>/bin/brelvin reads <prefix>/share/brelvin/assets, wherever the prefix is.
  EXPECT_EQ(engine::Resources::AssetsBesideProgram("/opt/games/bin/brelvin"),
            fs::path("/opt/games/share/brelvin/assets"));
  EXPECT_EQ(engine::Resources::AssetsBesideProgram("/home/p/.local/bin/brelvin"),
            fs::path("/home/p/.local/share/brelvin/assets"));
  // This test program runs from the build tree, which is laid out the same way.
  const fs::path program = engine::Resources::RunningProgram();
  ASSERT_FALSE(program.empty());
  const fs::path beside = engine::Resources::AssetsBesideProgram(program);
  EXPECT_TRUE(fs::is_regular_file(beside / "layout" / "sheet.json")) << beside;
  EXPECT_TRUE(fs::is_regular_file(beside / "Localization" / "strings.en.json")) << beside;
}

TEST(AssetsRoot, TheEnvironmentOverridesTheProgramsFolder) {
  const char* saved = std::getenv("BRELVIN_ASSETS");
  // Copied at once, because setenv and unsetenv may invalidate the pointer getenv returned.
  // Afterwards that pointer only tells whether the variable was set at all.
  const std::string previous = saved ? saved : "";
  setenv("BRELVIN_ASSETS", "/somewhere/assets", 1);
  EXPECT_EQ(engine::Resources::DefaultAssetsRoot(), "/somewhere/assets");
  unsetenv("BRELVIN_ASSETS");
  // The same call now gives another answer within one process, so the variable has to be read at
  // each call and not remembered from the first.
  EXPECT_EQ(fs::path(engine::Resources::DefaultAssetsRoot()),
            engine::Resources::AssetsBesideProgram(engine::Resources::RunningProgram()));
  if (saved) setenv("BRELVIN_ASSETS", previous.c_str(), 1);
}

}  // namespace
