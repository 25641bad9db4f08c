/*
 * Reduces bitmaps to figures or a yes or no that a test can assert on. Each function walks the
 * pixels row by row and keeps nothing between calls. Only SamePixels uses the bitmap's own pixel
 * equality; the other two look at red, green and blue alone.
 */
#include "tests/support/ImageChecks.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace testing_support {

ImageStats Measure(const engine::render::Bitmap& bitmap) {
  ImageStats s;
  const int w = bitmap.Width(), h = bitmap.Height();
  // An empty bitmap returns zeros here, before the division by the pixel count.
  if (w == 0 || h == 0) return s;
  double sum = 0, sumSq = 0;
  std::unordered_set<std::uint32_t> colors;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto p = bitmap.Pixel(x, y);
      const double luma = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      sum += luma;
      sumSq += luma * luma;
      if (colors.size() < 4096) colors.insert((std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b);
    }
  const double n = static_cast<double>(w) * h;
  s.meanLuma = sum / n;
  // Mean of the squares minus square of the mean: half the pixels at 0 and half at 100 give 5000 -
  // 2500 = 2500.
  s.lumaVariance = sumSq / n - s.meanLuma * s.meanLuma;
  s.distinctColors = static_cast<int>(colors.size());
  return s;
}

int CountDiffering(const engine::render::Bitmap& bitmap, int x0, int y0, int w, int h,
                   engine::render::Rgba bg, int tolerance) {
  int count = 0;
  // The rectangle is clipped to the bitmap: x0 = -5 with w = 10 visits columns 0 to 4.
  for (int y = std::max(0, y0); y < std::min(bitmap.Height(), y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(bitmap.Width(), x0 + w); ++x) {
      const auto p = bitmap.Pixel(x, y);
      if (std::abs(p.r - bg.r) > tolerance || std::abs(p.g - bg.g) > tolerance ||
          std::abs(p.b - bg.b) > tolerance)
        ++count;
    }
  return count;
}

bool SamePixels(const engine::render::Bitmap& a, const engine::render::Bitmap& b) {
  if (a.Empty() || b.Empty() || a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) return false;
  return true;
}

}  // namespace testing_support
