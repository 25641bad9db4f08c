#pragma once

#include "core/models/ActivableFloat.h"
#include "core/models/SerializableDictionary.h"

#include <string>

namespace brelvin {

// Per-member preview values of a property animator.
class DictionaryOfStringAndActivableFloat : public SerializableDictionary<std::string, ActivableFloat> {
 public:
  using SerializableDictionary::SerializableDictionary;

  // The entry's preview value while it is active, else `defaultValue`. The key must be present
  // (std::out_of_range otherwise).
  float GetActiveOrDefault(const std::string& key, float defaultValue) const {
    const ActivableFloat& entry = this->at(key);
    return entry.IsActive() ? entry.PreviewValue() : defaultValue;
  }
};

}  // namespace brelvin
