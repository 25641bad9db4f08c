#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace brelvin {

// An instant with millisecond precision. Shown and saved in the device's local time with its offset.
using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

DateTime Now();
// "yyyy-MM-ddTHH:mm:ss.fffzzz" in local time, e.g. "2026-12-23T10:04:05.120+01:00".
std::string FormatRoundTrip(DateTime value);
// Reads the form above. A text without an offset names no zone: it is taken as UTC. Throws
// std::invalid_argument on anything else.
DateTime ParseRoundTrip(std::string_view text);

}  // namespace brelvin
