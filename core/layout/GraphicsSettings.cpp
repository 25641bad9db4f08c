/*
 * Turns vertical sync off and passes a target frame rate to the platform, first from
 * targetFrameRate at start. The text overload trims and parses its input, then calls the integer
 * one; rejected text leaves the current rate alone.
 */
#include "core/layout/GraphicsSettings.h"

#include "engine/AppContext.h"
#include "engine/platform/Platform.h"

#include <charconv>
#include <cstdint>

namespace brelvin {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

void GraphicsSettings::Start() {
  SetFramerate(targetFrameRate);
}

void GraphicsSettings::SetFramerate(int framerate) {
  if (!Context().HasPlatform()) return;
  auto& platform = Context().Platform();
  platform.SetVSync(false);
  platform.SetTargetFrameRate(framerate);
}

void GraphicsSettings::SetFramerate(std::string_view framerateStr) {
  // Surrounding blanks and a leading sign are accepted, as a typed number usually has them; nothing else.
  while (!framerateStr.empty() && IsSpace(framerateStr.front())) framerateStr.remove_prefix(1);
  while (!framerateStr.empty() && IsSpace(framerateStr.back())) framerateStr.remove_suffix(1);
  // std::from_chars takes a minus but no plus, so the plus is removed by hand. Without the inner
  // test, "+-5" would then be read as -5.
  if (!framerateStr.empty() && framerateStr.front() == '+') {
    framerateStr.remove_prefix(1);
    if (!framerateStr.empty() && framerateStr.front() == '-') return;
  }
  if (framerateStr.empty()) return;
  std::int32_t value = 0;
  const char* end = framerateStr.data() + framerateStr.size();
  const auto [ptr, ec] = std::from_chars(framerateStr.data(), end, value, 10);
  // A number too large for 32 bits is reported in ec; ptr short of end means leftover characters,
  // so "60fps" is refused.
  if (ec != std::errc() || ptr != end) return;
  SetFramerate(static_cast<int>(value));
}

}  // namespace brelvin
