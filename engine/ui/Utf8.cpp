/*
 * Decodes, repairs, counts and shortens UTF-8 byte strings. SequenceLength is the strict decoder
 * behind Sanitize and IsValid; the other functions only tell continuation bytes from the rest, so
 * they count on valid input.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// The lead byte gives the length and top bits, and each continuation byte adds six: E2 82 AC goes
// 0x2, 0x82, 0x20AC and returns 3.
std::size_t SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string is invalid, and the loop below must not read past
  // it.
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;  // overlong
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string Sanitize(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const std::size_t n = SequenceLength(s);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Skips one byte only, so a good character after a broken sequence survives: E2 82 41
      // becomes two U+FFFD and "A".
      s.remove_prefix(1);
    } else {
      out.append(s.substr(0, n));
      s.remove_prefix(n);
    }
  }
  return out;
}

bool IsValid(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = SequenceLength(s);
    if (n == 0) return false;
    s.remove_prefix(n);
  }
  return true;
}

std::size_t CodePointCount(std::string_view s) {
  std::size_t count = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

void PopBack(std::string& s) {
  while (!s.empty()) {
    const auto b = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((b & 0xC0) != 0x80) return;
  }
}

void Truncate(std::string& s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts at the first byte of the code point after the last one kept, never inside a sequence.
      if (seen == count) {
        s.resize(i);
        return;
      }
      ++seen;
    }
  }
}

}  // namespace engine::utf8
