#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextFont.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

class FontLibrary;

// How a text is laid out in pixels: font size, weight, face, the width it wraps at (0: no wrapping), line
// spacing and the alignment of its lines.
struct TextStyle {
  int pixelSize = 16;
  bool bold = false;
  int wrapWidth = 0;
  float lineSpacing = 1;
  HorizontalAlignment align = HorizontalAlignment::Left;
  TextFont font = TextFont::Ui;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Rendered texts on transparent, keyed by string, style and colour. The glyphs are rendered in their colour
// rather than tinted when drawn: tinting makes the software renderer take its slowest blitter, several times
// slower for the many small texts of a sheet. Opacity is still applied when drawing, so fades cost nothing
// here. Line breaking is done here, the same way for measuring and for drawing, so that layout and pixels
// agree.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t budget = 1024);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Nullptr for an empty text (or one made only of line breaks) and when rendering fails. `rgb` is
  // 0xRRGGBB.
  const Entry* Get(std::string_view text, const TextStyle& style, std::uint32_t rgb = 0xFFFFFF);
  // The entry when it is already rendered (nothing is rendered here); nullptr otherwise.
  const Entry* Find(std::string_view text, const TextStyle& style, std::uint32_t rgb = 0xFFFFFF);
  // Size in pixels the text takes in this style.
  Vec2 Measure(std::string_view text, const TextStyle& style);
  void EndFrame();
  void Clear();
  std::size_t Size() const { return _entries.size(); }
  std::uint64_t Renders() const { return _renders; }

  // Lines of `text` as byte ranges, wrapped at spaces to `wrapWidth` pixels (0: only at line breaks).
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    int width = 0;
  };
  void BreakLines(TTF_Font* font, std::string_view text, int wrapWidth, std::vector<Line>& out);

 private:
  // Appends the lines of text[begin, stop), a paragraph wider than `wrapWidth`.
  void BreakParagraph(TTF_Font* font, std::string_view text, std::size_t begin, std::size_t stop,
                      int wrapWidth, std::vector<Line>& out);
  // Nullptr for an empty line or when rendering fails.
  SDL_Surface* RenderLine(TTF_Font* font, std::string_view line, std::uint32_t rgb);

  struct Key {
    std::string text;
    TextStyle style;
    std::uint32_t rgb;
  };
  struct KeyView {
    std::string_view text;
    TextStyle style;
    std::uint32_t rgb;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const noexcept;
    std::size_t operator()(const Key& k) const noexcept { return (*this)(KeyView{k.text, k.style, k.rgb}); }
  };
  struct Equal {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.style, k.rgb}; }
    static KeyView View(const KeyView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const noexcept {
      const KeyView x = View(a), y = View(b);
      return x.rgb == y.rgb && x.text == y.text && x.style == y.style;
    }
  };

  int Width(TTF_Font* font, std::string_view text);
  SDL_Surface* Rasterise(std::string_view text, const TextStyle& style, std::uint32_t rgb);

  SDL_Renderer* _renderer;
  FontLibrary& _fonts;
  std::size_t _budget;
  std::uint64_t _frame = 1;
  std::uint64_t _renders = 0;
  std::unordered_map<Key, Entry, Hash, Equal> _entries;
  std::vector<Line> _lines;
  std::vector<SDL_Surface*> _surfaces;
  std::string _scratch;
  std::vector<std::pair<std::uint64_t, const Key*>> _evict;
};

}  // namespace engine::render
