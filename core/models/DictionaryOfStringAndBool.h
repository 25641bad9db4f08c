#pragma once

#include "core/models/SerializableDictionary.h"

#include <string>

namespace brelvin {

// Which members of a view are animated.
class DictionaryOfStringAndBool : public SerializableDictionary<std::string, bool> {
 public:
  using SerializableDictionary::SerializableDictionary;
};

}  // namespace brelvin
