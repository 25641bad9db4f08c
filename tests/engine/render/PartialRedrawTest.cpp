#include "engine/AppContext.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/SheetLikeScene.h"
#include "tests/support/HeadlessApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Object;
using engine::render::Bitmap;
using testing_support::HeadlessApp;
using namespace render_tests;

class PartialRedraw : public testing::Test, public SheetLikeScene {};

TEST_F(PartialRedraw, EveryFrameEqualsAFullRedrawOverAScriptedSequenceOfChanges) {
  ExpectEachFrameMatchesAFullRedraw(*this, ScriptedChanges());
}

TEST_F(PartialRedraw, ASmallChangeDrawsOnlyWhatItCoveredAndCovers) {
  Object& house = At("House 2");
  const engine::Rect before = house.Rect().WorldRect();
  house.Rect().SetAnchoredPosition({140, 190});
  app.Frame();
  const engine::Rect after = house.Rect().WorldRect();
  const auto& stats = Renderer().LastFrame();
  ASSERT_FALSE(stats.full);
  // The old and the new place, a pixel around each, and not much more.
  const double covered = (before.width + 4) * (before.height + 4) + (after.width + 4) * (after.height + 4);
  EXPECT_LE(static_cast<double>(stats.pixels), covered);
  EXPECT_GE(static_cast<double>(stats.pixels), after.width * after.height);
}

TEST_F(PartialRedraw, ARedrawRequestFromTheScreenDrawsTheWholeFrame) {
  app.Scene().MarkDirty();
  app.Frame();
  EXPECT_TRUE(Renderer().LastFrame().full);
  EXPECT_EQ(Differences(Renderer().ReadFrame(), app.Render()), "");
}

TEST_F(PartialRedraw, ChangesMadeWhileTheScreenIsHiddenAreDrawnWhenItComesBack) {
  app.Platform().SetScreenVisible(false);
  At("House 2").Rect().SetAnchoredPosition({10, 10});
  app.Scene().Destroy(At("House 3"));
  app.Frames(3);  // the destroyed house is freed without ever being drawn again
  app.Platform().SetScreenVisible(true);
  app.Frame();
  EXPECT_FALSE(Renderer().LastFrame().full);
  EXPECT_EQ(Differences(Renderer().ReadFrame(), app.Render()), "");
}

}  // namespace

namespace {

TEST_F(PartialRedraw, EachImageAsksTheSpriteCacheOnceForADraw) {
  auto& sprites = Renderer().Sprites();
  app.Scene().MarkDirty();
  const auto before = sprites.Lookups();
  app.Frame();
  // Six houses, the sprite inside the panel and the stamp.
  EXPECT_EQ(sprites.Lookups() - before, 8u);
  // A moved house: measuring where it went asks nothing; drawing the two places asks for what they show.
  At("House 2").Rect().SetAnchoredPosition({20, 20});
  const auto partial = sprites.Lookups();
  app.Frame();
  ASSERT_FALSE(Renderer().LastFrame().full);
  EXPECT_EQ(sprites.Lookups() - partial, 1u);
}

TEST_F(PartialRedraw, OnlySpritesWithoutATransparentPixelCountAsOpaque) {
  auto& sprites = Renderer().Sprites();
  const auto wide = app.Context().Resources().LoadSprite("Sprites/Wide");
  const auto round = app.Context().Resources().LoadSprite("Sprites/Red");
  const auto* filled = sprites.Get(wide, 40, 20);
  const auto* circle = sprites.Get(round, 40, 40);
  ASSERT_NE(filled, nullptr);
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(filled->opaque);
  EXPECT_FALSE(circle->opaque);
}

}  // namespace

namespace {

TEST_F(PartialRedraw, ManyChangesAlongRowsAreDrawnAsStripsNotAsTheirWholeBounds) {
  // Two rows of ticks across the screen, far apart: their bounds are most of the screen, the ticks little.
  std::vector<engine::Image*> ticks;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 24; ++i) {
      Object& tick = Place(*canvas, "Tick " + std::to_string(row) + " " + std::to_string(i), 4.f + 16.f * i,
                           row ? 284.f : 2.f, 10, 10);
      ticks.push_back(&tick.AddComponent<engine::Image>());
      ticks.back()->SetColor(Color{0.2f, 0.2f, 0.2f, 1});
    }
  app.Frame();
  for (std::size_t i = 0; i < ticks.size(); ++i)
    ticks[i]->SetColor(i % 3 ? Color{0.8f, 0.1f, 0.1f, 1} : Color{0.1f, 0.1f, 0.8f, 0.5f});
  app.Frame();
  const auto& stats = Renderer().LastFrame();
  EXPECT_FALSE(stats.full);
  EXPECT_LT(stats.pixels, 400 * 300 / 4);
  EXPECT_EQ(Differences(Renderer().ReadFrame(), app.Render()), "");
}

}  // namespace

namespace {

// A sprite stretched out of its own shape (a panel's middle, an entry scaled by the rail) is drawn from a
// texture of another size; a change over part of it draws that part again, clipped, and the clipped part
// must sample the texture at the same places as the whole picture does.
TEST_F(PartialRedraw, APartOfAStretchedSpriteDrawnAgainMatchesTheWholeOne) {
  Object& band = Place(*canvas, "Band", 13.3f, 101.6f, 347.4f, 61.3f);
  band.AddComponent<engine::Image>().SetSprite("Sprites/Red");  // round: blended, and 1:1 drawn 347x61
  Object& tall = Place(*canvas, "Tall", 301.2f, 7.4f, 23.7f, 181.1f);
  tall.AddComponent<engine::Image>().SetSprite("Sprites/Wide");  // opaque, 2:1 drawn 1:8
  Object& sticker = Place(*canvas, "Sticker", 120, 110, 12, 12);
  sticker.AddComponent<engine::Image>().SetColor(Color{0.1f, 0.1f, 0.1f, 1});
  app.Frame();
  ASSERT_EQ(Differences(Renderer().ReadFrame(), app.Render()), "");
  const engine::Vec2 places[] = {{121.5f, 113.2f}, {200.3f, 140.9f}, {297.f, 96.f}, {310.6f, 20.2f}};
  for (const engine::Vec2& at : places) {
    SCOPED_TRACE(testing::Message() << "sticker at " << at.x << ", " << at.y);
    sticker.Rect().SetAnchoredPosition(at);
    app.Frame();
    ASSERT_FALSE(Renderer().LastFrame().full);
    EXPECT_EQ(Differences(Renderer().ReadFrame(), app.Render()), "");
  }
}

}  // namespace

namespace {

// A sprite with an opaque middle inside translucent edges, drawn at its own size, is drawn in parts (the
// middle copied, the edges blended); the pixels must be those of one blended copy of the whole texture.
TEST_F(PartialRedraw, ASpriteWithAnOpaqueMiddleDrawsAsOneBlendedCopyWould) {
  Write("Sprites/Framed.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60' viewBox='0 0 60 60'>"
        "<rect width='60' height='60' rx='9' fill='#206040' fill-opacity='0.6'/>"
        "<rect x='12' y='12' width='36' height='36' fill='#f0e0a0'/>"
        "<circle cx='30' cy='30' r='9' fill='#802020'/></svg>");
  for (int i = 0; i < 6; ++i) At("House " + std::to_string(i)).SetActive(false);
  Object& framed = Place(*canvas, "Framed", 250, 170, 60, 60);
  framed.AddComponent<engine::Image>().SetSprite("Sprites/Framed");
  app.Frame();
  const Bitmap drawn = app.Render();
  const auto sprite = app.Context().Resources().LoadSprite("Sprites/Framed");
  const auto* entry = Renderer().Sprites().Get(sprite, 60, 60);
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(entry->opaque);
  ASSERT_GE(entry->solidW * entry->solidH, 1024) << "no opaque middle found to copy";

  // The same paper and the whole texture blended once, straight through SDL, at the same place.
  SDL_Renderer* sdl = app.Platform().Renderer();
  const engine::ScreenSize size{400, 300};
  SDL_Texture* target =
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
  ASSERT_NE(target, nullptr);
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  SDL_SetRenderTarget(sdl, target);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  const auto paper = drawn.Pixel(2, 2);
  SDL_SetRenderDrawColor(sdl, paper.r, paper.g, paper.b, paper.a);
  SDL_RenderClear(sdl);
  SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect at{250, size.height - 170 - 60, 60, 60};
  SDL_RenderCopy(sdl, entry->texture, nullptr, &at);
  const Bitmap reference = Renderer().ReadPixels(size);
  SDL_SetRenderTarget(sdl, previous);
  SDL_DestroyTexture(target);
  int differing = 0;
  for (int y = at.y; y < at.y + at.h; ++y)
    for (int x = at.x; x < at.x + at.w; ++x) differing += drawn.Pixel(x, y) == reference.Pixel(x, y) ? 0 : 1;
  EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

// A picture drawn wider than the sprite cache keeps (a zoomed map's paper at 1280x720): it is stretched only
// where it meets the screen, and a pan by a few pixels must give what a full redraw gives, with every
// stripe where the picture puts it.
TEST(LargePicture, APictureWiderThanTheSpriteCacheKeepsPansToTheFullRedrawsPixelsAndPlaces) {
  HeadlessApp::Options options;
  options.screen = {1280, 720};
  HeadlessApp app(options);
  const auto assets = app.DataPath() / "assets";
  std::filesystem::create_directories(assets / "Sprites");
  // Eight stripes, 10 units each, alternating red and blue.
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40' viewBox='0 0 80 40'>";
  for (int i = 0; i < 8; ++i)
    svg += "<rect x='" + std::to_string(10 * i) + "' width='10' height='40' fill='" +
           (i % 2 ? "#0000ff" : "#ff0000") + "'/>";
  std::ofstream(assets / "Sprites/Stripes.svg") << svg << "</svg>";
  app.Context().Resources().SetAssetsRoot(assets.string());
  Object& canvas = app.Scene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Object& paper = canvas.AddChild("Paper");
  paper.Rect().StretchToParent();
  paper.AddComponent<engine::Image>().SetColor(Color{1, 1, 1, 1});
  // 4800 x 2400 pixels (under four screens, over the cache's 4096): each stripe 600 pixels wide.
  Object& picture = canvas.AddChild("Picture");
  picture.Rect().SetAnchors({0, 0}, {0, 0});
  picture.Rect().SetPivot({0, 0});
  picture.Rect().SetSizeDelta({4800, 2400});
  picture.AddComponent<engine::Image>().SetSprite("Sprites/Stripes");
  const engine::render::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  for (float x : {-1800.f, -1793.f, -1786.f, -1700.f, -1000.f}) {
    SCOPED_TRACE(x);
    picture.Rect().SetAnchoredPosition({x, -840});
    app.Frame();
    const Bitmap kept = app.App().Renderer().ReadFrame();
    EXPECT_EQ(Differences(kept, app.Render()), "");
    // The stripe boundaries on screen: x + 600 k; each side of one is its stripe's colour.
    for (int k = 1; k < 8; ++k) {
      const int boundary = static_cast<int>(x) + 600 * k;
      if (boundary < 4 || boundary > 1276) continue;
      EXPECT_EQ(kept.Pixel(boundary - 3, 360), k % 2 ? red : blue) << "left of boundary " << k;
      EXPECT_EQ(kept.Pixel(boundary + 2, 360), k % 2 ? blue : red) << "right of boundary " << k;
    }
  }
}

}  // namespace
