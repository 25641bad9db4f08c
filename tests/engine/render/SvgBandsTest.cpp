#include "engine/render/SvgBands.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::render::SvgBands;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The drawing rasterised in one piece, in the frame's order (ARGB8888), as the sprite cache keeps it.
SDL_Surface* Whole(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!drawn) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  return argb;
}

struct Difference {
  long bytes = 0;      // that differ at all
  long beyondTwo = 0;  // by more than two levels
  int largest = 0;
  int largestRow = -1;
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
    const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
    for (int x = 0; x < a->w * 4; ++x) {
      const int v = std::abs(pa[x] - pb[x]);
      if (v == 0) continue;
      ++d.bytes;
      if (v > 2) ++d.beyondTwo;
      if (v > d.largest) {
        d.largest = v;
        d.largestRow = y;
      }
    }
  }
  return d;
}

const fs::path kMaps = fs::path(BRELVIN_SOURCE_DIR) / "assets" / "Sprites" / "Maps";

// Every map background, at the size the sheet draws it on a 1920x1080 screen and at a smaller one: the
// bands joined are the picture drawn at once, but for a level here and there on an edge (the offset of a
// band is rounded once more), never a row out of place nor a seam.
TEST(SvgBands, TheJoinedBandsAreThePictureDrawnInOnePiece) {
  std::vector<fs::path> maps;
  for (const auto& e : fs::directory_iterator(kMaps))
    if (e.path().extension() == ".svg") maps.push_back(e.path());
  ASSERT_EQ(maps.size(), 7u);
  for (const fs::path& map : maps)
    for (const auto& [width, height] : {std::pair{1584, 792}, std::pair{1056, 528}, std::pair{1000, 500}}) {
      SCOPED_TRACE(map.filename().string() + " at " + std::to_string(width) + "x" + std::to_string(height));
      const std::string svg = ReadFile(map);
      auto bands = SvgBands::Plan(svg, width, height, 4);
      ASSERT_TRUE(bands);
      ASSERT_EQ(bands->Count(), 4);
      // Whole rows, one band after the other, down to the last.
      int row = 0;
      for (int i = 0; i < bands->Count(); ++i) {
        EXPECT_EQ(bands->FirstRow(i), row);
        EXPECT_GE(bands->Rows(i), SvgBands::kMinRows);
        row += bands->Rows(i);
      }
      EXPECT_EQ(row, bands->Height());
      for (int i = bands->Count() - 1; i >= 0; --i) EXPECT_TRUE(bands->Draw(i));
      SvgBands::Result joined = bands->Take();
      ASSERT_TRUE(joined.surface);
      EXPECT_TRUE(joined.joined);
      EXPECT_TRUE(joined.opaque) << "a map covers its whole picture";
      SDL_Surface* whole = Whole(svg, width, height);
      ASSERT_TRUE(whole);
      ASSERT_EQ(joined.surface->w, whole->w);
      ASSERT_EQ(joined.surface->h, whole->h);
      const Difference d = Compare(joined.surface, whole);
      const long all = long{whole->w} * whole->h * 4;
      EXPECT_LE(d.beyondTwo * 2000, all) << d.beyondTwo << " bytes differ by more than two levels";
      EXPECT_LE(d.largest, 64) << "at row " << d.largestRow;
      SDL_FreeSurface(whole);
      SDL_FreeSurface(joined.surface);
    }
}

// A band that was not drawn, or that could not be, leaves no hole: the picture is drawn again at once.
TEST(SvgBands, ABandMissingGivesThePictureDrawnInOnePiece) {
  const std::string svg = ReadFile(kMaps / "Halloween.svg");
  for (int missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    auto bands = SvgBands::Plan(svg, 1584, 792, 4);
    ASSERT_TRUE(bands);
    for (int i = 0; i < bands->Count(); ++i)
      if (i != missing) {
        EXPECT_TRUE(bands->Draw(i));
      }
    SvgBands::Result result = bands->Take();
    ASSERT_TRUE(result.surface);
    EXPECT_FALSE(result.joined);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(result.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* whole = Whole(svg, 1584, 792);
    ASSERT_TRUE(argb && whole);
    EXPECT_EQ(Compare(argb, whole).bytes, 0);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(result.surface);
  }
}

std::string Root(const std::string& attributes) {
  return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes +
         "><rect width='1400' height='700' fill='#123456'/></svg>";
}

// Only a root that maps its viewBox one to one onto its size, drawn to the width asked, is cut: anything
// else would place the bands otherwise than the whole.
TEST(SvgBands, ARootThatCannotBeCutExactlyIsDrawnInOnePiece) {
  const std::string good = "width='1400' height='700' viewBox='0 0 1400 700'";
  ASSERT_TRUE(SvgBands::Plan(Root(good), 1584, 792, 4));
  ASSERT_TRUE(SvgBands::Plan(Root("width='1400px' height='700' viewBox='0,50,1400,700'"), 1584, 792, 4));
  struct Case {
    const char* name;
    std::string svg;
    int width, height;
  };
  const std::vector<Case> cases = {
      {"no viewBox", Root("width='1400' height='700'"), 1584, 792},
      {"no size", Root("viewBox='0 0 1400 700'"), 1584, 792},
      {"a viewBox scaled onto the size", Root("width='1400' height='700' viewBox='0 0 700 350'"), 1584, 792},
      {"a size in another unit", Root("width='14in' height='7in' viewBox='0 0 1400 700'"), 1584, 792},
      {"a size in percent", Root("width='100%' height='700' viewBox='0 0 1400 700'"), 1584, 792},
      {"a fractional size", Root("width='1400.5' height='700' viewBox='0 0 1400.5 700'"), 1584, 792},
      {"an aspect of its own", Root(good + " preserveAspectRatio='xMinYMin slice'"), 1584, 792},
      {"a style on the root", Root(good + " style='background:red'"), 1584, 792},
      {"drawn to the height asked", Root(good), 1584, 700},
      {"too small to pay", Root(good), 600, 300},
      {"too few rows for two bands", Root("width='4000' height='100' viewBox='0 0 4000 100'"), 4000, 100},
      {"no svg root", "<html><body/></html>", 1584, 792},
      {"a root left open", "<svg width='1400' height='700' viewBox='0 0 1400 700'", 1584, 792},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SvgBands::Plan(c.svg, c.width, c.height, 4));
  }
}

}  // namespace
