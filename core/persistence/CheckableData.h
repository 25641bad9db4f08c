#pragma once

#include "core/models/CheckableValue.h"
#include "core/persistence/IData.h"
#include "core/persistence/Json.h"
#include "core/persistence/RecordField.h"

#include <string>
#include <vector>

namespace brelvin {

// The save record of one score box.
struct CheckableData : IData {
  brelvin::CheckableValue CheckableValue;
};

// A box state as the nested object {"_type":"CheckableValue, BrelvinCore","Value":..,"IsChecked":..,
// "IsTemporary":..,"IsLocked":..}. Records that hold box states (one, or an array of them) use these.
Json WriteCheckableValue(const CheckableValue& value);
// Refuses an object whose "_type" is not the box state's, and any member of the wrong kind or range.
CheckableValue ReadCheckableValue(const Json& object);

// A member holding one box state, or an array of them.
void WriteCheckableValueMember(Json& object, const std::string& key, const CheckableValue& value);
CheckableValue ReadCheckableValueMember(const Json& object, const std::string& key);
void WriteCheckableValuesMember(Json& object, const std::string& key,
                                const std::vector<CheckableValue>& values);
std::vector<CheckableValue> ReadCheckableValuesMember(const Json& object, const std::string& key);

// Record fields holding one box state, or an array of them.
template <typename R>
RecordField<R> BoxField(std::string name, CheckableValue R::*member) {
  return fields::Custom(
      std::move(name), member,
      [](Json& j, const std::string& key, const CheckableValue& value) {
        WriteCheckableValueMember(j, key, value);
      },
      [](const Json& j, const std::string& key) { return ReadCheckableValueMember(j, key); });
}
template <typename R>
RecordField<R> BoxesField(std::string name, std::vector<CheckableValue> R::*member) {
  return fields::Custom(
      std::move(name), member,
      [](Json& j, const std::string& key, const std::vector<CheckableValue>& values) {
        WriteCheckableValuesMember(j, key, values);
      },
      [](const Json& j, const std::string& key) { return ReadCheckableValuesMember(j, key); });
}

}  // namespace brelvin
