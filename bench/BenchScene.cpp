/*
 * Sets up an app on a headless platform and fills a scene with a fixed, sheet-like layout to
 * measure. BenchApp owns the platform and the app and exposes the app's scene, which can be passed
 * to BuildSheetLikeScene. That builds a canvas with a background, a title and a grid of cells, and
 * returns pointers into the scene along with the number of images and texts made.
 */
#include "bench/BenchScene.h"

#include "core/layout/FitCanvasScaler.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>

namespace bench {

BenchApp::BenchApp(engine::ScreenSize screen) {
  // Turned off before the platform and app exist, so their start-up messages stay off the console
  // too.
  engine::Log::SetConsoleEnabled(false);
  engine::HeadlessOptions o;
  o.screen = screen;
  o.language = "en";
  platform = std::make_unique<engine::HeadlessPlatform>(o);
  app = std::make_unique<engine::App>(*platform);
  scene = &app->GetScene();
}

// The scene belongs to the app and the app refers to the platform, so they are let go in that
// order.
BenchApp::~BenchApp() {
  scene = nullptr;
  app.reset();
  platform.reset();
}

SheetLikeScene BuildSheetLikeScene(engine::Scene& scene) {
  SheetLikeScene s;
  engine::Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  // Scaled by width for a layout 800 units across.
  canvas.AddComponent<brelvin::FitCanvasScaler>();
  s.canvas = &canvas;

  engine::Object& paper = canvas.AddChild("Paper");
  paper.Rect().StretchToParent();
  paper.AddComponent<engine::Image>().SetColor({0.96f, 0.945f, 0.91f, 1});
  ++s.images;

  engine::Object& title = canvas.AddChild("Title");
  title.Rect().SetAnchors({0, 1}, {1, 1});
  title.Rect().SetPivot({0.5f, 1});
  title.Rect().SetSizeDelta({0, 80});
  auto& titleText = title.AddComponent<engine::Text>();
  titleText.SetText("Score sheet");
  titleText.SetFontSize(48);
  titleText.SetBold(true);
  titleText.SetColor({0.2f, 0.15f, 0.1f, 1});
  titleText.SetAlignment(engine::TextAnchor::MiddleCenter);
  ++s.texts;

  engine::Object& grid = canvas.AddChild("Grid");
  grid.Rect().SetAnchors({0, 0}, {1, 1});
  grid.Rect().SetOffsetMin({10, 10});
  // The 90 at the top is the title's height of 80 plus the same margin of 10 as the other sides.
  grid.Rect().SetOffsetMax({-10, -90});
  auto& column = grid.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(4);
  column.SetChildControlWidth(true);
  column.SetChildControlHeight(true);
  s.grid = &grid;

  int number = 0;
  // 24 rows of 12 make 288 cells, numbered 1 to 288. With the paper and the title, the scene ends
  // up with 289 images and 289 texts.
  for (int r = 0; r < 24; ++r) {
    engine::Object& row = grid.AddChild("Row " + std::to_string(r));
    auto& line = row.AddComponent<engine::HorizontalLayoutGroup>();
    line.SetSpacing(4);
    line.SetChildControlWidth(true);
    line.SetChildControlHeight(true);
    for (int c = 0; c < 12; ++c) {
      ++number;
      engine::Object& cell = row.AddChild("Cell " + std::to_string(c));
      auto& image = cell.AddComponent<engine::Image>();
      // A checkerboard: half the cells draw a sprite, the other half a flat colour that shifts
      // slightly with row and column.
      if ((r + c) % 2 == 0) {
        image.SetSprite("Sprites/House");
        image.SetPreserveAspect(true);
      } else {
        image.SetColor(
            {0.75f + 0.01f * static_cast<float>(c), 0.85f, 0.95f - 0.01f * static_cast<float>(r), 1});
      }
      ++s.images;
      engine::Object& label = cell.AddChild("Number");
      label.Rect().StretchToParent();
      auto& text = label.AddComponent<engine::Text>();
      text.SetText(std::to_string(number));
      text.SetFontSize(22);
      text.SetColor({0.1f, 0.1f, 0.3f, 1});
      text.SetAlignment(engine::TextAnchor::LowerRight);
      text.SetRaycastTarget(false);
      ++s.texts;
      // Set once, at row 0 and column 0, so firstCell is a sprite cell and firstText reads "1".
      if (!s.firstCell) {
        s.firstCell = &image;
        s.firstText = &text;
      }
    }
  }
  return s;
}

}  // namespace bench
