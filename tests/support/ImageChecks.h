#pragma once

#include "engine/render/Bitmap.h"

#include <cstdint>

namespace testing_support {

struct ImageStats {
  double meanLuma = 0;
  double lumaVariance = 0;
  int distinctColors = 0;  // counted up to a cap, enough to tell a picture from a flat fill
};

// Statistics that tell a real picture from a blank or flat one.
ImageStats Measure(const engine::render::Bitmap& bitmap);
// Pixels in the rect (image coordinates, top-left origin) that differ from `background` by more than
// `tolerance` in any channel.
int CountDiffering(const engine::render::Bitmap& bitmap, int x, int y, int w, int h,
                   engine::render::Rgba background, int tolerance = 8);
// Both pictures hold something, of one size, every pixel alike.
bool SamePixels(const engine::render::Bitmap& a, const engine::render::Bitmap& b);

}  // namespace testing_support
