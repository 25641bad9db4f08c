#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace brelvin {

// Opens a web link; the target of a button. The address is laid out with the scene, or set by a localized
// link for the current language.
class OpenUrlBehaviour : public engine::Component {
 public:
  const std::string& Url() const { return _url; }
  void SetUrl(std::string url) { _url = std::move(url); }

  // Hands `Url` to the browser or the app that handles it: only a web page over https or a mail address
  // (mailto:). Anything else (a local file, another app's scheme, an option-looking text) is refused with a
  // warning, so a table's text can never make the opener run something else.
  void OpenUrl();
  static bool IsAllowedUrl(std::string_view url);

 private:
  std::string _url;
};

}  // namespace brelvin
