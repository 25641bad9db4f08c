// Draws an SVG at a given size into a PNG with the same rasteriser the app draws its sprites with, so the
// installed icon in pixels looks like the one the window shows. Used by the build only.
#include "engine/render/Bitmap.h"

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg-to-png IN.svg SIZE OUT.png\n");
    return 2;
  }
  const std::string_view sizeArg = argv[2];
  int size = 0;
  const auto [end, ec] = std::from_chars(sizeArg.data(), sizeArg.data() + sizeArg.size(), size);
  if (ec != std::errc{} || end != sizeArg.data() + sizeArg.size() || size <= 0 || size > 4096) {
    std::fprintf(stderr, "svg-to-png: bad size %s\n", argv[2]);
    return 2;
  }
  const auto image = engine::render::Bitmap::LoadSvg(argv[1], size, size);
  if (!image) {
    std::fprintf(stderr, "svg-to-png: cannot draw %s\n", argv[1]);
    return 1;
  }
  return image->SavePng(argv[3]) ? 0 : 1;
}
