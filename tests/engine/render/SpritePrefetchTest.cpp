#include "engine/AppContext.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::render::Bitmap;
using testing_support::HeadlessApp;

// Drawings of their own (a translucent one among them), one file that holds no drawing, and one image that
// a transparent group hides.
struct Picture {
  const char* name;
  std::string svg;
  float x, y, w, h;
};

std::string Drawing(const char* fill, const char* opacity) {
  return std::string(
             "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
             "<rect width='40' height='30' rx='6' fill='") +
         fill + "' fill-opacity='" + opacity + "'/><circle cx='20' cy='15' r='9' fill='#f0d020'/></svg>";
}

const std::vector<Picture> kPictures = {
    {"Blue", Drawing("#2050c0", "1"), -150, 80, 160, 120},
    {"Red", Drawing("#c02020", "0.6"), 60, 80, 97, 61},
    {"Green", Drawing("#20a040", "1"), -120, -90, 50, 37},
    {"Grey", Drawing("#808080", "0.8"), 90, -70, 143, 101},
    {"Broken", "not a drawing at all", 0, 0, 40, 40},
};

struct Scene {
  // `askFirst`: every sprite is asked of the cache, one at a time, before the first frame draws them.
  explicit Scene(bool askFirst) {
    const fs::path assets = app.DataPath() / "assets";
    fs::create_directories(assets / "Sprites");
    for (const Picture& p : kPictures)
      std::ofstream(assets / "Sprites" / (std::string(p.name) + ".svg"), std::ios::binary) << p.svg;
    std::ofstream(assets / "Sprites" / "Hidden.svg", std::ios::binary) << Drawing("#000000", "1");
    app.Context().Resources().SetAssetsRoot(assets.string());
    Object& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (const Picture& p : kPictures) {
      Object& o = canvas.AddChild(p.name);
      o.Rect().SetAnchoredPosition({p.x, p.y});
      o.Rect().SetSizeDelta({p.w, p.h});
      o.AddComponent<engine::Image>().SetSprite(std::string("Sprites/") + p.name);
    }
    Object& group = canvas.AddChild("Group");
    group.AddComponent<engine::CanvasGroup>().SetAlpha(0);
    Object& hidden = group.AddChild("Hidden");
    hidden.Rect().SetSizeDelta({80, 60});
    hidden.AddComponent<engine::Image>().SetSprite("Sprites/Hidden");
    if (askFirst) {
      // The canvas's scale is 1 here, so the sizes drawn are the rects' own.
      auto& sprites = Sprites();
      for (const Picture& p : kPictures)
        sprites.Get(app.Context().Resources().LoadSprite(std::string("Sprites/") + p.name),
                    static_cast<int>(p.w), static_cast<int>(p.h));
    }
    app.Frame();
    picture = app.Render();
  }
  static HeadlessApp::Options Options() {
    HeadlessApp::Options o;
    o.screen = {400, 300};
    return o;
  }
  engine::render::SpriteCache& Sprites() { return app.App().Renderer().Sprites(); }

  HeadlessApp app{Options()};
  Bitmap picture;
};

std::size_t Warnings(HeadlessApp& app, const std::string& part) {
  std::size_t n = 0;
  for (const auto& text : app.Log().Texts(engine::LogLevel::Warning))
    n += text.find(part) != std::string::npos;
  return n;
}

using testing_support::SamePixels;

// The sprites a first frame draws are made together on worker threads: the same picture as when each is
// made alone, each made once, the broken one refused with one warning, and the hidden one never made.
TEST(SpritePrefetch, AFirstFrameMakesItsSpritesTogetherToTheSamePixelsAsOneAtATime) {
  Scene alone(true);
  // Each app's log is read before the next one starts: a log line reaches every app's capture.
  EXPECT_EQ(Warnings(alone.app, "Sprites/Broken"), 1u);
  EXPECT_EQ(Warnings(alone.app, "Sprites/Hidden"), 0u);
  Scene together(false);
  EXPECT_EQ(Warnings(together.app, "Sprites/Broken"), 1u);
  EXPECT_EQ(Warnings(together.app, "Sprites/Hidden"), 0u);
  EXPECT_TRUE(SamePixels(alone.picture, together.picture));
  const auto drawings = static_cast<std::uint64_t>(kPictures.size() - 1);
  EXPECT_EQ(alone.Sprites().Rasterisations(), drawings);
  EXPECT_EQ(together.Sprites().Rasterisations(), drawings);
  EXPECT_EQ(together.Sprites().Size(), drawings);
  // Some of the drawings really are on screen, or the comparison would prove nothing.
  EXPECT_FALSE(together.picture.Pixel(200, 150) == together.picture.Pixel(60, 60));

  // Drawn again: nothing is made again.
  together.app.Frame();
  EXPECT_TRUE(SamePixels(together.app.Render(), alone.picture));
  EXPECT_EQ(together.Sprites().Rasterisations(), drawings);
}

}  // namespace
