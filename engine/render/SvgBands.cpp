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

// A start tag's attributes, and where it ends; nothing when it cannot be read plainly.
struct Tag {
  std::size_t end = 0;  // just past the tag's '>'
  bool closed = false;  // "/>": an element without content
  std::vector<Attribute> attributes;
  const Attribute* Find(std::string_view name) const {
    for (const Attribute& a : attributes)
      if (a.name == name) return &a;
    return nullptr;
  }
};

// The attributes from `i` (just past the tag's name) to the tag's end.
std::optional<Tag> ReadAttributes(const std::string& text, std::size_t i) {
  Tag tag;
  for (;;) {
    while (i < text.size() && Space(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '>' || (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>')) {
      tag.closed = text[i] == '/';
      tag.end = i + (tag.closed ? 2 : 1);
      return tag;
    }
    const std::size_t nameBegin = i;
    while (i < text.size() && !Space(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') ++i;
    if (i == nameBegin) return std::nullopt;
    const std::string_view name(text.data() + nameBegin, i - nameBegin);
    while (i < text.size() && Space(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && Space(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    const char quote = text[i++];
    const std::size_t close = text.find(quote, i);
    if (close == std::string::npos) return std::nullopt;
    tag.attributes.push_back({name, i, close});
    i = close + 1;
  }
}

// The root element's tag.
std::optional<Tag> ReadRoot(const std::string& text) {
  std::size_t at = 0;
  for (;;) {
    at = text.find("<svg", at);
    if (at == std::string::npos || at + 4 >= text.size()) return std::nullopt;
    if (Space(text[at + 4]) || text[at + 4] == '>') break;
    at += 4;
  }
  std::optional<Tag> root = ReadAttributes(text, at + 4);
  // A drawing without content is not worth cutting.
  if (!root || root->closed) return std::nullopt;
  return root;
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

// A number of a path's data at `p` (before `last`), as SVG writes them: a sign, digits with or without a
// point, an exponent. Exact enough for telling which rows a point is on; false for anything else, and for
// magnitudes no drawing has.
bool ScanNumber(const char*& p, const char* last, double& out) {
  const char* q = p;
  bool negative = false;
  if (q < last && (*q == '+' || *q == '-')) negative = *q++ == '-';
  std::uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  const auto digit = [&](char c) {
    // Past eighteen significant digits the rest only shift the point.
    if (digits < 18) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (mantissa != 0) ++digits;
      return 0;
    }
    return 1;
  };
  bool any = false;
  for (; q < last && *q >= '0' && *q <= '9'; ++q, any = true) scale += digit(*q);
  if (q < last && *q == '.') {
    ++q;
    for (; q < last && *q >= '0' && *q <= '9'; ++q, any = true) scale -= 1 - digit(*q);
  }
  if (!any) return false;
  if (q < last && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    bool negativeExponent = false;
    if (e < last && (*e == '+' || *e == '-')) negativeExponent = *e++ == '-';
    int exponent = 0;
    bool exponentDigits = false;
    for (; e < last && *e >= '0' && *e <= '9'; ++e, exponentDigits = true)
      if (exponent < 1000) exponent = exponent * 10 + (*e - '0');
    // "e" without digits is not an exponent: the number ends before it (as strtod reads it).
    if (exponentDigits) {
      scale += negativeExponent ? -exponent : exponent;
      q = e;
    }
  }
  if (scale > 300 || scale < -300) return false;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double m = static_cast<double>(mantissa);
  const double value = scale >= 0     ? (scale <= 22 ? m * kPowers[scale] : m * std::pow(10.0, scale))
                       : scale >= -22 ? m / kPowers[-scale]
                                      : m * std::pow(10.0, scale);
  if (!std::isfinite(value) || value > 1e30) return false;
  out = negative ? -value : value;
  p = q;
  return true;
}

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// Rows, in the viewBox's units, from `top` to `bottom`.
struct Extent {
  double top = 0, bottom = 0;
  bool Reaches(double from, double to) const { return bottom >= from && top <= to; }
};

// A subpath of a path's data, in the text [begin, end).
struct Subpath {
  std::size_t begin = 0, end = 0;
  Extent rows;
};

// What can be told of a path of straight lines: the rows its points, and the reach of its stroke, lie
// within; and, when each subpath stands alone (it starts with an absolute move, and no paint is laid over
// the shape's whole box), the rows of each.
struct PathRows {
  Extent rows;
  std::size_t dBegin = 0, dEnd = 0;  // the path data's value, in the whole text
  std::vector<Subpath> subpaths;     // empty when they cannot be told apart
};

// A top-level piece of the root's content, in the text [begin, end). A path whose rows can be told is left
// out of a band it cannot reach, and of the subpaths that stand alone a band holds those that reach it;
// anything else goes into every band.
struct Piece {
  std::size_t begin = 0, end = 0;
  std::optional<PathRows> path;
};

// Past the end tag of the element whose start tag ends at `from`; nothing when it cannot be read plainly.
std::optional<std::size_t> SkipContent(const std::string& text, std::size_t from) {
  int depth = 1;
  std::size_t i = from;
  for (;;) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string::npos) return std::nullopt;
    if (text.compare(lt, 4, "<!--") == 0) {
      const std::size_t close = text.find("-->", lt + 4);
      if (close == std::string::npos) return std::nullopt;
      i = close + 3;
    } else if (text.compare(lt, 9, "<![CDATA[") == 0) {
      const std::size_t close = text.find("]]>", lt + 9);
      if (close == std::string::npos) return std::nullopt;
      i = close + 3;
    } else if (text.compare(lt, 2, "</") == 0) {
      const std::size_t close = text.find('>', lt + 2);
      if (close == std::string::npos) return std::nullopt;
      i = close + 1;
      if (--depth == 0) return i;
    } else {
      std::size_t nameEnd = lt + 1;
      while (nameEnd < text.size() && NameChar(text[nameEnd])) ++nameEnd;
      if (nameEnd == lt + 1) return std::nullopt;
      const std::optional<Tag> tag = ReadAttributes(text, nameEnd);
      if (!tag) return std::nullopt;
      if (!tag->closed) ++depth;
      i = tag->end;
    }
  }
}

// The rows a path can reach, in the viewBox's units: only for a path of straight lines (moves, lines, and
// closes, absolute or relative) whose attributes are all known not to move it elsewhere; anything else
// (a curve, a transform, a style, a class) is drawn in every band.
std::optional<PathRows> ReadPathRows(const std::string& text, const Tag& tag) {
  const auto value = [&text](const Attribute& a) {
    return std::string_view(text).substr(a.valueBegin, a.valueEnd - a.valueBegin);
  };
  static constexpr std::string_view kKnown[] = {"d",
                                                "id",
                                                "fill",
                                                "fill-opacity",
                                                "fill-rule",
                                                "opacity",
                                                "stroke",
                                                "stroke-width",
                                                "stroke-opacity",
                                                "stroke-linecap",
                                                "stroke-linejoin",
                                                "stroke-miterlimit",
                                                "stroke-dasharray",
                                                "stroke-dashoffset"};
  for (const Attribute& a : tag.attributes)
    if (std::find(std::begin(kKnown), std::end(kKnown), a.name) == std::end(kKnown)) return std::nullopt;
  const Attribute* d = tag.Find("d");
  if (!d) return std::nullopt;
  // A stroke reaches half its width beyond the line, and a mitred corner up to the miter limit times that
  // (a square cap, half the diagonal).
  double reach = 0;
  const Attribute* stroke = tag.Find("stroke");
  if (stroke && value(*stroke) != "none") {
    double width = 1, limit = 4;
    if (const Attribute* w = tag.Find("stroke-width")) {
      const std::optional<double> n = Number(value(*w));
      if (!n || *n < 0) return std::nullopt;
      width = *n;
    }
    if (const Attribute* m = tag.Find("stroke-miterlimit")) {
      const std::optional<double> n = Number(value(*m));
      if (!n) return std::nullopt;
      limit = *n;
    }
    const Attribute* join = tag.Find("stroke-linejoin");
    const bool mitred = !join || value(*join) == "miter" || value(*join) == "miter-clip";
    reach = width / 2 * std::max(mitred ? limit : 1.0, std::sqrt(2.0));
  }
  // A gradient or pattern spans the shape's whole box, and a dash pattern runs on from one subpath to the
  // next in some rasterisers: such a path is kept or left out whole.
  const auto paintedWhole = [&](const char* name) {
    const Attribute* a = tag.Find(name);
    return a && value(*a).find("url(") != std::string_view::npos;
  };
  bool alone = !paintedWhole("fill") && !paintedWhole("stroke") && !tag.Find("stroke-dasharray");

  PathRows result;
  result.dBegin = d->valueBegin;
  result.dEnd = d->valueEnd;
  const char* const base = text.data() + d->valueBegin;
  const char* const last = text.data() + d->valueEnd;
  const char* p = base;
  double x = 0, y = 0, startX = 0, startY = 0;
  bool any = false;
  char command = 0;
  const auto number = [&p, last](double& out) {
    while (p < last && (Space(*p) || *p == ',')) ++p;
    return ScanNumber(p, last, out);
  };
  const auto extend = [](Extent& e, bool first, double at) {
    e.top = first ? at : std::min(e.top, at);
    e.bottom = first ? at : std::max(e.bottom, at);
  };
  // Where a subpath's text ends when the next starts at `at`: the separators between them left out.
  const auto end = [&](const char* at) {
    while (at > base && (Space(at[-1]) || at[-1] == ',')) --at;
    return d->valueBegin + static_cast<std::size_t>(at - base);
  };
  bool subpathEmpty = true;
  for (;;) {
    while (p < last && (Space(*p) || *p == ',')) ++p;
    if (p == last) break;
    if (std::strchr("MmLlHhVvZz", *p) && *p != '\0') {
      command = *p;
      if (command == 'M' || command == 'm') {
        // A new subpath; one that moves relative to where the last one ended does not stand alone.
        if (command == 'm' && !result.subpaths.empty()) alone = false;
        if (!result.subpaths.empty()) result.subpaths.back().end = end(p);
        result.subpaths.push_back({d->valueBegin + (p - base), 0, {}});
        subpathEmpty = true;
      } else if (result.subpaths.empty()) {
        return std::nullopt;  // drawing before any move
      }
      ++p;
      if (command == 'Z' || command == 'z') {
        x = startX;
        y = startY;
      }
      continue;
    }
    double a = 0, b = 0;
    switch (command) {
      case 'M':
      case 'L':
        if (!number(a) || !number(b)) return std::nullopt;
        x = a;
        y = b;
        break;
      case 'm':
      case 'l':
        if (!number(a) || !number(b)) return std::nullopt;
        x += a;
        y += b;
        break;
      case 'H':
      case 'h':
        if (!number(a)) return std::nullopt;
        x = command == 'H' ? a : x + a;
        break;
      case 'V':
      case 'v':
        if (!number(a)) return std::nullopt;
        y = command == 'V' ? a : y + a;
        break;
      default:
        return std::nullopt;  // a number after a close, or before any command; or a curve's
    }
    if (command == 'M' || command == 'm') {
      startX = x;
      startY = y;
      // Further pairs after a move are lines.
      command = command == 'M' ? 'L' : 'l';
    }
    extend(result.rows, !any, y);
    extend(result.subpaths.back().rows, subpathEmpty, y);
    any = true;
    subpathEmpty = false;
  }
  if (!any) return std::nullopt;
  result.subpaths.back().end = end(p);
  // The rasteriser holds its points in single precision: a point far from the origin may land a few
  // millionths of its distance away.
  const auto widen = [reach](Extent& e) {
    e.top -= reach + std::abs(e.top) * 1e-6;
    e.bottom += reach + std::abs(e.bottom) * 1e-6;
  };
  for (Subpath& s : result.subpaths) widen(s.rows);
  widen(result.rows);
  if (!alone || result.subpaths.size() < 2) result.subpaths.clear();
  return result;
}

// The root's content from `from` cut into top-level pieces, and where it ends (at the root's end tag);
// nothing when it cannot be read plainly, and every band then holds all of it. Comments are left out.
std::optional<std::vector<Piece>> ReadPieces(const std::string& text, std::size_t from,
                                             std::size_t& contentEnd) {
  std::vector<Piece> pieces;
  std::size_t i = from;
  for (;;) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string::npos) return std::nullopt;
    if (lt > i) pieces.push_back({i, lt, std::nullopt});
    if (text.compare(lt, 4, "<!--") == 0) {
      const std::size_t close = text.find("-->", lt + 4);
      if (close == std::string::npos) return std::nullopt;
      i = close + 3;
      continue;
    }
    if (text.compare(lt, 2, "</") == 0) {
      if (text.compare(lt, 5, "</svg") != 0) return std::nullopt;
      contentEnd = lt;
      return pieces;
    }
    std::size_t nameEnd = lt + 1;
    while (nameEnd < text.size() && NameChar(text[nameEnd])) ++nameEnd;
    if (nameEnd == lt + 1) return std::nullopt;  // "<?", "<!", a CDATA section
    const std::string_view name(text.data() + lt + 1, nameEnd - lt - 1);
    const std::optional<Tag> tag = ReadAttributes(text, nameEnd);
    if (!tag) return std::nullopt;
    Piece piece{lt, tag->end, std::nullopt};
    if (!tag->closed) {
      const std::optional<std::size_t> end = SkipContent(text, tag->end);
      if (!end) return std::nullopt;
      piece.end = *end;
    } else if (name == "path") {
      piece.path = ReadPathRows(text, *tag);
    }
    pieces.push_back(piece);
    i = piece.end;
  }
}

}  // namespace

std::unique_ptr<SvgBands> SvgBands::Plan(std::string svg, int width, int height, int count,
                                         bool leaveOutUnreached) {
  if (width <= 0 || height <= 0 || count < 2) return nullptr;
  const std::optional<Tag> root = ReadRoot(svg);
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
  // The rasteriser parses, flattens and sorts every shape of a band's drawing, whichever rows the band
  // has: the shapes a band cannot reach are left out of it. A pixel takes nothing from a shape that does not
  // cross its row (two rows of margin for the rounding of the band's offset).
  std::size_t contentEnd = 0;
  std::optional<std::vector<Piece>> pieces;
  if (leaveOutUnreached) pieces = ReadPieces(svg, root->end, contentEnd);
  const double margin = 2.0 / static_cast<double>(scale);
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
    if (pieces) {
      const double from = (*box)[1] + first / static_cast<double>(scale) - margin;
      const double to = (*box)[1] + (first + band.rows) / static_cast<double>(scale) + margin;
      band.svg = std::move(tag);
      for (const Piece& piece : *pieces) {
        if (!piece.path) {
          band.svg.append(svg, piece.begin, piece.end - piece.begin);
          continue;
        }
        const PathRows& path = *piece.path;
        if (!path.rows.Reaches(from, to)) continue;
        const auto reaching = [&](const Subpath& s) { return s.rows.Reaches(from, to); };
        if (std::all_of(path.subpaths.begin(), path.subpaths.end(), reaching)) {
          band.svg.append(svg, piece.begin, piece.end - piece.begin);
          continue;
        }
        if (std::none_of(path.subpaths.begin(), path.subpaths.end(), reaching)) continue;
        // Only the subpaths that reach the band: one that cannot leaves none of its pixels in it.
        band.svg.append(svg, piece.begin, path.dBegin - piece.begin);
        bool first = true;
        for (const Subpath& s : path.subpaths)
          if (reaching(s)) {
            if (!std::exchange(first, false)) band.svg.push_back(' ');
            band.svg.append(svg, s.begin, s.end - s.begin);
          }
        band.svg.append(svg, path.dEnd, piece.end - path.dEnd);
      }
      band.svg.append(svg, contentEnd, std::string::npos);
    } else {
      band.svg = tag + after;
    }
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
