/*
 * Looks up the app's one lock among the services of its context.
 */
#include "core/interaction/PointerLocker.h"

#include "engine/AppContext.h"

namespace brelvin {

PointerLocker& PointerLocker::Instance(engine::AppContext& context) {
  return context.Service<PointerLocker>();
}

}  // namespace brelvin
