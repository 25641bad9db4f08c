#include "core/persistence/CheckableData.h"

#include "core/persistence/CoreRecords.h"
#include "core/persistence/JsonFields.h"

#include <nlohmann/json.hpp>

namespace brelvin {

namespace {
constexpr const char* kCheckableValueType = "CheckableValue, BrelvinCore";
}

Json WriteCheckableValue(const CheckableValue& value) {
  Json object = Json::object();
  object["_type"] = kCheckableValueType;
  object["Value"] = value.Value;
  object["IsChecked"] = value.IsChecked;
  object["IsTemporary"] = value.IsTemporary;
  object["IsLocked"] = value.IsLocked;
  return object;
}

CheckableValue ReadCheckableValue(const Json& object) {
  if (!object.is_object()) throw SaveFormatError("a box state is not a JSON object");
  const auto it = object.find("_type");
  if (it == object.end() || !it->is_string()) throw SaveFormatError("a box state has no \"_type\"");
  if (it->get_ref<const std::string&>() != kCheckableValueType)
    throw SaveFormatError("a box state has the type \"" + it->get_ref<const std::string&>() + "\"");
  CheckableValue value;
  value.Value = json::ReadInt(object, "Value");
  value.IsChecked = json::ReadBool(object, "IsChecked");
  value.IsTemporary = json::ReadBool(object, "IsTemporary");
  value.IsLocked = json::ReadBool(object, "IsLocked");
  return value;
}

void WriteCheckableData(const CheckableData& record, Json& object) {
  object["Id"] = record.Id;
  object["CheckableValue"] = WriteCheckableValue(record.CheckableValue);
}

void ReadCheckableData(const Json& object, CheckableData& record) {
  record.Id = json::ReadId(object);
  record.CheckableValue = ReadCheckableValue(json::ReadObject(object, "CheckableValue"));
}

void RegisterCoreRecords() {
  RecordRegistry::Instance().Register<CheckableData>("CheckableData", "BrelvinCore", &WriteCheckableData,
                                                     &ReadCheckableData);
}

}  // namespace brelvin
