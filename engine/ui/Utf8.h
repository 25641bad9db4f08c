#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Length in bytes of the valid UTF-8 sequence at the start of `s` (overlong forms, surrogates and values
// above U+10FFFF are invalid), or 0 when it is not valid.
std::size_t SequenceLength(std::string_view s);
// `s` with every invalid byte replaced by U+FFFD.
std::string Sanitize(std::string_view s);
bool IsValid(std::string_view s);
std::size_t CodePointCount(std::string_view s);
// Removes the last code point of a valid UTF-8 string.
void PopBack(std::string& s);
// Keeps at most `count` code points of a valid UTF-8 string.
void Truncate(std::string& s, std::size_t count);

}  // namespace engine::utf8
