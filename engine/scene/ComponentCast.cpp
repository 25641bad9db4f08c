#include "engine/scene/ComponentCast.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::detail {

RefusedTypes* KeptRefusedTypes() {
  static std::mutex mutex;
  // Never destroyed, so that the tables stay reachable (and are not taken for leaks) to the very end.
  static auto* const kept = new std::vector<std::unique_ptr<RefusedTypes>>();
  std::lock_guard<std::mutex> lock(mutex);
  kept->push_back(std::make_unique<RefusedTypes>());
  return kept->back().get();
}

}  // namespace engine::detail
