/*
 * Tests a link against the platform's own check and then a narrower list of schemes before handing
 * it to the platform.
 */
#include "core/layout/OpenUrlBehaviour.h"

#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

#include <cctype>
#include <string>

namespace brelvin {

bool OpenUrlBehaviour::IsAllowedUrl(std::string_view url) {
  if (!engine::Platform::IsOpenableUrl(url)) return false;
  // The scheme is lowered before it is compared, so "HTTPS" matches just as "https" does.
  std::string scheme(url.substr(0, url.find(':')));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "mailto:" is 7 characters long, so at least one more must follow it.
  if (scheme == "mailto") return url.size() > 7;
  // "https://" and a host.
  return scheme == "https" && url.size() > 8 && url.substr(6, 2) == "//" && url[8] != '/';
}

void OpenUrlBehaviour::OpenUrl() {
  if (!IsAllowedUrl(_url)) {
    engine::Log::Warning("Not opening '{}': only https: and mailto: links are opened", _url);
    return;
  }
  if (!Context().HasPlatform()) {
    engine::Log::Warning("Not opening '{}': no platform to open it", _url);
    return;
  }
  Context().Platform().OpenURL(_url);
}

}  // namespace brelvin
