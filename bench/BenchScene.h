#pragma once

#include "engine/App.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"

#include <memory>

namespace engine {
class Object;
class Image;
class Text;
}  // namespace engine

namespace bench {

// A headless app at the size of a large phone (1080×1920, software rendering) and its scene (the app's; each
// BenchApp is an app of its own, with its own clock, queues and resources).
struct BenchApp {
  explicit BenchApp(engine::ScreenSize screen = {1080, 1920});
  ~BenchApp();
  std::unique_ptr<engine::HeadlessPlatform> platform;
  std::unique_ptr<engine::App> app;
  engine::Scene* scene = nullptr;
};

// About 600 drawn elements in the shape of a dense sheet: 24 rows of 12 cells laid out by layout groups,
// each cell an image (the house sprite on every other one, a plain colour on the rest) with its number as a
// text on top, plus a title. Returns the root canvas.
struct SheetLikeScene {
  engine::Object* canvas = nullptr;
  engine::Object* grid = nullptr;
  engine::Image* firstCell = nullptr;
  engine::Text* firstText = nullptr;
  int images = 0;
  int texts = 0;
};
SheetLikeScene BuildSheetLikeScene(engine::Scene& scene);

}  // namespace bench
