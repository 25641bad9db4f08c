#pragma once

#include <cstdint>

namespace brelvin {

// Where the plan cards are: small and pushed to the left, small and stacked, or side by side at full size.
enum class PlansViewState : std::int32_t { Out = 0, Closed = 1, Opened = 2 };

}  // namespace brelvin
