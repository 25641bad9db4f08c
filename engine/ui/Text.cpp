/*
 * Holds a UI text's content and style and reports its preferred size to layout. Setters that
 * affect size go through ContentChanged, which renews the cache version and asks for a layout
 * pass; alignment only repaints. Both preferred sizes come from Measure, which uses the app's
 * measurer when one is installed and otherwise a rough estimate.
 */
#include "engine/ui/Text.h"

#include "engine/AppContext.h"
#include "engine/anim/PropertyRegistry.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Without font metrics (headless tests): about half an em per character, 1.2 em per line, greedy word wrap.
Vec2 Estimate(std::string_view text, float fontSize, bool bold, float wrapWidth) {
  const float charWidth = fontSize * (bold ? 0.6f : 0.55f);
  const float lineHeight = fontSize * 1.2f;
  float widest = 0;
  int lines = 0;
  std::size_t start = 0;
  // The <= lets empty text, or the part after a final '\n', count as one empty line.
  while (start <= text.size()) {
    const auto end = std::min(text.find('\n', start), text.size());
    const float width = static_cast<float>(utf8::CodePointCount(text.substr(start, end - start))) * charWidth;
    int wrapped = 1;
    float lineWidth = width;
    if (wrapWidth > 0 && width > wrapWidth) {
      wrapped = static_cast<int>(std::ceil(width / wrapWidth));
      lineWidth = wrapWidth;
    }
    lines += wrapped;
    widest = std::max(widest, lineWidth);
    start = end + 1;
  }
  return {widest, static_cast<float>(lines) * lineHeight};
}
}  // namespace

Vec2 Text::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth) const {
  if (const auto& m = Context().GetTextMeasurer()) return m(text, fontSize, bold, wrapWidth, _font);
  return Estimate(text, fontSize, bold, wrapWidth);
}

// An inactive text skips the rebuild request, because OnEnable makes one when it comes back.
void Text::ContentChanged() {
  ++_contentVersion;
  MarkDirty();
  if (IsActiveAndEnabled()) LayoutPass::MarkForRebuild(Rect());
}

void Text::SetText(std::string_view text) {
  if (text == _text) return;
  if (utf8::IsValid(text)) {
    _text.assign(text);
  } else {
    std::string clean = utf8::Sanitize(text);
    // _text is kept valid, so invalid input can only match it once cleaned. Without this second
    // test, setting the same broken bytes repeatedly would renew the version each time.
    if (clean == _text) return;
    _text = std::move(clean);
  }
  ContentChanged();
}

void Text::SetFont(TextFont font) {
  if (_font == font) return;
  _font = font;
  ContentChanged();
}

void Text::SetFontSize(float size) {
  if (_fontSize == size) return;
  _fontSize = size;
  ContentChanged();
}

void Text::SetBold(bool bold) {
  if (_bold == bold) return;
  _bold = bold;
  ContentChanged();
}

void Text::SetWrap(bool wrap) {
  if (_wrap == wrap) return;
  _wrap = wrap;
  ContentChanged();
}

void Text::SetLineSpacing(float spacing) {
  if (_lineSpacing == spacing) return;
  _lineSpacing = spacing;
  ContentChanged();
}

// Alignment does not enter Measure, so neither the version nor the layout needs to change.
void Text::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
  if (_hAlign == h && _vAlign == v) return;
  _hAlign = h;
  _vAlign = v;
  MarkDirty();
}

float Text::PreferredWidth() const {
  return Measure(_text, _fontSize, _bold, 0).x;
}

// Depends on the rect's current width, so that must be settled first; a width of zero or less
// measures unwrapped.
float Text::PreferredHeight() const {
  const float wrapWidth = _wrap ? Rect().Width() : 0;
  return Measure(_text, _fontSize, _bold, wrapWidth > 0 ? wrapWidth : 0).y * _lineSpacing;
}

void Text::OnEnable() {
  Graphic::OnEnable();
  Rect().AddLayoutParticipant(false);
  LayoutPass::MarkForRebuild(Rect());
}

void Text::OnDisable() {
  Graphic::OnDisable();
  Rect().RemoveLayoutParticipant(false);
  LayoutPass::MarkForRebuild(Rect());
}

// Animating FontSize goes through the setter, so each new value also requests layout.
void Text::RegisterProperties(PropertyRegistry& registry) {
  registry.For<Text>("Text", "engine::Text").Color().Float("FontSize", &Text::FontSize, &Text::SetFontSize);
}

}  // namespace engine
