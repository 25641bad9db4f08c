#pragma once

#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "core/layout/RandomUtil.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/TurnCardGroup.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace sheet_scene_test {

// Object paths of the assembled screen. Houses are named by their index in the street, from 0.
inline constexpr const char* kMap = "Canvas/SafeArea/MapArea/Map";
inline std::string HousePath(int street, int house) {
  return std::string(kMap) + "/Streets/Street " + std::to_string(street) + "/Houses/House " +
         std::to_string(house);
}
inline std::string FencePath(int street, int house) {
  return std::string(kMap) + "/Streets/Street " + std::to_string(street) + "/Fences/House " +
         std::to_string(house);
}

// A folder of the test's own, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() /
            ("brelvin-scene-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The app's whole scene in a headless app, built by the same call the app makes. With a seed, every deal
// follows from it as with `--seed`: it is set before the first frame, which deals the first hand.
struct SceneApp {
  explicit SceneApp(testing_support::HeadlessApp::Options options = {},
                    const std::filesystem::path& layoutDir = brelvin::DefaultLayoutDir(),
                    std::optional<std::uint32_t> seed = {})
      : app(options), scene(brelvin::BuildSheetScene(app.Scene(), app.Platform(), layoutDir)) {
    if (seed) {
      brelvin::RandomUtil::Seed(*seed);
      if (scene.Hand) scene.Hand->Seed(*seed);
    }
    app.Frames(2);
  }

  // The object's world rectangle in image coordinates (top-left origin).
  engine::Rect ImageRect(const std::string& path) {
    app.Frame();
    const engine::Rect r = app.Find(path).Rect().WorldRect();
    const float h = static_cast<float>(app.Platform().GetScreenSize().height);
    return {r.x, h - r.yMax(), r.width, r.height};
  }

  testing_support::HeadlessApp app;
  brelvin::SheetScene scene;
};

inline testing_support::HeadlessApp::Options Screen(int w, int h, std::string language = "en",
                                                    std::optional<std::filesystem::path> dataDir = {}) {
  testing_support::HeadlessApp::Options o;
  o.screen = {w, h};
  o.language = std::move(language);
  o.dataDir = std::move(dataDir);
  return o;
}

// Pixels in `r` within `tolerance` of `color` in every channel.
inline int CountNear(const engine::render::Bitmap& bitmap, engine::Rect r, engine::render::Rgba color,
                     int tolerance = 40) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(bitmap.Height(), static_cast<int>(r.yMax()));
       ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(bitmap.Width(), static_cast<int>(r.xMax()));
         ++x) {
      const auto p = bitmap.Pixel(x, y);
      if (std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
          std::abs(p.b - color.b) <= tolerance)
        ++n;
    }
  return n;
}

// The pen the player writes with (numbers, fences, pools).
inline constexpr engine::render::Rgba kPen{31, 79, 209, 255};

}  // namespace sheet_scene_test
