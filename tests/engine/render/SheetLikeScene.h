/*
 * Builds a small canvas scene in a headless app, changes it one step at a time, and checks that
 * the frame the renderer keeps between frames equals a full redraw pixel for pixel. The scene's
 * constructor writes its own sprites, lays out the objects and draws one frame, so a kept frame
 * exists before the first comparison. The scripted steps then run on that one scene in order, each
 * starting from what the former ones left. Every comparison goes through a text that is empty when
 * the frames match and otherwise becomes the failure message.
 */
#pragma once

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

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace render_tests {

using engine::Color;
using engine::Object;
using engine::render::Bitmap;
using testing_support::HeadlessApp;

inline void WriteAsset(const std::filesystem::path& assets, const std::string& relative,
                       const std::string& content) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read at once. It creates no folders: the parent of `relative` must already exist, and a
  // failed open is not reported.
  std::ofstream(assets / relative) << content;
}

// A child anchored at the parent's bottom-left corner, at (x, y) with that size, in the parent's units
// (pixels under a canvas of scale 1, y up from the bottom).
inline Object& PlaceChild(Object& parent, const std::string& name, float x, float y, float w, float h) {
  Object& o = parent.AddChild(name);
  // With both anchors on the same point, the size delta below is the child's own size and does not
  // grow with the parent.
  o.Rect().SetAnchors({0, 0}, {0, 0});
  o.Rect().SetPivot({0, 0});
  o.Rect().SetAnchoredPosition({x, y});
  o.Rect().SetSizeDelta({w, h});
  return o;
}

// Where two frames differ: the count and the first pixel, for a message that points at the fault.
inline std::string Differences(const Bitmap& a, const Bitmap& b) {
  // Two empty frames count as a difference too, so a comparison with nothing drawn cannot pass.
  if (a.Empty() || b.Empty()) return "an empty frame";
  // Must come before the loops, which read `b` with coordinates bounded only by the size of `a`.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "frames of different sizes";
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) {
        // The old count is tested, so only the first mismatch sets the position: the lowest y, and
        // the lowest x within that row.
        if (count++ == 0) fx = x, fy = y;
      }
  if (count == 0) return {};
  std::ostringstream out;
  // `count` is above zero here, so `fx` and `fy` are real coordinates. The message calls `a` the
  // kept frame and `b` the full redraw, so callers must pass them in that order.
  const auto p = a.Pixel(fx, fy), q = b.Pixel(fx, fy);
  out << count << " pixels differ, the first at (" << fx << ", " << fy << "): kept frame " << int(p.r) << ","
      << int(p.g) << "," << int(p.b) << "," << int(p.a) << " against a full redraw " << int(q.r) << ","
      << int(q.g) << "," << int(q.b) << "," << int(q.a);
  return out.str();
}

// A small sheet-like scene (paper, sprites, texts, a masked panel, a faded group, a turned stamp) that the
// steps below change one way after another; after each frame, the frame kept by the frame loop, drawn
// only where things changed, must be the picture a full redraw of the same scene gives. With a cache folder,
// the app keeps its last frame there and starts from it; `beforeFirstFrame` changes the scene before the
// first frame is drawn.
class SheetLikeScene {
 public:
  explicit SheetLikeScene(std::optional<std::filesystem::path> cache = std::nullopt,
                          const std::function<void(SheetLikeScene&)>& beforeFirstFrame = {})
      : app(Options(std::move(cache))) {
    // `Write` builds its paths from this member, so it has to be set before the sprites are
    // written.
    assets = app.DataPath() / "assets";
    std::filesystem::create_directories(assets / "Sprites");
    Write("Sprites/Red.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
          "<circle cx='5' cy='5' r='4' fill='#ff0000'/></svg>");
    Write("Sprites/Wide.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
          "<rect width='20' height='10' fill='#0000ff'/></svg>");
    // Sprite names are relative to this folder and leave out the extension: "Sprites/Red" stands
    // for Sprites/Red.svg.
    app.Context().Resources().SetAssetsRoot(assets.string());
    canvas = &app.Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Object& paper = canvas->AddChild("Paper");
    paper.Rect().StretchToParent();
    paper.AddComponent<engine::Image>().SetColor(Color{0.95f, 0.93f, 0.85f, 1});

    // The houses start at x = 20, 80, up to 320, so the last ends at 370 on a screen 400 wide.
    // Even ones get Red and odd ones Wide, and the numbers run one ahead of the names: "House 0"
    // shows 1.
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
    // Spans x from 150 to 230 in a panel 200 wide, so 30 units lie beyond the mask's right edge
    // from the first frame on.
    Object& inside = Place(panel, "Inside", 150, 50, 80, 40);
    inside.AddComponent<engine::Image>().SetSprite("Sprites/Wide");
    Object& label = Place(panel, "Label", 10, 10, 120, 30);
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Estates");
    text.SetFontSize(18);
    // Without wrapping, a longer text runs on past the 120 wide box instead of breaking into
    // lines, which a later step relies on.
    text.SetWrap(false);

    Object& faded = Place(*canvas, "Faded", 260, 30, 120, 120);
    faded.AddComponent<engine::CanvasGroup>().SetAlpha(0.6f);
    Object& square = Place(faded, "Square", 10, 10, 60, 60);
    square.AddComponent<engine::Image>().SetColor(Color{0.9f, 0.2f, 0.1f, 1});
    // Before it is turned, its box overlaps Square's by 20 by 20 units (50 to 70 on both axes), so
    // the group's opacity is also tested where two children cover each other.
    Object& stamp = Place(faded, "Stamp", 50, 50, 40, 40);
    stamp.AddComponent<engine::Image>().SetSprite("Sprites/Red");
    stamp.Rect().SetRotation(30);
    // Called once every object exists, so the callback can use `At` and `canvas` freely.
    if (beforeFirstFrame) beforeFirstFrame(*this);
    app.Frame();
  }

  // Static because the constructor's initialiser list calls it before any member exists. The
  // layout coordinates assume this screen size.
  static HeadlessApp::Options Options(std::optional<std::filesystem::path> cache) {
    HeadlessApp::Options o;
    o.screen = {400, 300};
    o.cacheDir = std::move(cache);
    return o;
  }

  void Write(const std::string& relative, const std::string& content) {
    WriteAsset(assets, relative, content);
  }
  Object& Place(Object& parent, const std::string& name, float x, float y, float w, float h) {
    return PlaceChild(parent, name, x, y, w, h);
  }

  // Looks the object up by its present place in the tree, so a path changes with reparenting:
  // "House 1" becomes "Panel/House 1". The step that shows a hidden house again needs this to find
  // inactive objects as well.
  Object& At(const std::string& path) { return app.Find("Canvas/" + path); }
  engine::render::SceneRenderer& Renderer() { return app.App().Renderer(); }

  HeadlessApp app;
  std::filesystem::path assets;
  // Points at the object created in the app's scene; this class does not own it.
  Object* canvas = nullptr;
};

struct Step {
  const char* name;
  std::function<void(SheetLikeScene&)> change;
  bool small;  // touches little of the screen: must be drawn as a part, not as a whole frame
};

// Changes of every kind a frame may have to draw.
inline std::vector<Step> ScriptedChanges() {
  // The order matters. House 1 is reached under the canvas, then under Panel; House 0 has its text
  // disabled before it is destroyed; and later steps use the Sticker that an earlier one adds.
  return {
      {"move a house",
       [](SheetLikeScene& t) {
         // House 2 was built at (140, 200), so its old and new boxes overlap and both areas have
         // to be drawn again.
         t.At("House 2").Rect().SetAnchoredPosition({150, 180});
       },
       true},
      {"move it by a fraction of a pixel",
       [](SheetLikeScene& t) {
         t.At("House 2").Rect().SetAnchoredPosition({150.4f, 180.7f});
       },
       true},
      {"hide a house", [](SheetLikeScene& t) { t.At("House 3").SetActive(false); }, true},
      {"show it again", [](SheetLikeScene& t) { t.At("House 3").SetActive(true); }, true},
      {"disable a number's text",
       [](SheetLikeScene& t) { t.At("House 0/Number").GetComponent<engine::Text>()->SetEnabled(false); },
       true},
      {"change a number",
       [](SheetLikeScene& t) { t.At("House 1/Number").GetComponent<engine::Text>()->SetText("12"); }, true},
      {"a text longer than its box",
       [](SheetLikeScene& t) {
         t.At("Panel/Label").GetComponent<engine::Text>()->SetText("Estates and parks beyond the panel");
       },
       true},
      {"shorten it again",
       [](SheetLikeScene& t) { t.At("Panel/Label").GetComponent<engine::Text>()->SetText("Pools"); }, true},
      {"fade a group",
       [](SheetLikeScene& t) { t.At("Faded").GetComponent<engine::CanvasGroup>()->SetAlpha(0.3f); }, true},
      {"hide a group entirely",
       [](SheetLikeScene& t) { t.At("Faded").GetComponent<engine::CanvasGroup>()->SetAlpha(0); }, true},
      {"bring it back",
       [](SheetLikeScene& t) { t.At("Faded").GetComponent<engine::CanvasGroup>()->SetAlpha(1); }, true},
      {"opacity of one image",
       [](SheetLikeScene& t) { t.At("House 4").GetComponent<engine::Image>()->SetAlpha(0.4f); }, true},
      {"turn the stamp", [](SheetLikeScene& t) { t.At("Faded/Stamp").Rect().SetRotation(75); }, true},
      {"change a sprite",
       [](SheetLikeScene& t) { t.At("House 5").GetComponent<engine::Image>()->SetSprite("Sprites/Red"); },
       true},
      {"fill part of an image",
       [](SheetLikeScene& t) {
         auto* image = t.At("House 5").GetComponent<engine::Image>();
         image->SetType(engine::Image::Type::Filled);
         image->SetFillAmount(0.37f);
       },
       true},
      {"move a sprite inside the mask and past its edge",
       [](SheetLikeScene& t) {
         // The far corner is now at (250, 110) in a panel of 200 by 100, so the sprite crosses the
         // top edge of the mask as well as the right one.
         t.At("Panel/Inside").Rect().SetAnchoredPosition({170, 70});
       },
       true},
      {"reparent a house into the masked panel",
       [](SheetLikeScene& t) {
         Object& house = t.At("House 1");
         house.SetParent(&t.At("Panel"));
         // Set again after the move because the position is now counted from the panel's corner.
         // The house's box then overlaps Label's by 30 by 20 units, so the order of siblings can
         // matter.
         house.Rect().SetAnchoredPosition({100, 20});
       },
       true},
      {"put it on top of its new siblings",
       [](SheetLikeScene& t) { t.At("Panel/House 1").SetAsFirstSibling(); }, true},
      {"reparent it out again, onto the faded group",
       [](SheetLikeScene& t) { t.At("Panel/House 1").SetParent(&t.At("Faded")); }, true},
      {"switch the mask off",
       [](SheetLikeScene& t) { t.At("Panel").GetComponent<engine::RectMask>()->SetEnabled(false); }, true},
      {"destroy a house", [](SheetLikeScene& t) { t.app.Scene().Destroy(t.At("House 0")); }, true},
      {"destroy a text component",
       [](SheetLikeScene& t) { t.app.Scene().Destroy(*t.At("House 4/Number").GetComponent<engine::Text>()); },
       true},
      {"add a new sticker",
       [](SheetLikeScene& t) {
         // Its box covers x from 300 to 330, overlapping those of House 4 and House 5 by 10 units
         // each.
         Object& sticker = t.Place(*t.canvas, "Sticker", 300, 220, 30, 30);
         sticker.AddComponent<engine::Image>().SetSprite("Sprites/Wide");
       },
       true},
      {"several scattered changes at once",
       [](SheetLikeScene& t) {
         // The four changes lie in separate parts of the screen, yet the step is still marked
         // small, so they must not add up to a whole frame.
         t.At("Sticker").Rect().SetAnchoredPosition({5, 5});
         t.At("House 2").Rect().SetLocalScale(1.3f);
         t.At("Faded/Square").GetComponent<engine::Image>()->SetColor(Color{0.1f, 0.2f, 0.9f, 0.5f});
         t.At("Panel/Label").GetComponent<engine::Text>()->SetColor(Color{1, 1, 1, 1});
       },
       true},
      {"scale the canvas",
       [](SheetLikeScene& t) { t.canvas->GetComponent<engine::Canvas>()->SetScaleFactor(1.25f); }, false},
      {"resize the screen",
       [](SheetLikeScene& t) {
         // Narrower and taller than before, so neither dimension of the kept frame still fits.
         t.app.Platform().SetScreenSize({320, 360});
       },
       false},
      {"move after the resize",
       [](SheetLikeScene& t) {
         // The canvas scale is still 1.25, so this is pixel (50, 75) and the sticker is 37.5
         // pixels wide. It also checks that drawing in part resumes after a whole frame.
         t.At("Sticker").Rect().SetAnchoredPosition({40, 60});
       },
       true},
      {"change the paper",
       [](SheetLikeScene& t) {
         // The paper is stretched over the canvas, so this touches the whole screen and lies
         // beneath everything else.
         t.At("Paper").GetComponent<engine::Image>()->SetColor(Color{1, 1, 1, 1});
       },
       false},
  };
}

// After each step's frame the kept frame is a full redraw's picture, drawn in part where the step is small.
inline void ExpectEachFrameMatchesAFullRedraw(SheetLikeScene& scene, const std::vector<Step>& steps) {
  HeadlessApp& app = scene.app;
  const Bitmap first = scene.Renderer().ReadFrame();
  // A mismatch here returns from the function before any step runs, since later results would
  // start from a wrong picture.
  ASSERT_EQ(Differences(first, app.Render()), "");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(scene);
    app.Frame();
    // This is a reference, so it is read before the full redraw and the second frame below, which
    // may draw again.
    const auto& stats = scene.Renderer().LastFrame();
    // Steps not marked small carry no demand either way: only their picture is checked.
    if (step.small) {
      EXPECT_FALSE(stats.full) << "drawn as a whole frame";
      EXPECT_GT(stats.pixels, 0) << "nothing drawn again";
    }
    const Bitmap kept = scene.Renderer().ReadFrame();
    // A failure is recorded and the loop goes on, so one run can report several steps, each under
    // its traced name.
    EXPECT_EQ(Differences(kept, app.Render()), "");
    // A second frame with nothing changed presents nothing and keeps the picture.
    const auto presented = app.App().Stats().framesPresented;
    // The count was copied after the full redraw, so only this frame can move it.
    app.Frame();
    EXPECT_EQ(app.App().Stats().framesPresented, presented);
  }
}

}  // namespace render_tests
