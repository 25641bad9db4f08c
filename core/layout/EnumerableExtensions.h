#pragma once

#include <iterator>
#include <utility>

namespace brelvin {

struct EnumerableExtensions {
  // Calls `action` on each element in order. A throwing action stops the walk and the exception goes on to
  // the caller; range-for releases the iteration on the way out.
  template <typename Range, typename Action>
  static void ForEach(Range&& list, Action&& action) {
    for (auto&& element : list) action(element);
  }
};

}  // namespace brelvin
