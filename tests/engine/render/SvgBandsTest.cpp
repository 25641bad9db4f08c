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

// Leaving out of each band what cannot reach its rows changes none of its pixels: every map, banded with
// and without it, gives the very same picture.
TEST(SvgBands, LeavingOutWhatABandCannotReachChangesNoPixel) {
  for (const auto& e : fs::directory_iterator(kMaps)) {
    if (e.path().extension() != ".svg") continue;
    for (const auto& [width, height] : {std::pair{1584, 792}, std::pair{1000, 500}}) {
      SCOPED_TRACE(e.path().filename().string() + " at " + std::to_string(width) + "x" +
                   std::to_string(height));
      const std::string svg = ReadFile(e.path());
      auto cut = SvgBands::Plan(svg, width, height, 8);
      auto whole = SvgBands::Plan(svg, width, height, 8, false);
      ASSERT_TRUE(cut && whole);
      ASSERT_EQ(cut->Count(), whole->Count());
      std::size_t cutBytes = 0, wholeBytes = 0;
      for (int i = 0; i < cut->Count(); ++i) {
        EXPECT_TRUE(cut->Draw(i));
        EXPECT_TRUE(whole->Draw(i));
        cutBytes += cut->BandSvg(i).size();
        wholeBytes += whole->BandSvg(i).size();
      }
      // The maps' paths are mostly in one row of the sheet or another: most of each drawing is left out.
      EXPECT_LT(cutBytes * 2, wholeBytes);
      SvgBands::Result a = cut->Take(), b = whole->Take();
      ASSERT_TRUE(a.surface && b.surface);
      EXPECT_TRUE(a.joined && b.joined);
      EXPECT_EQ(Compare(a.surface, b.surface).bytes, 0);
      SDL_FreeSurface(a.surface);
      SDL_FreeSurface(b.surface);
    }
  }
}

// What each band holds of a drawing (1000 units high, drawn 1000 pixels high in four bands of 250 rows):
// the paths and subpaths that reach its rows, with the reach of their strokes; whatever cannot be told
// (another element, a curve, a transform, a move relative to an earlier subpath, a gradient) in every
// band it may reach, whole.
TEST(SvgBands, EachBandHoldsWhatReachesItsRows) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 1000'>\n"
      "<!-- a comment, drawn nowhere -->\n"
      "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1' "
      "stop-color='blue'/></linearGradient></defs>\n"
      "<rect id='paper' width='1000' height='1000' fill='#fff'/>\n"
      "<path id='top' d='M0,10 L1000,10 1000,100 0,100 Z' fill='#111'/>\n"
      "<path id='two' d='M0,20 L10,20 10,30 Z M0,900 l10,0 0,10 z' fill='#222'/>\n"
      "<path id='stroked' d='M0,490 H1000' stroke='#333' stroke-width='20' stroke-linejoin='round'/>\n"
      "<path id='mitred' d='M0,740 h1000' stroke='#333' stroke-width='10'/>\n"
      "<path id='curve' d='M0,10 C10,20 30,40 50,60' fill='#444'/>\n"
      "<path id='moved' transform='translate(0,900)' d='M0,10 L10,10 10,20 Z' fill='#555'/>\n"
      "<path id='relative' d='M0,20 L10,20 10,30 Z m0,880 l10,0 0,10 z' fill='#666'/>\n"
      "<path id='painted' d='M0,20 L10,20 10,30 Z M0,900 L10,900 10,910 Z' fill='url(#g)'/>\n"
      "</svg>\n";
  auto bands = SvgBands::Plan(svg, 1000, 1000, 4);
  ASSERT_TRUE(bands);
  ASSERT_EQ(bands->Count(), 4);
  const auto holds = [&](int band, const std::string& text) {
    return bands->BandSvg(band).find(text) != std::string::npos;
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(holds(i, "a comment"));
    for (const char* everywhere : {"linearGradient", "id='paper'", "id='curve'", "id='moved'", "</svg>"})
      EXPECT_TRUE(holds(i, everywhere)) << everywhere;
    EXPECT_TRUE(holds(i, "stroke-width='20'") == (i == 1 || i == 2)) << "a stroke 20 wide at row 490";
  }
  EXPECT_TRUE(holds(0, "id='top'"));
  EXPECT_FALSE(holds(1, "id='top'"));
  // Each subpath in the band it reaches, and the path nowhere else.
  EXPECT_TRUE(holds(0, "id='two' d='M0,20 L10,20 10,30 Z' fill"));
  EXPECT_TRUE(holds(3, "id='two' d='M0,900 l10,0 0,10 z' fill"));
  EXPECT_FALSE(holds(1, "id='two'"));
  EXPECT_FALSE(holds(2, "id='two'"));
  // A mitred corner may reach four half widths (20 units) beyond the line: into the band above row 750.
  EXPECT_TRUE(holds(2, "id='mitred'"));
  EXPECT_TRUE(holds(3, "id='mitred'"));
  // Kept whole in every band their rows, from the first subpath to the last, reach.
  for (const char* whole : {"m0,880 l10,0 0,10 z' fill='#666'", "M0,900 L10,900 10,910 Z' fill='url(#g)'"})
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(holds(i, whole)) << whole << " in band " << i;
  // Drawn, the bands are the picture as the whole drawing would give it.
  auto uncut = SvgBands::Plan(svg, 1000, 1000, 4, false);
  ASSERT_TRUE(uncut);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(bands->Draw(i));
    EXPECT_TRUE(uncut->Draw(i));
  }
  SvgBands::Result a = bands->Take(), b = uncut->Take();
  ASSERT_TRUE(a.surface && b.surface);
  EXPECT_EQ(Compare(a.surface, b.surface).bytes, 0);
  SDL_FreeSurface(a.surface);
  SDL_FreeSurface(b.surface);
}

// The numbers of a path's data in every form SVG writes them: each path below lies on rows 900 to 910 of
// a drawing cut in four bands of 250 rows, so it is in the last band alone.
TEST(SvgBands, APathsRowsAreReadFromEveryFormOfNumber) {
  const std::vector<std::string> paths = {
      "M0,900 L10,900 10,910 Z",      "M0 9e2 L10 9e2 10 9.1e2 Z",
      "M0,900.0L10,900-10,910Z",      "M+0,+900 L+1e1,900 10,910Z",
      "M0,.9e3 L10,90e1 10,910.",     "M0,900 L10.5.900e3 10,910Z",
      "M0,900 h10 v10 H0 V900 z",     "m0,900 l10,0 0,10 z",
      "M0,900E0 L10,900 10,9100e-1Z", "M0,900 L10,900 10,910.000000000000000000001 Z",
  };
  for (const std::string& d : paths) {
    SCOPED_TRACE(d);
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 1000'>"
        "<rect width='1000' height='1000' fill='#fff'/><path id='p' d='" +
        d + "' fill='#000'/></svg>";
    auto bands = SvgBands::Plan(svg, 1000, 1000, 4);
    ASSERT_TRUE(bands);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bands->BandSvg(i).find("id='p'"), std::string::npos) << i;
    EXPECT_NE(bands->BandSvg(3).find("id='p'"), std::string::npos);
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
