#pragma once

#include "core/persistence/Json.h"

#include <string_view>

namespace brelvin {

// Reads the save file's JSON text into a Json value, several times faster than the library's own parser,
// which copies every character into two buffers on its way. It accepts exactly the texts the library's strict
// parser accepts (RFC 8259, UTF-8 checked, a UTF-8 byte order mark skipped at the start, nothing after the
// value but whitespace up to the end or a NUL byte) and builds the same value: integers as signed when
// negative and unsigned otherwise, the rest as doubles, a repeated member keeping its first place and its
// last value.
class SaveJsonParser {
 public:
  // Throws SaveFormatError naming the first fault and its byte offset, also for a number too large for a
  // double, and for nesting deeper than `maxDepth`: found before anything that deep is built, so no
  // recursive copy or print ever meets it.
  static Json Parse(std::string_view text, int maxDepth);
};

}  // namespace brelvin
