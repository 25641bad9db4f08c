#include "core/persistence/RecordRegistry.h"

#include "engine/AppContext.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>

namespace brelvin {

std::string RecordClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

RecordRegistry& RecordRegistry::Of(engine::AppContext& context) {
  return context.Service<RecordRegistry>();
}

void RecordRegistry::Add(Entry entry) {
  _entries.push_back(std::move(entry));
}

const RecordRegistry::Entry* RecordRegistry::FindByTypeField(std::string_view typeField) const {
  for (const auto& e : _entries)
    if (e.typeField == typeField) return &e;
  return nullptr;
}

const RecordRegistry::Entry* RecordRegistry::FindByType(std::type_index type) const {
  for (const auto& e : _entries)
    if (e.type == type) return &e;
  return nullptr;
}

std::string RecordRegistry::NameOf(std::type_index type) const {
  if (const auto* e = FindByType(type)) return e->typeName;
  return type.name();
}

Json RecordRegistry::Write(const IData& record) const {
  const Entry* e = FindByType(typeid(record));
  if (!e) throw SaveFormatError(std::string("no record type registered for ") + typeid(record).name());
  Json object = Json::object();
  object["_type"] = e->typeField;
  e->write(record, object);
  return object;
}

std::shared_ptr<IData> RecordRegistry::Read(const Json& object) const {
  if (!object.is_object()) throw SaveFormatError("a record is not a JSON object");
  const auto it = object.find("_type");
  if (it == object.end() || !it->is_string()) throw SaveFormatError("a record has no \"_type\"");
  const auto& typeField = it->get_ref<const std::string&>();
  const Entry* e = FindByTypeField(typeField);
  if (!e) throw SaveFormatError("unknown record type \"" + typeField + "\"");
  return e->read(object);
}

}  // namespace brelvin
