#include "engine/AppContext.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"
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
#include "tests/support/ImageChecks.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::render::Rgba;
using testing_support::CountDiffering;
using testing_support::HeadlessApp;

constexpr Rgba kWhite{255, 255, 255, 255};

// A headless app with a white background canvas (scale 1: one unit is one pixel), 400x300 pixels, and an
// assets folder of its own holding a plain red square drawing.
class SceneRendering : public testing::Test {
 protected:
  SceneRendering() : app(Options()) {
    assets = app.DataPath() / "assets";
    std::filesystem::create_directories(assets / "Sprites");
    Write("Sprites/Red.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
          "<rect width='10' height='10' fill='#ff0000'/></svg>");
    Write("Sprites/Wide.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
          "<rect width='20' height='10' fill='#0000ff'/></svg>");
    Write("Sprites/Broken.svg", "this is not a drawing");
    app.Context().Resources().SetAssetsRoot(assets.string());
    canvas = &app.Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Object& bg = canvas->AddChild("Background");
    bg.Rect().StretchToParent();
    bg.AddComponent<engine::Image>().SetColor(Color{1, 1, 1, 1});
    app.Frame();
  }

  static HeadlessApp::Options Options() {
    HeadlessApp::Options o;
    o.screen = {400, 300};
    return o;
  }

  void Write(const std::string& relative, const std::string& content) {
    render_tests::WriteAsset(assets, relative, content);
  }

  // Bottom-left anchored rect in pixels (world coordinates: y up from the bottom).
  Object& Place(Object& parent, const std::string& name, float x, float y, float w, float h) {
    return render_tests::PlaceChild(parent, name, x, y, w, h);
  }

  // Pixels in a world rect that are not white, counted in the rendered image.
  int Inked(const engine::render::Bitmap& b, float x, float y, float w, float h) {
    return CountDiffering(b, static_cast<int>(x), static_cast<int>(300 - y - h), static_cast<int>(w),
                          static_cast<int>(h), kWhite);
  }

  HeadlessApp app;
  std::filesystem::path assets;
  Object* canvas = nullptr;
};

TEST_F(SceneRendering, SpriteFillsItsRectAndNothingElse) {
  Place(*canvas, "Square", 100, 50, 120, 80).AddComponent<engine::Image>().SetSprite("Sprites/Red");
  app.Frame();
  const auto frame = app.Render();
  ASSERT_EQ(frame.Width(), 400);
  ASSERT_EQ(frame.Height(), 300);
  // Inside (away from the antialiased edge): red.
  EXPECT_EQ(frame.Pixel(160, 300 - 90), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Inked(frame, 102, 52, 116, 76), 116 * 76);
  // Around it: the white background untouched.
  EXPECT_EQ(Inked(frame, 0, 0, 400, 48), 0);
  EXPECT_EQ(Inked(frame, 0, 132, 400, 168), 0);
  EXPECT_EQ(Inked(frame, 0, 0, 98, 300), 0);
  EXPECT_EQ(Inked(frame, 222, 0, 178, 300), 0);
}

TEST_F(SceneRendering, SvgIsRasterisedAtTheSizeItIsDrawn) {
  Object& o = Place(*canvas, "Square", 10, 10, 50, 50);
  auto& image = o.AddComponent<engine::Image>();
  image.SetSprite("Sprites/Red");
  app.Frame();
  auto& sprites = app.App().Renderer().Sprites();
  const auto* drawn = sprites.Get(image.GetSprite(), 50, 50);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->width, 50);
  EXPECT_EQ(drawn->height, 50);

  // Twice as large on screen (a scaled parent): rasterised again, at twice the pixels, not stretched.
  const auto before = sprites.Rasterisations();
  o.Rect().SetLocalScale(2.f);
  app.Frame();
  EXPECT_EQ(sprites.Rasterisations(), before + 1);
  const auto* larger = sprites.Get(image.GetSprite(), 100, 100);
  ASSERT_NE(larger, nullptr);
  EXPECT_EQ(larger->width, 100);
  // Drawn again at a size already seen: from the cache.
  o.Rect().SetLocalScale(1.f);
  app.Frame();
  EXPECT_EQ(sprites.Rasterisations(), before + 1);
}

TEST_F(SceneRendering, PreserveAspectCentresTheSpriteInsideItsRect) {
  auto& image = Place(*canvas, "Wide", 100, 100, 200, 200).AddComponent<engine::Image>();
  image.SetSprite("Sprites/Wide");
  image.SetPreserveAspect(true);
  app.Frame();
  const auto frame = app.Render();
  // A 2:1 drawing in a square: 200x100, centred vertically (world y 150..250).
  EXPECT_EQ(Inked(frame, 102, 152, 196, 96), 196 * 96);
  EXPECT_EQ(Inked(frame, 100, 100, 200, 48), 0);
  EXPECT_EQ(Inked(frame, 100, 252, 200, 48), 0);
}

TEST_F(SceneRendering, ImageWithoutSpriteIsItsColourAndGroupsFadeIt) {
  Object& group = Place(*canvas, "Group", 0, 0, 400, 300);
  group.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
  Place(group, "Black", 20, 20, 40, 40).AddComponent<engine::Image>().SetColor(Color{0, 0, 0, 1});
  app.Frame();
  const auto frame = app.Render();
  const Rgba p = frame.Pixel(40, 300 - 40);
  // Black at half opacity over white.
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_NEAR(p.g, 128, 2);
  EXPECT_NEAR(p.b, 128, 2);
}

TEST_F(SceneRendering, RectMaskClipsTheSubtree) {
  Object& viewport = Place(*canvas, "Viewport", 100, 100, 100, 100);
  viewport.AddComponent<engine::RectMask>();
  Place(viewport, "Big", -100, -100, 300, 300).AddComponent<engine::Image>().SetColor(Color{0, 0, 0, 1});
  app.Frame();
  const auto frame = app.Render();
  EXPECT_EQ(Inked(frame, 100, 100, 100, 100), 100 * 100);
  EXPECT_EQ(Inked(frame, 0, 0, 400, 98), 0);
  EXPECT_EQ(Inked(frame, 0, 202, 400, 98), 0);
  EXPECT_EQ(Inked(frame, 0, 0, 98, 300), 0);
  EXPECT_EQ(Inked(frame, 202, 0, 198, 300), 0);
}

// A frame drawn while a layout catches up with a resize may blow a picture up a thousand times past the
// screen: what reaches the screen is drawn where it belongs, and the software renderer is never asked for
// a buffer of the picture's whole size (here half a terabyte). Letters taller than the screen are left out.
TEST_F(SceneRendering, APictureFarLargerThanTheScreenDrawsThePartOnItAndLettersTooBigToReadAreLeftOut) {
  Write("Sprites/Halves.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
        "<rect width='10' height='10' fill='#ff0000'/><rect x='10' width='10' height='10' "
        "fill='#0000ff'/></svg>");
  // 400000 x 300000 pixels, its middle on the screen's middle.
  Place(*canvas, "Huge", 200 - 200000, 150 - 150000, 400000, 300000)
      .AddComponent<engine::Image>()
      .SetSprite("Sprites/Halves");
  auto& text = Place(*canvas, "Shout", 0, 0, 400, 300).AddComponent<engine::Text>();
  text.SetText("AAAA");
  text.SetFontSize(100000);
  text.SetColor(Color{0, 1, 0, 1});
  // A title wrapped to a sliver at a size near the screen's: a letter a line, each hundreds of pixels high.
  auto& sliver = Place(*canvas, "Sliver", 0, 0, 2, 300).AddComponent<engine::Text>();
  sliver.SetText("Do you really want to start a new game and lose the one on this sheet?");
  sliver.SetWrap(true);
  sliver.SetFontSize(250);
  sliver.SetColor(Color{0, 1, 0, 1});
  app.Frame();
  const auto frame = app.Render();
  for (int y : {5, 150, 295}) {
    EXPECT_EQ(frame.Pixel(5, y), (Rgba{255, 0, 0, 255})) << y;
    EXPECT_EQ(frame.Pixel(150, y), (Rgba{255, 0, 0, 255})) << y;
    EXPECT_EQ(frame.Pixel(250, y), (Rgba{0, 0, 255, 255})) << y;
    EXPECT_EQ(frame.Pixel(395, y), (Rgba{0, 0, 255, 255})) << y;
  }
  // The halves meet within a texel (a hundred pixels at this size) of the middle.
  int redRun = 0;
  while (redRun < 400 && frame.Pixel(redRun, 150) == Rgba{255, 0, 0, 255}) ++redRun;
  EXPECT_NEAR(redRun, 200, 100);
}

TEST_F(SceneRendering, TextIsDrawnInsideItsRectInItsColour) {
  auto& text = Place(*canvas, "Label", 20, 100, 360, 60).AddComponent<engine::Text>();
  text.SetText("Hello, Été ½");
  text.SetFontSize(32);
  text.SetColor(Color{0, 0, 0.8f, 1});
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  app.Frame();
  const auto frame = app.Render();
  const int inked = Inked(frame, 20, 100, 360, 60);
  EXPECT_GT(inked, 300) << "the glyphs should cover a fair part of the line";
  EXPECT_LT(inked, 360 * 60 / 2);
  EXPECT_EQ(Inked(frame, 0, 0, 400, 95), 0);
  EXPECT_EQ(Inked(frame, 0, 165, 400, 135), 0);
  // The ink is blue: no channel but blue is strong where the glyphs are fully covered.
  bool sawBlue = false;
  for (int y = 300 - 160; y < 300 - 100; ++y)
    for (int x = 20; x < 380; ++x) {
      const Rgba p = frame.Pixel(x, y);
      if (p.r < 20 && p.g < 20 && p.b > 180) sawBlue = true;
    }
  EXPECT_TRUE(sawBlue);

  // A new string gives a new picture.
  text.SetText("Bye");
  app.Frame();
  EXPECT_LT(Inked(app.Render(), 20, 100, 360, 60), inked);
}

TEST_F(SceneRendering, WhatTheBackgroundNoLongerCoversIsCleared) {
  // The white background covers the whole screen; the frame before it is never seen. Once it covers less,
  // or lets the clear colour through, nothing of the earlier frames may remain.
  Object& bg = *app.Scene().Find("Canvas/Background");
  auto& image = *bg.GetComponent<engine::Image>();
  image.SetColor(Color{1, 0, 0, 1});
  app.Frame();
  EXPECT_EQ(app.Render().Pixel(10, 10), (Rgba{255, 0, 0, 255}));

  bg.Rect().SetAnchors({0, 0}, {0.5f, 1});
  app.Frame();
  auto frame = app.Render();
  EXPECT_EQ(frame.Pixel(10, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(frame.Pixel(390, 10), (Rgba{0, 0, 0, 255})) << "the clear colour, not the red of the last frame";

  bg.Rect().StretchToParent();
  image.SetColor(Color{1, 0, 0, 0.5f});
  app.Frame();
  frame = app.Render();
  EXPECT_NEAR(frame.Pixel(390, 10).r, 128, 2) << "half red over the clear colour";
}

TEST_F(SceneRendering, WrappedTextBreaksAtSpacesToFitTheWidth) {
  auto& text = Place(*canvas, "Para", 20, 20, 120, 260).AddComponent<engine::Text>();
  text.SetText("one two three four five six");
  text.SetFontSize(20);
  text.SetColor(Color{0, 0, 0, 1});
  text.SetWrap(true);
  app.Frame();
  const auto frame = app.Render();
  EXPECT_EQ(Inked(frame, 142, 0, 258, 300), 0) << "no line runs past the rect's width";
  // Several lines, from the top of the rect down.
  const auto size = app.App().Renderer().Texts().Measure(
      "one two three four five six",
      engine::render::TextStyle{20, false, 120, 1, engine::HorizontalAlignment::Left});
  EXPECT_LE(size.x, 120);
  EXPECT_GT(size.y, 3 * 20);
}

TEST_F(SceneRendering, ATextIsRenderedAtTheSizeItIsMeasured) {
  using engine::HorizontalAlignment;
  using engine::render::TextStyle;
  auto& texts = app.App().Renderer().Texts();
  const struct {
    const char* text;
    TextStyle style;
  } cases[] = {
      {"7", TextStyle{17, false, 0, 1, HorizontalAlignment::Center}},
      {"Housing estates", TextStyle{16, true, 0, 1, HorizontalAlignment::Left}},
      // Wrapped, fitting whole; breaking at spaces; a word wider than the line; paragraphs, one empty.
      {"Game started", TextStyle{20, false, 400, 1, HorizontalAlignment::Left}},
      {"one two three four five six", TextStyle{20, false, 120, 1, HorizontalAlignment::Right}},
      {"unbreakablewordthatistoowide x", TextStyle{20, false, 60, 1, HorizontalAlignment::Center}},
      {"first line\n\nthird, a longer one that wraps",
       TextStyle{14, false, 150, 1, HorizontalAlignment::Left}},
      {"a\nbb\nccc", TextStyle{24, true, 0, 1, HorizontalAlignment::Right}},
  };
  for (const auto& c : cases) {
    // Measured first, as the layout does, then drawn at another size in between, then drawn.
    const Vec2 measured = texts.Measure(c.text, c.style);
    TextStyle other = c.style;
    other.pixelSize += 9;
    ASSERT_NE(texts.Get(c.text, other), nullptr) << c.text;
    const auto* entry = texts.Get(c.text, c.style);
    ASSERT_NE(entry, nullptr) << c.text;
    EXPECT_EQ(entry->width, static_cast<int>(measured.x)) << c.text;
    EXPECT_EQ(entry->height, static_cast<int>(measured.y)) << c.text;
    if (c.style.wrapWidth > 0 && std::string_view(c.text).find("unbreakable") == std::string_view::npos) {
      EXPECT_LE(entry->width, c.style.wrapWidth) << c.text;
    }
  }
}

TEST_F(SceneRendering, MissingSpriteWarnsOnceAndDrawsNothing) {
  auto& image = Place(*canvas, "Ghost", 50, 50, 100, 100).AddComponent<engine::Image>();
  image.SetSprite("Sprites/NoSuchPicture");
  auto& broken = Place(*canvas, "Broken", 200, 50, 100, 100).AddComponent<engine::Image>();
  broken.SetSprite("Sprites/Broken");
  app.Frame();
  const auto frame = app.Render();
  app.Frame();
  EXPECT_EQ(Inked(frame, 0, 0, 400, 300), 0);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "Sprites/NoSuchPicture"));
  const auto warnings = app.Log().Texts(engine::LogLevel::Warning);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("Sprites/Broken") != std::string::npos; }),
            1);
  EXPECT_TRUE(app.Log().Texts(engine::LogLevel::Error).empty());
}

TEST_F(SceneRendering, OnlyTheSubtreeAskedForIsRenderedOffscreen) {
  Object& left = Place(*canvas, "Left", 0, 0, 200, 300);
  Place(left, "Mark", 50, 50, 50, 50).AddComponent<engine::Image>().SetColor(Color{0, 1, 0, 1});
  Place(*canvas, "Right", 250, 50, 50, 50).AddComponent<engine::Image>().SetColor(Color{1, 0, 0, 1});
  app.Frame();
  const int presented = app.Platform().PresentCount();
  const auto image = app.App().Renderer().RenderToBitmap(left, {400, 300});
  ASSERT_FALSE(image.Empty());
  EXPECT_EQ(image.Pixel(75, 300 - 75), (Rgba{0, 255, 0, 255}));
  // Neither the other branch nor the white background: only the clear colour around the subtree.
  const Rgba clear{0, 0, 0, 255};
  EXPECT_EQ(image.Pixel(275, 300 - 75), clear);
  EXPECT_EQ(image.Pixel(10, 10), clear);
  EXPECT_EQ(app.Platform().PresentCount(), presented) << "off-screen rendering presents nothing";
  // The on-screen frame is still whole.
  EXPECT_EQ(app.Render().Pixel(275, 300 - 75), (Rgba{255, 0, 0, 255}));
}

TEST_F(SceneRendering, JpegAndPngFilesDecodeToThePicture) {
  Place(*canvas, "Square", 100, 50, 200, 200).AddComponent<engine::Image>().SetSprite("Sprites/Red");
  app.Frame();
  const auto frame = app.Render();
  const auto jpeg = app.DataPath() / "snapshot.jpg";
  const auto png = app.DataPath() / "frame.png";
  ASSERT_TRUE(frame.SaveJpeg(jpeg, 75));
  ASSERT_TRUE(frame.SavePng(png));

  const auto fromJpeg = engine::render::Bitmap::Load(jpeg);
  ASSERT_TRUE(fromJpeg.has_value());
  EXPECT_EQ(fromJpeg->Width(), 400);
  EXPECT_EQ(fromJpeg->Height(), 300);
  const Rgba red = fromJpeg->Pixel(200, 300 - 150);
  EXPECT_GT(red.r, 230);
  EXPECT_LT(red.g, 30);
  const Rgba white = fromJpeg->Pixel(20, 20);
  EXPECT_GT(white.g, 230);

  const auto fromPng = engine::render::Bitmap::Load(png);
  ASSERT_TRUE(fromPng.has_value());
  for (int y = 0; y < 300; y += 37)
    for (int x = 0; x < 400; x += 41) ASSERT_EQ(fromPng->Pixel(x, y), frame.Pixel(x, y)) << x << "," << y;

  // The quality parameter reaches the encoder.
  EXPECT_LT(frame.EncodeJpeg(10).size(), frame.EncodeJpeg(95).size());
}

TEST_F(SceneRendering, WritingIntoAMissingFolderFailsCleanly) {
  const auto frame = app.Render();
  const auto target = app.DataPath() / "no" / "such" / "folder" / "x.jpg";
  EXPECT_FALSE(frame.SaveJpeg(target));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "x.jpg"));
}

TEST(FontLibrary, FindsTheAppFontAndNamesThePackageWhenAFamilyIsMissing) {
  engine::render::FontLibrary fonts;
  EXPECT_TRUE(std::filesystem::exists(fonts.RegularFile()));
  EXPECT_NE(fonts.BoldFile(), fonts.RegularFile()) << "Inter ships a bold face";
  EXPECT_NE(fonts.Get(24, false), nullptr);

  try {
    engine::render::FontLibrary missing(
        {"No Such Family Brelvin", "No Such Hand Brelvin", "No Such Fallback Brelvin"});
    FAIL() << "a missing family must stop start-up";
  } catch (const engine::render::FontMissingError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("fonts-dejavu-core"));
    EXPECT_THAT(e.what(), testing::HasSubstr("No Such Family Brelvin"));
  }
}

TEST(FontLibrary, OneOpenFontServesEverySizeWithTheMetricsOfAFontOpenedAtIt) {
  engine::render::FontLibrary fonts;
  struct Metrics {
    int height, ascent, skip, width;
    bool operator==(const Metrics&) const = default;
  };
  const auto measure = [](TTF_Font* font) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "Housing estates -28", &w, &h);
    return Metrics{TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontLineSkip(font), w};
  };
  for (const bool bold : {false, true})
    for (const int size : {12, 31, 17, 31, 12, 1}) {
      TTF_Font* shared = fonts.Get(size, bold);
      ASSERT_NE(shared, nullptr);
      const auto file = bold ? fonts.BoldFile() : fonts.RegularFile();
      TTF_Font* fresh = TTF_OpenFont(file.c_str(), size);
      ASSERT_NE(fresh, nullptr);
      TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
      EXPECT_EQ(measure(shared), measure(fresh)) << size << (bold ? " bold" : "");
      TTF_CloseFont(fresh);
    }
}

TEST(FontLibrary, TheInterfaceAndTheHandAreTwoFacesEachFallingBackOnDejaVuSans) {
  using engine::TextFont;
  using engine::render::FontLibrary;
  FontLibrary fonts;
  EXPECT_EQ(fonts.FamilyOf(TextFont::Ui), "Inter");
  EXPECT_EQ(fonts.FamilyOf(TextFont::Hand), "Comic Neue");
  EXPECT_THAT(fonts.RegularFile().filename().string(), testing::HasSubstr("Inter-Regular"));
  EXPECT_THAT(fonts.BoldFile(TextFont::Hand).filename().string(), testing::HasSubstr("ComicNeue-Bold"));
  TTF_Font* ui = fonts.Get(24, true, TextFont::Ui);
  TTF_Font* hand = fonts.Get(24, true, TextFont::Hand);
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_NE(ui, hand);
  EXPECT_EQ(fonts.Get(24, true, TextFont::Hand), hand) << "opened once per size, weight and face";
  EXPECT_STREQ(TTF_FontFaceFamilyName(hand), "Comic Neue");

  // A missing family is drawn in DejaVu Sans and the log names the package to install.
  const struct {
    FontLibrary::Families families;
    const char* uiFamily;
    const char* handFamily;
    const char* warned;
  } cases[] = {
      {{"No Such Family Brelvin", FontLibrary::kHandFamily},
       "DejaVu Sans",
       "Comic Neue",
       "No Such Family Brelvin"},
      {{FontLibrary::kFamily, "No Such Hand Brelvin"}, "Inter", "DejaVu Sans", "No Such Hand Brelvin"},
      {{"No Such Family Brelvin", "No Such Hand Brelvin"},
       "DejaVu Sans",
       "DejaVu Sans",
       "No Such Hand Brelvin"},
      // Without the fallback either, the hand writes in the interface's face.
      {{FontLibrary::kFamily, "No Such Hand Brelvin", "No Such Fallback Brelvin"},
       "Inter",
       "Inter",
       "No Such Hand Brelvin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.families.ui + " / " + c.families.hand + " / " + c.families.fallback);
    testing_support::LogCapture log;
    FontLibrary fallback(c.families);
    EXPECT_EQ(fallback.FamilyOf(TextFont::Ui), c.uiFamily);
    EXPECT_EQ(fallback.FamilyOf(TextFont::Hand), c.handFamily);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warned));
    for (TextFont face : {TextFont::Ui, TextFont::Hand}) {
      EXPECT_TRUE(std::filesystem::exists(fallback.RegularFile(face)));
      EXPECT_NE(fallback.Get(20, true, face), nullptr);
    }
  }
  testing_support::LogCapture log;
  FontLibrary missingInter({"Inter Not Here Brelvin"});
  (void)missingInter;
  FontLibrary installed;
  (void)installed;
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u) << "only the missing family is warned about";
}

}  // namespace
