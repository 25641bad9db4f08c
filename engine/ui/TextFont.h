#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Which of the app's two typefaces a text is drawn in: the interface's sans, or the hand the player writes
// with on the sheet.
enum class TextFont : std::uint8_t { Ui, Hand };

// "ui" and "hand", as layout data names them; nothing for any other name.
inline std::optional<TextFont> TextFontFromName(std::string_view name) {
  if (name == "ui") return TextFont::Ui;
  if (name == "hand") return TextFont::Hand;
  return std::nullopt;
}

}  // namespace engine
