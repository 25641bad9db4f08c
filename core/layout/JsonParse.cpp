#include "core/layout/JsonParse.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brelvin {
namespace {

// Whether the document keeps its members in file order (ordered_json) or sorted by name (json).
template <class Json>
constexpr bool kOrdered = std::is_same_v<Json, nlohmann::ordered_json>;

// What an open object or array collects before it is moved into its final list. One per depth: the
// siblings at a depth reuse its capacity.
template <class Json>
struct Level {
  std::vector<std::pair<std::string, Json>> members;
  std::vector<Json> items;
};

template <class Json>
Json MakeObject(Level<Json>& level) {
  Json object(Json::value_t::object);
  auto& members = object.template get_ref<typename Json::object_t&>();
  if constexpr (kOrdered<Json>) {
    members.reserve(level.members.size());
    // The underlying vector's own emplace: the members are already free of repeats.
    for (auto& [name, value] : level.members)
      members.Container::emplace_back(std::move(name), std::move(value));
  } else {
    // Sorted by name: a repeated member takes the later value, as the library's parser does.
    for (auto& [name, value] : level.members) members.insert_or_assign(std::move(name), std::move(value));
  }
  level.members.clear();
  return object;
}

template <class Json>
Json MakeArray(Level<Json>& level) {
  Json array(Json::value_t::array);
  auto& items = array.template get_ref<typename Json::array_t&>();
  items.reserve(level.items.size());
  for (auto& item : level.items) items.push_back(std::move(item));
  level.items.clear();
  return array;
}

// In file order, a member repeated in one object keeps its first place and takes the later value, as the
// library's parser does (with the same linear search: layout and save objects are small).
template <class Json>
void AddMember(Level<Json>& level, std::string name, Json value) {
  if constexpr (kOrdered<Json>)
    for (auto& [existing, slot] : level.members)
      if (existing == name) {
        slot = std::move(value);
        return;
      }
  level.members.emplace_back(std::move(name), std::move(value));
}

// Reads the text in one pass. Every Parse* returns false, leaving the document unfinished, at the first
// thing it does not take; the caller then hands the whole text to the library.
template <class Json>
class DirectReader {
 public:
  explicit DirectReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {
    _levels.reserve(kMaxDepth);
  }

  bool Read(Json& out) {
    if (_p != _end && static_cast<unsigned char>(*_p) == 0xEF) return false;  // a byte order mark
    SkipSpace();
    if (!ParseValue(out, 0)) return false;
    SkipSpace();
    return _p == _end;
  }

 private:
  // Layouts and saves nest a handful of levels; a deeper text is the library's to read (it keeps its own
  // stack, where this reader recurses).
  static constexpr std::size_t kMaxDepth = 128;

  void SkipSpace() {
    while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }

  bool ParseValue(Json& out, std::size_t depth) {
    if (_p == _end) return false;
    switch (*_p) {
      case '{':
        return ParseObject(out, depth);
      case '[':
        return ParseArray(out, depth);
      case '"': {
        std::string text;
        if (!ParseString(text)) return false;
        out = Json(std::move(text));
        return true;
      }
      case 't':
        return ParseLiteral("true", Json(true), out);
      case 'f':
        return ParseLiteral("false", Json(false), out);
      case 'n':
        return ParseLiteral("null", Json(nullptr), out);
      default:
        return ParseNumber(out);
    }
  }

  bool ParseLiteral(std::string_view word, Json value, Json& out) {
    if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
      return false;
    _p += word.size();
    out = std::move(value);
    return true;
  }

  Level<Json>& LevelAt(std::size_t depth) {
    // Reserved up front, so a deeper level never moves the ones below it.
    while (_levels.size() <= depth) _levels.emplace_back();
    return _levels[depth];
  }

  bool ParseObject(Json& out, std::size_t depth) {
    if (depth >= kMaxDepth) return false;
    Level<Json>& level = LevelAt(depth);
    level.members.clear();
    ++_p;
    SkipSpace();
    if (_p != _end && *_p == '}') {
      ++_p;
      out = Json(Json::value_t::object);
      return true;
    }
    for (;;) {
      if (_p == _end || *_p != '"') return false;
      std::string name;
      if (!ParseString(name)) return false;
      SkipSpace();
      if (_p == _end || *_p != ':') return false;
      ++_p;
      SkipSpace();
      Json value;
      if (!ParseValue(value, depth + 1)) return false;
      AddMember(level, std::move(name), std::move(value));
      SkipSpace();
      if (_p == _end) return false;
      if (*_p == '}') break;
      if (*_p != ',') return false;
      ++_p;
      SkipSpace();
    }
    ++_p;
    out = MakeObject(level);
    return true;
  }

  bool ParseArray(Json& out, std::size_t depth) {
    if (depth >= kMaxDepth) return false;
    Level<Json>& level = LevelAt(depth);
    level.items.clear();
    ++_p;
    SkipSpace();
    if (_p != _end && *_p == ']') {
      ++_p;
      out = Json(Json::value_t::array);
      return true;
    }
    for (;;) {
      level.items.emplace_back();
      if (!ParseValue(level.items.back(), depth + 1)) return false;
      SkipSpace();
      if (_p == _end) return false;
      if (*_p == ']') break;
      if (*_p != ',') return false;
      ++_p;
      SkipSpace();
    }
    ++_p;
    out = MakeArray(level);
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool ParseNumber(Json& out) {
    const char* start = _p;
    if (_p != _end && *_p == '-') ++_p;
    if (_p == _end || !IsDigit(*_p)) return false;
    if (*_p == '0') {
      ++_p;
    } else {
      while (_p != _end && IsDigit(*_p)) ++_p;
    }
    bool whole = true;
    if (_p != _end && *_p == '.') {
      whole = false;
      ++_p;
      if (_p == _end || !IsDigit(*_p)) return false;
      while (_p != _end && IsDigit(*_p)) ++_p;
    }
    if (_p != _end && (*_p == 'e' || *_p == 'E')) {
      whole = false;
      ++_p;
      if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
      if (_p == _end || !IsDigit(*_p)) return false;
      while (_p != _end && IsDigit(*_p)) ++_p;
    }
    // As the library: a whole number is signed when it has a minus, unsigned otherwise, and a double when
    // it does not fit its 64 bits.
    if (whole) {
      if (*start == '-') {
        typename Json::number_integer_t n = 0;
        if (const auto r = std::from_chars(start, _p, n); r.ec == std::errc() && r.ptr == _p) {
          out = Json(n);
          return true;
        }
      } else {
        typename Json::number_unsigned_t n = 0;
        if (const auto r = std::from_chars(start, _p, n); r.ec == std::errc() && r.ptr == _p) {
          out = Json(n);
          return true;
        }
      }
    }
    // Correctly rounded like the library's strtod; an overflow or an underflow is left to the library,
    // which tells the one and rounds the other its own way.
    double d = 0;
    const auto r = std::from_chars(start, _p, d);
    if (r.ec != std::errc() || r.ptr != _p || !std::isfinite(d)) return false;
    if (d == 0 && !IsZeroText(start, _p)) return false;
    out = Json(d);
    return true;
  }

  // Whether a number's digits before its exponent are all zeros (a zero, not an underflow).
  static bool IsZeroText(const char* p, const char* end) {
    for (; p != end && *p != 'e' && *p != 'E'; ++p)
      if (*p >= '1' && *p <= '9') return false;
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when they are not.
  int ParseHex4() {
    if (_end - _p < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(_p[i]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    _p += 4;
    return value;
  }

  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // After a backslash.
  bool ParseEscape(std::string& out) {
    if (_p == _end) return false;
    const char c = *_p++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out.push_back(c);
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    const int unit = ParseHex4();
    if (unit < 0) return false;
    auto cp = static_cast<std::uint32_t>(unit);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
      _p += 2;
      const int low = ParseHex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
    }
    AppendUtf8(out, cp);
    return true;
  }

  static bool InRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
  }

  // One well-formed UTF-8 sequence of two to four bytes (no overlong form, no surrogate, nothing beyond
  // U+10FFFF), as the library accepts.
  bool SkipUtf8() {
    const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(_p[i]); };
    const std::ptrdiff_t left = _end - _p;
    const unsigned char lead = byte(0);
    std::ptrdiff_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (InRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3, low = 0xA0;
    } else if (InRange(lead, 0xE1, 0xEC) || InRange(lead, 0xEE, 0xEF)) {
      length = 3;
    } else if (lead == 0xED) {
      length = 3, high = 0x9F;
    } else if (lead == 0xF0) {
      length = 4, low = 0x90;
    } else if (InRange(lead, 0xF1, 0xF3)) {
      length = 4;
    } else if (lead == 0xF4) {
      length = 4, high = 0x8F;
    } else {
      return false;
    }
    if (left < length || !InRange(byte(1), low, high)) return false;
    for (std::ptrdiff_t i = 2; i < length; ++i)
      if (!InRange(byte(i), 0x80, 0xBF)) return false;
    _p += length;
    return true;
  }

  // At the opening quote.
  bool ParseString(std::string& out) {
    ++_p;
    const char* run = _p;
    for (;;) {
      if (_p == _end) return false;
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        out.append(run, _p);
        ++_p;
        return true;
      }
      if (c == '\\') {
        out.append(run, _p);
        ++_p;
        if (!ParseEscape(out)) return false;
        run = _p;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++_p;
      } else if (!SkipUtf8()) {
        return false;
      }
    }
  }

  const char* _p;
  const char* _end;
  std::vector<Level<Json>> _levels;
};

// The library's lexer and parser, with its events collected as above (its own tree builder would copy
// subtrees as members are added). Used for every text the direct reader leaves.
template <class Json>
class LibraryEvents {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  Json Take() { return std::move(_root); }

  bool null() { return Add(Json(nullptr)); }
  bool boolean(bool value) { return Add(Json(value)); }
  bool number_integer(number_integer_t value) { return Add(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return Add(Json(value)); }
  bool number_float(number_float_t value, const string_t& /*text*/) { return Add(Json(value)); }
  bool string(string_t& value) { return Add(Json(value)); }
  bool binary(binary_t& value) { return Add(Json(Json::binary(value))); }

  bool start_object(std::size_t /*count*/) { return Open(true); }
  bool key(string_t& name) {
    _open[_depth - 1].key = name;
    return true;
  }
  bool end_object() {
    Open_& open = _open[--_depth];
    return Add(MakeObject(open.level));
  }
  bool start_array(std::size_t /*count*/) { return Open(false); }
  bool end_array() {
    Open_& open = _open[--_depth];
    return Add(MakeArray(open.level));
  }

  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& error) {
    throw error;
  }

 private:
  struct Open_ {
    bool isObject = false;
    std::string key;
    Level<Json> level;
  };

  bool Open(bool isObject) {
    if (_depth == _open.size()) _open.emplace_back();
    _open[_depth++].isObject = isObject;
    return true;
  }

  bool Add(Json value) {
    if (_depth == 0) {
      _root = std::move(value);
      return true;
    }
    Open_& open = _open[_depth - 1];
    if (open.isObject)
      AddMember(open.level, std::move(open.key), std::move(value));
    else
      open.level.items.push_back(std::move(value));
    return true;
  }

  Json _root;
  std::vector<Open_> _open;  // indexed by depth; an Add never grows it, so references stay put
  std::size_t _depth = 0;
};

template <class Json>
Json Parse(std::string_view text) {
  {
    DirectReader<Json> reader(text);
    Json out;
    if (reader.Read(out)) return out;
  }
  // Read from a std::string, not from pointers: the library's reader for pointers is the one the save
  // file uses, and an instance of it compiled here could be the copy the linker keeps for both (a less
  // inlined one, measured 0.4 M instructions slower on every save read).
  const std::string copy(text);
  LibraryEvents<Json> events;
  Json::sax_parse(copy, &events);
  return events.Take();
}

}  // namespace

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
  return Parse<nlohmann::ordered_json>(text);
}

nlohmann::json ParseJson(std::string_view text) {
  return Parse<nlohmann::json>(text);
}

}  // namespace brelvin
