#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelvin {

// A hash dictionary that a serializer stores as two parallel lists. Between the two hooks the dictionary is
// the truth; `keys` and `values` mean something only just before writing and just after reading.
template <typename TKey, typename TValue>
class SerializableDictionary : public std::unordered_map<TKey, TValue> {
 public:
  using Map = std::unordered_map<TKey, TValue>;
  using Map::Map;

  std::vector<TKey> keys;
  std::vector<TValue> values;

  // Adds a new entry; a key that is already there is refused and the dictionary is left as it was.
  void Add(const TKey& key, const TValue& value) {
    if (!this->emplace(key, value).second)
      throw std::invalid_argument("An item with the same key has already been added.");
  }

  // Fills the lists from the dictionary, in its enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(this->size());
    values.reserve(this->size());
    for (const auto& [key, value] : *this) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // Rebuilds the dictionary from the lists. Lists of different lengths leave it empty and fail; a repeated
  // key fails with the entries before it kept.
  void OnAfterDeserialize() {
    this->clear();
    if (keys.size() != values.size())
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and value types are "
                               "serializable.");
    for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
  }
};

}  // namespace brelvin
