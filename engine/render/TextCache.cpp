/*
 * Turns strings into textures and keeps them between frames. Get looks a text up by string, style
 * and colour; on a miss Rasterise breaks it into lines, renders each through SDL_ttf and joins
 * them on one surface, which becomes the texture. Measure works out the size alone. Both reuse the
 * same member buffers for lines and the C string, so calls on one cache must not overlap.
 * EndFrame, meant to run once a frame, drops the longest unused entries beyond the budget and
 * advances the frame number that ages them.
 */
#include "engine/render/TextCache.h"

#include "engine/log/Log.h"
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::render {

// Key and KeyView both hash through here, so a lookup by view finds the stored key without copying
// the text. A TextStyle field that is not mixed in would still be told apart by Equal, only with
// more collisions.
std::size_t TextCache::Hash::operator()(const KeyView& k) const noexcept {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(k.style.pixelSize));
  mix(static_cast<std::size_t>(k.style.bold));
  mix(static_cast<std::size_t>(k.style.font));
  mix(static_cast<std::size_t>(k.style.wrapWidth));
  mix(static_cast<std::size_t>(k.style.align));
  mix(std::hash<float>{}(k.style.lineSpacing));
  mix(k.rgb);
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t budget)
    : _renderer(renderer), _fonts(fonts), _budget(budget) {
  _entries.reserve(budget * 2);
}

// A renderer frees its textures when it is destroyed, so the cache has to go first.
TextCache::~TextCache() {
  Clear();
}

void TextCache::Clear() {
  for (auto& [key, entry] : _entries)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  _entries.clear();
}

// SDL_ttf wants a terminated string and `text` may be a slice of a longer one, hence the copy. A
// text that cannot be measured counts as 0 wide.
int TextCache::Width(TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  _scratch.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) != 0) return 0;
  return w;
}

// With `wrapWidth` 100, words 40 wide and spaces 10, "aa bb cc" measures 40, 90, then 140: [0, 5)
// is pushed at 90, and "cc" becomes [6, 8) after the loop. The space at a break belongs to neither
// line.
void TextCache::BreakParagraph(TTF_Font* font, std::string_view text, std::size_t begin, std::size_t stop,
                               int wrapWidth, std::vector<Line>& out) {
  // Greedy: add words while the line fits; a word wider than the line gets a line of its own.
  std::size_t lineBegin = begin;
  std::size_t lineEnd = begin;
  int lineWidth = 0;
  std::size_t pos = begin;
  for (;;) {
    std::size_t wordEnd = text.find(' ', pos);
    // The search runs over the whole text, so a space in a later paragraph is cut back to this
    // one's end.
    if (wordEnd == std::string_view::npos || wordEnd > stop) wordEnd = stop;
    int w = Width(font, text.substr(lineBegin, wordEnd - lineBegin));
    // `lineEnd` equals `lineBegin` while the line has no word yet: without that test an over-wide
    // first word would push an empty line before itself.
    if (w > wrapWidth && lineEnd > lineBegin) {
      out.push_back({lineBegin, lineEnd, lineWidth});
      lineBegin = pos;
      w = Width(font, text.substr(lineBegin, wordEnd - lineBegin));
    }
    lineEnd = wordEnd;
    lineWidth = w;
    if (wordEnd >= stop) break;
    pos = wordEnd + 1;
  }
  out.push_back({lineBegin, lineEnd, lineWidth});
}

void TextCache::BreakLines(TTF_Font* font, std::string_view text, int wrapWidth, std::vector<Line>& out) {
  out.clear();
  std::size_t paragraph = 0;
  // `<=` lets an empty last paragraph through: "a\n" gives [0, 1) and [2, 2), and an empty text
  // gives one line of width 0.
  while (paragraph <= text.size()) {
    std::size_t stop = text.find('\n', paragraph);
    if (stop == std::string_view::npos) stop = text.size();
    // A paragraph that fits whole is one line (a line only widens as words are added, so breaking it word
    // by word would keep it whole too): one shaping instead of one per word.
    const int whole = Width(font, text.substr(paragraph, stop - paragraph));
    if (wrapWidth <= 0 || whole <= wrapWidth)
      out.push_back({paragraph, stop, whole});
    else
      BreakParagraph(font, text, paragraph, stop, wrapWidth, out);
    if (stop == text.size()) break;
    paragraph = stop + 1;
  }
}

SDL_Surface* TextCache::RenderLine(TTF_Font* font, std::string_view line, std::uint32_t rgb) {
  if (line.empty()) return nullptr;
  const SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                        255};
  _scratch.assign(line);
  return TTF_RenderUTF8_Blended(font, _scratch.c_str(), color);
}

Vec2 TextCache::Measure(std::string_view text, const TextStyle& style) {
  TTF_Font* font = _fonts.Get(style.pixelSize, style.bold, style.font);
  if (!font || text.empty()) return {0, 0};
  BreakLines(font, text, style.wrapWidth, _lines);
  int width = 0;
  for (const auto& l : _lines) width = std::max(width, l.width);
  const float skip = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  const float height =
      static_cast<float>(TTF_FontHeight(font)) + skip * static_cast<float>(_lines.size() - 1);
  return {static_cast<float>(width), height};
}

SDL_Surface* TextCache::Rasterise(std::string_view text, const TextStyle& style, std::uint32_t rgb) {
  TTF_Font* font = _fonts.Get(style.pixelSize, style.bold, style.font);
  if (!font) return nullptr;
  // Lines as Measure breaks them, but each paragraph is rendered whole first: most fit (or do not wrap),
  // and a rendered line is exactly as wide as its measure, so the surface gives the width without shaping
  // the text a second time just to measure it.
  _lines.clear();
  _surfaces.clear();
  // Frees the line surfaces on every way out; SDL_FreeSurface ignores the null ones of empty
  // lines.
  struct Free {
    std::vector<SDL_Surface*>& s;
    ~Free() {
      for (SDL_Surface* surface : s) SDL_FreeSurface(surface);
      s.clear();
    }
  } freeLines{_surfaces};
  std::size_t paragraph = 0;
  while (paragraph <= text.size()) {
    std::size_t stop = text.find('\n', paragraph);
    if (stop == std::string_view::npos) stop = text.size();
    SDL_Surface* whole = RenderLine(font, text.substr(paragraph, stop - paragraph), rgb);
    const int wholeWidth = whole ? whole->w : 0;
    if (style.wrapWidth <= 0 || wholeWidth <= style.wrapWidth) {
      _lines.push_back({paragraph, stop, wholeWidth});
      // Pushed even when null, so that an empty line still moves `y` down below.
      _surfaces.push_back(whole);
    } else {
      SDL_FreeSurface(whole);
      const std::size_t first = _lines.size();
      BreakParagraph(font, text, paragraph, stop, style.wrapWidth, _lines);
      for (std::size_t i = first; i < _lines.size(); ++i)
        _surfaces.push_back(
            RenderLine(font, text.substr(_lines[i].begin, _lines[i].end - _lines[i].begin), rgb));
    }
    if (stop == text.size()) break;
    paragraph = stop + 1;
  }
  int width = 0;
  for (const auto& l : _lines) width = std::max(width, l.width);
  if (width <= 0) return nullptr;
  // Rounded so that lines start on whole rows: 24 * 1.1 = 26.4 puts them at 0, 26 and 52.
  const int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing));
  const int height = TTF_FontHeight(font) + skip * static_cast<int>(_lines.size() - 1);
  if (height <= 0) return nullptr;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  SDL_FillRect(target, nullptr, 0);
  int y = 0;
  for (SDL_Surface* line : _surfaces) {
    if (line) {
      // Copies colour and alpha as they are. Blended onto the transparent target, a red of 255 at
      // half coverage would be stored as about 128 and darkened again when the texture is drawn.
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
      int x = 0;
      if (style.align == HorizontalAlignment::Center) x = (width - line->w) / 2;
      if (style.align == HorizontalAlignment::Right) x = width - line->w;
      SDL_Rect dst{x, y, line->w, line->h};
      SDL_BlitSurface(line, nullptr, target, &dst);
    }
    y += skip;
  }
  return target;
}

const TextCache::Entry* TextCache::Find(std::string_view text, const TextStyle& style, std::uint32_t rgb) {
  if (text.empty() || style.pixelSize <= 0) return nullptr;
  auto it = _entries.find(KeyView{text, style, rgb});
  if (it == _entries.end() || !it->second.texture) return nullptr;
  it->second.lastUsed = _frame;
  return &it->second;
}

// The pointer stays good while other texts are added, since the map does not move its elements,
// until EndFrame drops the entry or Clear runs.
const TextCache::Entry* TextCache::Get(std::string_view text, const TextStyle& style, std::uint32_t rgb) {
  if (text.empty() || style.pixelSize <= 0) return nullptr;
  if (auto it = _entries.find(KeyView{text, style, rgb}); it != _entries.end()) {
    it->second.lastUsed = _frame;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry entry;
  entry.lastUsed = _frame;
  if (SDL_Surface* surface = Rasterise(text, style, rgb)) {
    ++_renders;
    entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  // Texts that draw nothing are remembered too, so they are not laid out again every frame.
  auto [it, inserted] = _entries.emplace(Key{std::string(text), style, rgb}, entry);
  (void)inserted;
  return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndFrame() {
  if (_entries.size() > _budget) {
    _evict.clear();
    // Entries used in this frame are kept whatever the budget: with 1024 allowed, 1100 held and
    // 1060 in use, 40 go and the cache stays over budget.
    for (const auto& [key, entry] : _entries)
      if (entry.lastUsed != _frame) _evict.emplace_back(entry.lastUsed, &key);
    const std::size_t excess = std::min(_entries.size() - _budget, _evict.size());
    // A split is enough, without a full sort: the `excess` oldest end up in front, in no
    // particular order.
    std::nth_element(_evict.begin(), _evict.begin() + static_cast<std::ptrdiff_t>(excess), _evict.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < excess; ++i) {
      // Erasing other entries leaves these key pointers valid; `k` itself dies with its own erase.
      const Key& k = *_evict[i].second;
      auto it = _entries.find(KeyView{k.text, k.style, k.rgb});
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      _entries.erase(it);
    }
  }
  ++_frame;
}

}  // namespace engine::render
