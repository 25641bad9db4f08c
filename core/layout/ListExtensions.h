#pragma once

#include <cstddef>
#include <vector>

namespace brelvin {

struct ListExtensions {
  // Inserts `item` before the first element that meets `condition` and returns where it went. When none
  // does, the item goes before the last element (not after it), or at 0 in an empty list.
  template <typename T, typename Condition>
  static int InsertWhen(std::vector<T>& list, T item, Condition&& condition) {
    std::size_t index = list.size();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (condition(list[i])) {
        index = i;
        break;
      }
    if (index == list.size()) index = list.empty() ? 0 : list.size() - 1;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return static_cast<int>(index);
  }
};

}  // namespace brelvin
