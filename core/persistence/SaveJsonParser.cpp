/*
 * Turns JSON text into a Json value by recursive descent, in one forward pass over the bytes. Run
 * handles the start and end of the text, and Value picks a reader by the first byte; Object and
 * Array call Value again for what they contain. The readers share one cursor, which each of them
 * moves past what it has read. A fault throws SaveFormatError from wherever the cursor stands, so
 * a partly built value never reaches the caller.
 */
#include "core/persistence/SaveJsonParser.h"

#include "core/persistence/SaveFormatError.h"

#include <nlohmann/json.hpp>

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {
namespace {

// Numbers are read with the C locale's decimal point, whatever the process's locale is.
locale_t CLocale() {
  // Made on the first call and kept for the life of the process; initialising a local static is
  // thread-safe, so parsers on several threads can share it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Rule for the readers: one is entered with _p on the first byte of its item (Value skips
// whitespace before it) and leaves _p just past the last. A parser serves one text, since nothing
// sets the cursor back to the start.
class Parser {
 public:
  // Keeps pointers into the text, not a copy, so the caller's buffer must outlive the parser. The
  // bytes are read as unsigned so that comparisons such as *_p == 0xEF and c < 0x20 work where
  // char is signed.
  Parser(std::string_view text, int maxDepth)
      : _p(reinterpret_cast<const unsigned char*>(text.data())),
        _begin(_p),
        _end(_p + text.size()),
        _maxDepth(maxDepth) {}

  Json Run() {
    // A byte order mark is skipped only whole, and only at the very start.
    if (_p != _end && *_p == 0xEF) {
      if (_end - _p < 3 || _p[1] != 0xBB || _p[2] != 0xBF) Fail("an invalid byte order mark");
      _p += 3;
    }
    Json value = Value(0);
    SkipWhitespace();
    // The library takes a NUL byte for the end of the text (as in a C string): what follows it is not read.
    if (_p != _end && *_p != '\0') Fail("more after the value");
    return value;
  }

 private:
  // The offset is counted from zero and includes a byte order mark. It is simply where _p stands,
  // so a reader that consumes a byte before judging it reports the position after that byte.
  [[noreturn]] void Fail(const char* what) const {
    throw SaveFormatError(std::string("the save is not valid JSON: ") + what + " at byte " +
                          std::to_string(_p - _begin));
  }

  // Kept apart from Fail because such a text may be perfectly valid JSON.
  [[noreturn]] void TooDeep() const {
    throw SaveFormatError("the save nests deeper than " + std::to_string(_maxDepth) + " levels");
  }

  void SkipWhitespace() {
    while (_p != _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r')) ++_p;
  }

  // Looks only at the word itself: in "truex" the word is accepted and the caller then fails on
  // the 'x'. The length is compared first so that the view never reaches past _end.
  void Literal(const char* word, std::size_t length) {
    if (static_cast<std::size_t>(_end - _p) < length ||
        std::string_view(reinterpret_cast<const char*>(_p), length) != std::string_view(word, length))
      Fail("an invalid literal");
    _p += length;
  }

  // `depth` is the number of containers already open around this value. With a limit of 2, [[1]]
  // is read, while [[[1]]] throws at its third bracket.
  Json Value(int depth) {
    SkipWhitespace();
    if (_p == _end) Fail("the end of the text where a value belongs");
    switch (*_p) {
      case '{':
        return Object(depth + 1);
      case '[':
        return Array(depth + 1);
      case '"':
        return Json(String());
      case 't':
        Literal("true", 4);
        return Json(true);
      case 'f':
        Literal("false", 5);
        return Json(false);
      case 'n':
        Literal("null", 4);
        return Json(nullptr);
      default:
        if (*_p == '-' || (*_p >= '0' && *_p <= '9')) return Number();
        Fail("an unexpected character");
    }
  }

  Json Object(int depth) {
    if (depth > _maxDepth) TooDeep();
    ++_p;  // '{'
    Json object = Json::object();
    SkipWhitespace();
    if (_p != _end && *_p == '}') {
      ++_p;
      return object;
    }
    // The members are gathered first and moved in once: growing the map as they come would copy every name
    // (its names are const) at each reallocation. One gathering list per depth, kept for the next object.
    // (A deque: growing it for a deeper object leaves the outer objects' lists where they are.)
    while (_gathered.size() < static_cast<std::size_t>(depth)) _gathered.emplace_back();
    // The reference stays in use while Value reads the members: an object nested in them has a
    // greater depth and so another list, and objects of equal depth are read one after the other.
    // Arrays count as levels too, so the loop above may add several lists at once.
    auto& gathered = _gathered[static_cast<std::size_t>(depth) - 1];
    gathered.clear();
    for (;;) {
      SkipWhitespace();
      // Also what rejects a trailing comma: in {"a":1,} the loop comes back here after the ',' and
      // finds '}' instead of a name.
      if (_p == _end || *_p != '"') Fail("a member without a name");
      std::string key = String();
      SkipWhitespace();
      if (_p == _end || *_p != ':') Fail("a member name without ':'");
      ++_p;
      Json value = Value(depth);
      // A repeated name keeps its first place and takes the last value, as the library's parser does.
      bool repeated = false;
      // For {"a":1,"b":2,"a":3} the list ends as a=3, b=2.
      for (auto& member : gathered)
        if (member.first == key) {
          member.second = std::move(value);
          repeated = true;
          break;
        }
      if (!repeated) gathered.emplace_back(std::move(key), std::move(value));
      SkipWhitespace();
      if (_p == _end) Fail("an object without its end");
      if (*_p == ',') {
        ++_p;
        continue;
      }
      if (*_p == '}') {
        ++_p;
        break;
      }
      Fail("an object member followed by neither ',' nor '}'");
    }
    // The names are unique by now, so the members are appended in the gathered order with no
    // further check for repeats.
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(gathered.size());
    for (auto& [key, value] : gathered) members.emplace_back(std::move(key), std::move(value));
    // Drops the moved-from pairs but keeps the list's capacity for the next object at this depth.
    gathered.clear();
    return object;
  }

  Json Array(int depth) {
    if (depth > _maxDepth) TooDeep();
    ++_p;  // '['
    Json array = Json::array();
    SkipWhitespace();
    if (_p != _end && *_p == ']') {
      ++_p;
      return array;
    }
    auto& items = array.get_ref<Json::array_t&>();
    for (;;) {
      // After a ',' a value must follow, so [1,] fails in Value, which has no case for ']'.
      items.push_back(Value(depth));
      SkipWhitespace();
      if (_p == _end) Fail("an array without its end");
      if (*_p == ',') {
        ++_p;
        continue;
      }
      if (*_p == ']') {
        ++_p;
        return array;
      }
      Fail("an array element followed by neither ',' nor ']'");
    }
  }

  // Consumes the byte only when it is in range, so after a mismatch the cursor still points at the
  // offending byte.
  bool NextIn(unsigned char low, unsigned char high) {
    if (_p == _end || *_p < low || *_p > high) return false;
    ++_p;
    return true;
  }

  // Builds the number digit by digit: "20AC" gives 2, 32, 522, then 8364 (0x20AC).
  int Hex4() {
    if (_end - _p < 4) Fail("'\\u' without four hex digits");
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned char c = *_p++;
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        Fail("'\\u' without four hex digits");
      value = value * 16 + digit;
    }
    return value;
  }

  // Splits the code point into groups of six bits behind a lead byte that tells the length: 0xE9
  // becomes C3 A9, and 0x20AC becomes E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned codepoint) {
    if (codepoint < 0x80) {
      out += static_cast<char>(codepoint);
    } else if (codepoint <= 0x7FF) {
      out += static_cast<char>(0xC0u | (codepoint >> 6u));
      out += static_cast<char>(0x80u | (codepoint & 0x3Fu));
    } else if (codepoint <= 0xFFFF) {
      out += static_cast<char>(0xE0u | (codepoint >> 12u));
      out += static_cast<char>(0x80u | ((codepoint >> 6u) & 0x3Fu));
      out += static_cast<char>(0x80u | (codepoint & 0x3Fu));
    } else {
      out += static_cast<char>(0xF0u | (codepoint >> 18u));
      out += static_cast<char>(0x80u | ((codepoint >> 12u) & 0x3Fu));
      out += static_cast<char>(0x80u | ((codepoint >> 6u) & 0x3Fu));
      out += static_cast<char>(0x80u | (codepoint & 0x3Fu));
    }
  }

  void Escape(std::string& out) {
    ++_p;  // '\\'
    if (_p == _end) Fail("a string without its end");
    const unsigned char c = *_p++;
    switch (c) {
      case '"':
        out += '"';
        return;
      case '\\':
        out += '\\';
        return;
      case '/':
        out += '/';
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u': {
        const int first = Hex4();
        unsigned codepoint = static_cast<unsigned>(first);
        if (first >= 0xD800 && first <= 0xDBFF) {
          if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') Fail("a lone high surrogate");
          _p += 2;
          const int second = Hex4();
          if (second < 0xDC00 || second > 0xDFFF) Fail("a high surrogate without its low one");
          // The constant takes off both surrogate bases and adds the 0x10000 offset in one step,
          // as 0x35FDC00 = (0xD800 << 10) + 0xDC00 - 0x10000. For D83D DE00: 0x360F400 + 0xDE00 -
          // 0x35FDC00 = 0x1F600.
          codepoint = (static_cast<unsigned>(first) << 10u) + static_cast<unsigned>(second) - 0x35FDC00u;
        } else if (first >= 0xDC00 && first <= 0xDFFF) {
          Fail("a low surrogate without its high one");
        }
        AppendUtf8(out, codepoint);
        return;
      }
      default:
        Fail("an invalid escape");
    }
  }

  // One UTF-8 sequence that starts at a byte of 0x80 or more, checked as the library checks it.
  void Utf8Sequence() {
    // The narrower second-byte ranges carry the special rules: E0 and F0 exclude overlong forms,
    // ED excludes surrogates, and F4 stops at U+10FFFF. C0, C1, F5 and above, and a continuation
    // byte with no lead end in the last branch.
    const unsigned char lead = *_p++;
    bool ok;
    if (lead >= 0xC2 && lead <= 0xDF)
      ok = NextIn(0x80, 0xBF);
    else if (lead == 0xE0)
      ok = NextIn(0xA0, 0xBF) && NextIn(0x80, 0xBF);
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
      ok = NextIn(0x80, 0xBF) && NextIn(0x80, 0xBF);
    else if (lead == 0xED)
      ok = NextIn(0x80, 0x9F) && NextIn(0x80, 0xBF);
    else if (lead == 0xF0)
      ok = NextIn(0x90, 0xBF) && NextIn(0x80, 0xBF) && NextIn(0x80, 0xBF);
    else if (lead >= 0xF1 && lead <= 0xF3)
      ok = NextIn(0x80, 0xBF) && NextIn(0x80, 0xBF) && NextIn(0x80, 0xBF);
    else if (lead == 0xF4)
      ok = NextIn(0x80, 0x8F) && NextIn(0x80, 0xBF) && NextIn(0x80, 0xBF);
    else
      ok = false;
    if (!ok) Fail("invalid UTF-8");
  }

  std::string String() {
    ++_p;  // '"'
    std::string out;
    const unsigned char* run = _p;  // the bytes since the last escape, copied in one go
    for (;;) {
      if (_p == _end) Fail("a string without its end");
      const unsigned char c = *_p;
      if (c == '"') {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(_p - run));
        ++_p;
        return out;
      }
      if (c == '\\') {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(_p - run));
        Escape(out);
        // The next run starts after the escape, whose decoded form is already in `out`; otherwise
        // its raw characters would be copied as well.
        run = _p;
      } else if (c < 0x20) {
        Fail("a control character in a string");
      } else if (c < 0x80) {
        ++_p;
      } else {
        Utf8Sequence();
      }
    }
  }

  bool Digit() const { return _p != _end && *_p >= '0' && *_p <= '9'; }

  Json Number() {
    const unsigned char* start = _p;
    const bool negative = *_p == '-';
    if (negative) ++_p;
    if (!Digit()) Fail("a '-' without digits");
    // A leading zero ends the integer part, so in 01 the '1' is left over and the caller rejects
    // it.
    if (*_p == '0')
      ++_p;
    else
      while (Digit()) ++_p;
    bool integer = true;
    if (_p != _end && *_p == '.') {
      integer = false;
      ++_p;
      if (!Digit()) Fail("a '.' without digits");
      while (Digit()) ++_p;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
      integer = false;
      ++_p;
      if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
      if (!Digit()) Fail("an exponent without digits");
      while (Digit()) ++_p;
    }
    // The C conversion functions need a terminating NUL, which the text view does not promise.
    const std::string token(reinterpret_cast<const char*>(start), static_cast<std::size_t>(_p - start));
    // Integers first; one that does not fit 64 bits is read as a double, as the library does.
    if (integer) {
      if (token.size() <= 18) {
        // At most 18 characters: fits without any overflow check.
        std::int64_t value = 0;
        // "-42" starts at index 1, builds 4, then 42, and is negated below. Eighteen digits stay
        // under 10^18, well within a signed 64-bit integer.
        for (std::size_t i = negative ? 1 : 0; i < token.size(); ++i) value = value * 10 + (token[i] - '0');
        if (negative) return Json(static_cast<std::int64_t>(-value));
        return Json(static_cast<std::uint64_t>(value));
      }
      // These functions set errno on overflow but do not clear it on success, so an old value
      // would wrongly send a fitting integer on to the double. 18446744073709551616, one above the
      // unsigned maximum, does go there.
      errno = 0;
      if (negative) {
        const long long value = std::strtoll(token.c_str(), nullptr, 10);
        if (errno == 0) return Json(static_cast<std::int64_t>(value));
      } else {
        const unsigned long long value = std::strtoull(token.c_str(), nullptr, 10);
        if (errno == 0) return Json(static_cast<std::uint64_t>(value));
      }
    }
    const double value = strtod_l(token.c_str(), nullptr, CLocale());
    if (!std::isfinite(value)) {
      // Moves back so that the reported offset is where the number starts, not where it ends.
      _p = start;
      Fail("a number too large for a double");
    }
    return Json(value);
  }

  // _begin <= _p <= _end holds throughout; _end is one past the last byte and must not be read.
  const unsigned char* _p;
  const unsigned char* _begin;
  const unsigned char* _end;
  int _maxDepth;
  std::deque<std::vector<std::pair<std::string, Json>>> _gathered;
};

}  // namespace

// Each call has its own Parser, so calls share nothing but the locale. A maxDepth of 0 still
// accepts a lone string, number or literal, but no object or array.
Json SaveJsonParser::Parse(std::string_view text, int maxDepth) {
  return Parser(text, maxDepth).Run();
}

}  // namespace brelvin
