#include "core/interaction/PointerLocker.h"

namespace brelvin {

PointerLocker& PointerLocker::Instance() {
  static PointerLocker instance;
  return instance;
}

}  // namespace brelvin
