#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextFont.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class PropertyRegistry;

// A UTF-8 text drawn inside the object's rect.
//
// What the renderer may rely on:
// - GetText() is valid UTF-8 (invalid bytes are replaced by U+FFFD when set);
// - FontSize() is in canvas units: the pixel size is FontSize() times the root canvas scale factor (times the
//   object's lossy scale, for scaled texts);
// - Wrap true: break lines at spaces to fit the rect's width; false: one line per '\n', overflowing;
// - ContentVersion() changes whenever text, size, bold, font or wrap change, a key for the text cache;
// - the app's renderer installs a measurer (font metrics) in the app's context so that layout and fitters see
//   real sizes; without one a rough estimate is used (headless tests without fonts).
class Text : public Graphic, public ILayoutElement {
 public:
  // Adds this type's animatable properties to `registry`.
  static void RegisterProperties(PropertyRegistry& registry);
  // Size in canvas units of `text` drawn at `fontSize` with this text's app's measurer; wrapWidth <= 0 means
  // no wrapping.
  Vec2 Measure(std::string_view text, float fontSize, bool bold, float wrapWidth) const;

  const std::string& GetText() const { return _text; }
  void SetText(std::string_view text);
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  bool Bold() const { return _bold; }
  void SetBold(bool bold);
  // The typeface: the interface sans unless set to the hand that writes on the sheet.
  TextFont Font() const { return _font; }
  void SetFont(TextFont font);
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap);
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);
  HorizontalAlignment GetHorizontalAlignment() const { return _hAlign; }
  VerticalAlignment GetVerticalAlignment() const { return _vAlign; }
  void SetAlignment(HorizontalAlignment h, VerticalAlignment v);
  void SetAlignment(TextAnchor anchor) { SetAlignment(HorizontalOf(anchor), VerticalOf(anchor)); }
  std::uint64_t ContentVersion() const { return _contentVersion; }

  // The size the text would take (no wrapping), and its height when wrapped to the rect's width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ContentChanged();

  std::string _text;
  float _fontSize = 24;
  float _lineSpacing = 1;
  bool _bold = false;
  bool _wrap = true;
  TextFont _font = TextFont::Ui;
  HorizontalAlignment _hAlign = HorizontalAlignment::Left;
  VerticalAlignment _vAlign = VerticalAlignment::Top;
  std::uint64_t _contentVersion = 1;
};

}  // namespace engine
