/*
 * Passes the table's text for the key to the link on the same object.
 */
#include "core/localization/LocalizedUrl.h"

#include "core/layout/OpenUrlBehaviour.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace brelvin {

void LocalizedUrl::UpdateElement(const std::string& content) {
  OpenUrlBehaviour* link = GetComponent<OpenUrlBehaviour>();
  if (!link) {
    engine::Log::Warning("LocalizedUrl-{}: no link on the object to take \"{}\"", GetObject().Name(), Key());
    return;
  }
  // Each language announcement comes through here again, so the link follows the language.
  link->SetUrl(content);
  engine::Log::Info("LocalizedUrl-{}: {}", GetObject().Name(), content);
}

}  // namespace brelvin
