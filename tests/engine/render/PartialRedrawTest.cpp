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

// Where two frames differ: the count and the first pixel, for a message that points at the fault.
std::string Differences(const Bitmap& a, const Bitmap& b) {
  if (a.Empty() || b.Empty()) return "an empty frame";
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "frames of different sizes";
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) {
        if (count++ == 0) fx = x, fy = y;
      }
  if (count == 0) return {};
  std::ostringstream out;
  const auto p = a.Pixel(fx, fy), q = b.Pixel(fx, fy);
  out << count << " pixels differ, the first at (" << fx << ", " << fy << "): kept frame " << int(p.r) << ","
      << int(p.g) << "," << int(p.b) << "," << int(p.a) << " against a full redraw " << int(q.r) << ","
      << int(q.g) << "," << int(q.b) << "," << int(q.a);
  return out.str();
}

// A small sheet-like scene (paper, sprites, texts, a masked panel, a faded group, a turned stamp) that the
// steps below change one way after another; after each frame, the frame kept by the frame loop, drawn
// only where things changed, must be the picture a full redraw of the same scene gives.
class PartialRedraw : public testing::Test {
 public:
  PartialRedraw() : app(Options()) {
    assets = app.DataPath() / "assets";
    std::filesystem::create_directories(assets / "Sprites");
    Write("Sprites/Red.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
          "<circle cx='5' cy='5' r='4' fill='#ff0000'/></svg>");
    Write("Sprites/Wide.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
          "<rect width='20' height='10' fill='#0000ff'/></svg>");
    app.Context().Resources().SetAssetsRoot(assets.string());
    canvas = &app.Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Object& paper = canvas->AddChild("Paper");
    paper.Rect().StretchToParent();
    paper.AddComponent<engine::Image>().SetColor(Color{0.95f, 0.93f, 0.85f, 1});

    for (int i = 0; i < 6; ++i) {
      Object& house = Place(*canvas, "House " + std::to_string(i), 20.f + 60.f * i, 200, 50, 50);
      house.AddComponent<engine::Image>().SetSprite(i % 2 ? "Sprites/Wide" : "Sprites/Red");
      Object& number = Place(house, "Number", 0, 0, 50, 50);
      auto& text = number.AddComponent<engine::Text>();
      text.SetText(std::to_string(i + 1));
      text.SetFontSize(20);
      text.SetColor(Color{0.1f, 0.1f, 0.3f, 1});
      text.SetAlignment(engine::TextAnchor::MiddleCenter);
    }
    Object& panel = Place(*canvas, "Panel", 30, 40, 200, 100);
    panel.AddComponent<engine::Image>().SetColor(Color{0.2f, 0.6f, 0.3f, 0.8f});
    panel.AddComponent<engine::RectMask>();
    Object& inside = Place(panel, "Inside", 150, 50, 80, 40);
    inside.AddComponent<engine::Image>().SetSprite("Sprites/Wide");
    Object& label = Place(panel, "Label", 10, 10, 120, 30);
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Estates");
    text.SetFontSize(18);
    text.SetWrap(false);

    Object& faded = Place(*canvas, "Faded", 260, 30, 120, 120);
    faded.AddComponent<engine::CanvasGroup>().SetAlpha(0.6f);
    Object& square = Place(faded, "Square", 10, 10, 60, 60);
    square.AddComponent<engine::Image>().SetColor(Color{0.9f, 0.2f, 0.1f, 1});
    Object& stamp = Place(faded, "Stamp", 50, 50, 40, 40);
    stamp.AddComponent<engine::Image>().SetSprite("Sprites/Red");
    stamp.Rect().SetRotation(30);
    app.Frame();
  }

  static HeadlessApp::Options Options() {
    HeadlessApp::Options o;
    o.screen = {400, 300};
    return o;
  }

  void Write(const std::string& relative, const std::string& content) {
    std::ofstream(assets / relative) << content;
  }

  Object& Place(Object& parent, const std::string& name, float x, float y, float w, float h) {
    Object& o = parent.AddChild(name);
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetPivot({0, 0});
    o.Rect().SetAnchoredPosition({x, y});
    o.Rect().SetSizeDelta({w, h});
    return o;
  }

  Object& At(const std::string& path) { return app.Find("Canvas/" + path); }
  engine::render::SceneRenderer& Renderer() { return app.App().Renderer(); }

  HeadlessApp app;
  std::filesystem::path assets;
  Object* canvas = nullptr;
};

struct Step {
  const char* name;
  std::function<void(PartialRedraw&)> change;
  bool small;  // touches little of the screen: must be drawn as a part, not as a whole frame
};

TEST_F(PartialRedraw, EveryFrameEqualsAFullRedrawOverAScriptedSequenceOfChanges) {
  const std::vector<Step> steps = {
      {"move a house",
       [](PartialRedraw& t) {
         t.At("House 2").Rect().SetAnchoredPosition({150, 180});
       },
       true},
      {"move it by a fraction of a pixel",
       [](PartialRedraw& t) {
         t.At("House 2").Rect().SetAnchoredPosition({150.4f, 180.7f});
       },
       true},
      {"hide a house", [](PartialRedraw& t) { t.At("House 3").SetActive(false); }, true},
      {"show it again", [](PartialRedraw& t) { t.At("House 3").SetActive(true); }, true},
      {"disable a number's text",
       [](PartialRedraw& t) { t.At("House 0/Number").GetComponent<engine::Text>()->SetEnabled(false); },
       true},
      {"change a number",
       [](PartialRedraw& t) { t.At("House 1/Number").GetComponent<engine::Text>()->SetText("12"); }, true},
      {"a text longer than its box",
       [](PartialRedraw& t) {
         t.At("Panel/Label").GetComponent<engine::Text>()->SetText("Estates and parks beyond the panel");
       },
       true},
      {"shorten it again",
       [](PartialRedraw& t) { t.At("Panel/Label").GetComponent<engine::Text>()->SetText("Pools"); }, true},
      {"fade a group",
       [](PartialRedraw& t) { t.At("Faded").GetComponent<engine::CanvasGroup>()->SetAlpha(0.3f); }, true},
      {"hide a group entirely",
       [](PartialRedraw& t) { t.At("Faded").GetComponent<engine::CanvasGroup>()->SetAlpha(0); }, true},
      {"bring it back",
       [](PartialRedraw& t) { t.At("Faded").GetComponent<engine::CanvasGroup>()->SetAlpha(1); }, true},
      {"opacity of one image",
       [](PartialRedraw& t) { t.At("House 4").GetComponent<engine::Image>()->SetAlpha(0.4f); }, true},
      {"turn the stamp", [](PartialRedraw& t) { t.At("Faded/Stamp").Rect().SetRotation(75); }, true},
      {"change a sprite",
       [](PartialRedraw& t) { t.At("House 5").GetComponent<engine::Image>()->SetSprite("Sprites/Red"); },
       true},
      {"fill part of an image",
       [](PartialRedraw& t) {
         auto* image = t.At("House 5").GetComponent<engine::Image>();
         image->SetType(engine::Image::Type::Filled);
         image->SetFillAmount(0.37f);
       },
       true},
      {"move a sprite inside the mask and past its edge",
       [](PartialRedraw& t) {
         t.At("Panel/Inside").Rect().SetAnchoredPosition({170, 70});
       },
       true},
      {"reparent a house into the masked panel",
       [](PartialRedraw& t) {
         Object& house = t.At("House 1");
         house.SetParent(&t.At("Panel"));
         house.Rect().SetAnchoredPosition({100, 20});
       },
       true},
      {"put it on top of its new siblings",
       [](PartialRedraw& t) { t.At("Panel/House 1").SetAsFirstSibling(); }, true},
      {"reparent it out again, onto the faded group",
       [](PartialRedraw& t) { t.At("Panel/House 1").SetParent(&t.At("Faded")); }, true},
      {"switch the mask off",
       [](PartialRedraw& t) { t.At("Panel").GetComponent<engine::RectMask>()->SetEnabled(false); }, true},
      {"destroy a house", [](PartialRedraw& t) { t.app.Scene().Destroy(t.At("House 0")); }, true},
      {"destroy a text component",
       [](PartialRedraw& t) { t.app.Scene().Destroy(*t.At("House 4/Number").GetComponent<engine::Text>()); },
       true},
      {"add a new sticker",
       [](PartialRedraw& t) {
         Object& sticker = t.Place(*t.canvas, "Sticker", 300, 220, 30, 30);
         sticker.AddComponent<engine::Image>().SetSprite("Sprites/Wide");
       },
       true},
      {"several scattered changes at once",
       [](PartialRedraw& t) {
         t.At("Sticker").Rect().SetAnchoredPosition({5, 5});
         t.At("House 2").Rect().SetLocalScale(1.3f);
         t.At("Faded/Square").GetComponent<engine::Image>()->SetColor(Color{0.1f, 0.2f, 0.9f, 0.5f});
         t.At("Panel/Label").GetComponent<engine::Text>()->SetColor(Color{1, 1, 1, 1});
       },
       true},
      {"scale the canvas",
       [](PartialRedraw& t) { t.canvas->GetComponent<engine::Canvas>()->SetScaleFactor(1.25f); }, false},
      {"resize the screen",
       [](PartialRedraw& t) {
         t.app.Platform().SetScreenSize({320, 360});
       },
       false},
      {"move after the resize",
       [](PartialRedraw& t) {
         t.At("Sticker").Rect().SetAnchoredPosition({40, 60});
       },
       true},
      {"change the paper",
       [](PartialRedraw& t) {
         t.At("Paper").GetComponent<engine::Image>()->SetColor(Color{1, 1, 1, 1});
       },
       false},
  };
  const Bitmap first = Renderer().ReadFrame();
  ASSERT_EQ(Differences(first, app.Render()), "");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(*this);
    app.Frame();
    const auto& stats = Renderer().LastFrame();
    if (step.small) {
      EXPECT_FALSE(stats.full) << "drawn as a whole frame";
      EXPECT_GT(stats.pixels, 0) << "nothing drawn again";
    }
    const Bitmap kept = Renderer().ReadFrame();
    EXPECT_EQ(Differences(kept, app.Render()), "");
    // A second frame with nothing changed presents nothing and keeps the picture.
    const auto presented = app.App().Stats().framesPresented;
    app.Frame();
    EXPECT_EQ(app.App().Stats().framesPresented, presented);
  }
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
