#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace brelvin {

// Opens a web link; the target of a button. The address is laid out with the scene, or set by a localized
// link for the current language.
class OpenUrlBehaviour : public engine::Component {
 public:
  const std::string& Url() const { return _url; }
  void SetUrl(std::string url) { _url = std::move(url); }

  // Hands `Url` to the browser or the app that handles it.
  void OpenUrl();

 private:
  std::string _url;
};

}  // namespace brelvin
