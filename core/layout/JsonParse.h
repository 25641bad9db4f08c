#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace brelvin {

// The same document nlohmann::ordered_json::parse(text) makes (members in file order, a repeated member
// keeping its first place and its last value, the same numbers and texts), at a fraction of its cost: the
// library's lexer copies every character through a push_back, and its parser grows each object member by
// member, copying (not moving: a member's key is const) every member already there, with its whole subtree,
// at each growth. Here a plain text is read in one pass and every object and array is collected in reusable
// scratch lists, then moved into a list of exactly its size.
// A text this reader does not take on its own (an error, a byte order mark, a nesting deeper than a layout
// or a save needs, a number beyond what a double holds) goes through the library's own lexer, so errors are
// the library's exceptions with the library's messages.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);
// The same for nlohmann::json::parse(text): members sorted by name, a repeated member taking its last value
// (the string tables are read so).
nlohmann::json ParseJson(std::string_view text);

}  // namespace brelvin
