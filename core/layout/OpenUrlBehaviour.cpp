#include "core/layout/OpenUrlBehaviour.h"

#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace brelvin {

void OpenUrlBehaviour::OpenUrl() {
  if (!Context().HasPlatform()) {
    engine::Log::Warning("Not opening '{}': no platform to open it", _url);
    return;
  }
  Context().Platform().OpenURL(_url);
}

}  // namespace brelvin
