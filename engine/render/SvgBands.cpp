#include "engine/render/SvgBands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/core.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace engine::render {
namespace {

bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Attribute {
  std::string_view name;
  std::size_t valueBegin = 0, valueEnd = 0;  // in the whole text
};

// The root element's attributes, and where its tag ends; nothing when it cannot be read plainly.
struct Root {
  std::size_t end = 0;  // just past the tag's '>'
  std::vector<Attribute> attributes;
  const Attribute* Find(std::string_view name) const {
    for (const Attribute& a : attributes)
      if (a.name == name) return &a;
    return nullptr;
  }
};

std::optional<Root> ReadRoot(const std::string& text) {
  std::size_t at = 0;
  for (;;) {
    at = text.find("<svg", at);
    if (at == std::string::npos || at + 4 >= text.size()) return std::nullopt;
    if (Space(text[at + 4]) || text[at + 4] == '>') break;
    at += 4;
  }
  Root root;
  std::size_t i = at + 4;
  for (;;) {
    while (i < text.size() && Space(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '>') {
      root.end = i + 1;
      return root;
    }
    const std::size_t nameBegin = i;
    while (i < text.size() && !Space(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') ++i;
    if (i == nameBegin) return std::nullopt;  // "/>": a drawing without content is not worth cutting
    const std::string_view name(text.data() + nameBegin, i - nameBegin);
    while (i < text.size() && Space(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && Space(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    const char quote = text[i++];
    const std::size_t close = text.find(quote, i);
    if (close == std::string::npos) return std::nullopt;
    root.attributes.push_back({name, i, close});
    i = close + 1;
  }
}

// A plain number in `text`, optionally in px, and nothing else.
std::optional<double> Number(std::string_view text) {
  std::string s(text);
  while (!s.empty() && Space(s.back())) s.pop_back();
  if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  while (end && Space(*end)) ++end;
  if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::vector<double>> Numbers(std::string_view text) {
  std::vector<double> out;
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = ' ';
  const char* p = s.c_str();
  for (;;) {
    while (Space(*p)) ++p;
    if (!*p) return out;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v)) return std::nullopt;
    out.push_back(v);
    p = end;
  }
}

std::string Format(double v) {
  return fmt::format("{:.9g}", v);
}

}  // namespace

std::unique_ptr<SvgBands> SvgBands::Plan(std::string svg, int width, int height, int count) {
  if (width <= 0 || height <= 0 || count < 2) return nullptr;
  const std::optional<Root> root = ReadRoot(svg);
  if (!root) return nullptr;
  const Attribute* widthAttr = root->Find("width");
  const Attribute* heightAttr = root->Find("height");
  const Attribute* viewBoxAttr = root->Find("viewBox");
  // Anything that places the drawing otherwise than one unit of the viewBox to a unit of the picture.
  for (const char* other : {"preserveAspectRatio", "x", "y", "transform", "style"})
    if (root->Find(other)) return nullptr;
  if (!widthAttr || !heightAttr || !viewBoxAttr) return nullptr;
  const auto value = [&svg](const Attribute& a) {
    return std::string_view(svg).substr(a.valueBegin, a.valueEnd - a.valueBegin);
  };
  const std::optional<double> w = Number(value(*widthAttr));
  const std::optional<double> h = Number(value(*heightAttr));
  const auto box = Numbers(value(*viewBoxAttr));
  if (!w || !h || !box || box->size() != 4) return nullptr;
  // Whole numbers, which the rasteriser reads exactly as we do.
  if (*w <= 0 || *h <= 0 || *w != std::floor(*w) || *h != std::floor(*h) || *w > 1e6 || *h > 1e6)
    return nullptr;
  if ((*box)[2] != *w || (*box)[3] != *h) return nullptr;

  // SDL_image's own arithmetic: the scale that keeps the aspect inside the size asked, and the picture's
  // size from it. The bands are drawn at the width asked alone, which gives that very scale only when the
  // width is what limits it.
  const float iw = static_cast<float>(*w), ih = static_cast<float>(*h);
  const float scaleX = static_cast<float>(width) / iw;
  const float scaleY = static_cast<float>(height) / ih;
  if (scaleX > scaleY) return nullptr;
  const float scale = scaleX;
  const int pictureWidth = static_cast<int>(std::ceil(iw * scale));
  const int pictureHeight = static_cast<int>(std::ceil(ih * scale));
  if (pictureWidth <= 0 || pictureHeight <= 0 || long{pictureWidth} * pictureHeight < kMinPixels)
    return nullptr;
  const int bands = std::min(count, pictureHeight / kMinRows);
  if (bands < 2) return nullptr;

  std::unique_ptr<SvgBands> plan(new SvgBands());
  plan->_width = width;
  plan->_height = height;
  plan->_pictureWidth = pictureWidth;
  plan->_pictureHeight = pictureHeight;
  const int rowsPerBand = (pictureHeight + bands - 1) / bands;
  const std::string before = svg.substr(0, root->end), after = svg.substr(root->end);
  for (int first = 0; first < pictureHeight; first += rowsPerBand) {
    Band band;
    band.firstRow = first;
    band.rows = std::min(rowsPerBand, pictureHeight - first);
    // The rows [first, first + rows) of the whole picture are the units from y + first / scale on, over
    // rows / scale units: the root says so, the rest of the drawing is the same.
    const double unitsHigh = band.rows / static_cast<double>(scale);
    const std::string high = Format(unitsHigh);
    const std::string viewBox = Format((*box)[0]) + " " +
                                Format((*box)[1] + first / static_cast<double>(scale)) + " " +
                                Format((*box)[2]) + " " + high;
    // Both values rewritten in place, the later one first so that the earlier position still holds.
    std::string tag = before;
    const Attribute* later = heightAttr->valueBegin > viewBoxAttr->valueBegin ? heightAttr : viewBoxAttr;
    const Attribute* earlier = later == heightAttr ? viewBoxAttr : heightAttr;
    tag.replace(later->valueBegin, later->valueEnd - later->valueBegin, later == heightAttr ? high : viewBox);
    tag.replace(earlier->valueBegin, earlier->valueEnd - earlier->valueBegin,
                earlier == heightAttr ? high : viewBox);
    band.svg = tag + after;
    plan->_bands.push_back(std::move(band));
  }
  // Not cleared first, as SDL would clear a surface it allocates: every row is written by its band (or the
  // picture is dropped), and the bands' threads bring its pages in as they write them, rather than this one
  // all at once. SDL frees the pixels with the surface once it owns them.
  const std::size_t bytes =
      static_cast<std::size_t>(pictureWidth) * 4 * static_cast<std::size_t>(pictureHeight);
  if (void* pixels = SDL_malloc(bytes)) {
    plan->_picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels, pictureWidth, pictureHeight, 32,
                                                        pictureWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (plan->_picture)
      plan->_picture->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    else
      SDL_free(pixels);
  }
  if (!plan->_picture) return nullptr;
  plan->_svg = std::move(svg);
  return plan;
}

SvgBands::~SvgBands() {
  if (_picture) SDL_FreeSurface(_picture);
}

bool SvgBands::Draw(int index) {
  if (index < 0 || index >= Count() || !_picture) return false;
  Band& band = _bands[static_cast<std::size_t>(index)];
  SDL_RWops* rw = SDL_RWFromConstMem(band.svg.data(), static_cast<int>(band.svg.size()));
  // At the width alone: the scale is then that of the whole picture, to the bit.
  SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, _width, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!drawn) return false;
  const bool fits = drawn->w == _pictureWidth && drawn->h >= band.rows && !SDL_MUSTLOCK(drawn) &&
                    (drawn->format->format == SDL_PIXELFORMAT_ABGR8888 ||
                     drawn->format->format == SDL_PIXELFORMAT_ARGB8888);
  if (fits) {
    // Into the frame's pixel order on the way: red and blue swap places when SDL_image drew RGBA bytes.
    const bool swap = drawn->format->format == SDL_PIXELFORMAT_ABGR8888;
    std::uint32_t alpha = 0xff000000u;
    for (int y = 0; y < band.rows; ++y) {
      const auto* from =
          static_cast<const std::uint8_t*>(drawn->pixels) + static_cast<std::ptrdiff_t>(y) * drawn->pitch;
      auto* to = static_cast<std::uint8_t*>(_picture->pixels) +
                 static_cast<std::ptrdiff_t>(band.firstRow + y) * _picture->pitch;
      for (int x = 0; x < _pictureWidth; ++x) {
        std::uint32_t v;
        std::memcpy(&v, from + static_cast<std::ptrdiff_t>(x) * 4, sizeof v);
        if (swap) v = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
        alpha &= v;
        std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 4, &v, sizeof v);
      }
    }
    band.opaque = (alpha & 0xff000000u) == 0xff000000u;
  }
  SDL_FreeSurface(drawn);
  band.drawn = fits;
  return fits;
}

SvgBands::Result SvgBands::Take() {
  Result result;
  const bool all =
      _picture && std::all_of(_bands.begin(), _bands.end(), [](const Band& b) { return b.drawn; });
  if (all) {
    result.surface = std::exchange(_picture, nullptr);
    result.joined = true;
    result.opaque = std::all_of(_bands.begin(), _bands.end(), [](const Band& b) { return b.opaque; });
    return result;
  }
  // A band missing: the whole drawing at once, as if it had never been cut.
  SDL_RWops* rw = SDL_RWFromConstMem(_svg.data(), static_cast<int>(_svg.size()));
  result.surface = rw ? IMG_LoadSizedSVG_RW(rw, _width, _height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!result.surface) result.error = IMG_GetError();
  return result;
}

}  // namespace engine::render
