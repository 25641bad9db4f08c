#include "core/layout/OpenUrlBehaviour.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

namespace brelvin {

void OpenUrlBehaviour::OpenUrl() {
  if (!engine::Platform::HasCurrent()) {
    engine::Log::Warning("Not opening '{}': no platform to open it", _url);
    return;
  }
  engine::Platform::Current().OpenURL(_url);
}

}  // namespace brelvin
