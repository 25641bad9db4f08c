#include "engine/AppContext.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::render::Bitmap;
using testing_support::HeadlessApp;

// One start of an app that draws a map background large enough to be drawn in bands, with the disk cache
// in `folder` (none when empty); `askFirst`: the sprite is asked of the cache alone before the first frame,
// which then draws it from memory.
struct Start {
  Start(const std::optional<fs::path>& folder, bool askFirst) {
    const fs::path assets = app.DataPath() / "assets";
    fs::create_directories(assets / "Sprites");
    fs::copy_file(fs::path(BRELVIN_SOURCE_DIR) / "assets/Sprites/Maps/Winter.svg",
                  assets / "Sprites/Map.svg");
    app.Context().Resources().SetAssetsRoot(assets.string());
    if (folder) Sprites().UseDiskCache(*folder);
    Object& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Object& map = canvas.AddChild("Map");
    map.Rect().SetSizeDelta({1000, 500});
    map.AddComponent<engine::Image>().SetSprite("Sprites/Map");
    if (askFirst) Sprites().Get(app.Context().Resources().LoadSprite("Sprites/Map"), 1000, 500);
    app.Frame();
    picture = app.Render();
  }
  static HeadlessApp::Options Options() {
    HeadlessApp::Options o;
    o.screen = {1100, 600};
    return o;
  }
  engine::render::SpriteCache& Sprites() { return app.App().Renderer().Sprites(); }

  HeadlessApp app{Options()};
  Bitmap picture;
};

using testing_support::SamePixels;

// A large sprite is the same picture however it is made: in bands on the workers of a first frame, in
// bands one after the other when asked alone, or read back from the disk cache, which keeps the bands
// joined.
TEST(SpriteBands, ALargeSpriteIsTheSamePictureOnWorkersAloneAndFromDisk) {
  char name[] = "/tmp/brelvin-sprite-bands-XXXXXX";
  const fs::path root = mkdtemp(name);
  const fs::path folder = root / "brelvin";
  Bitmap cold;
  {
    Start start(folder, false);
    EXPECT_EQ(start.Sprites().Rasterisations(), 1u);
    cold = std::move(start.picture);
  }
  Start warm(folder, false);
  EXPECT_EQ(warm.Sprites().Rasterisations(), 0u);
  EXPECT_EQ(warm.Sprites().DiskLoads(), 1u);
  EXPECT_TRUE(SamePixels(warm.picture, cold));
  Start alone(std::nullopt, true);
  EXPECT_EQ(alone.Sprites().Rasterisations(), 1u);
  EXPECT_TRUE(SamePixels(alone.picture, cold));
  // The map is on screen: its frame, its paper and its title band are not one colour.
  EXPECT_FALSE(cold.Pixel(60, 60) == cold.Pixel(550, 300));
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
