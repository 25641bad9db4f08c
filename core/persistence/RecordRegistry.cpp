/*
 * Turns records into JSON objects and back by looking up a registered entry that holds the
 * functions for one C++ type. Going out, comparing and cloning start from the record's runtime
 * type; reading starts from the "_type" string in the file. Both lookups lead through their own
 * index into the same list of entries, so a type has to be added before its records can be
 * handled.
 */
#include "core/persistence/RecordRegistry.h"

#include "engine/AppContext.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>

namespace brelvin {

// Yields the bare class name: in "brelvin::Foo" the last "::" is at 7, so 9 characters go and
// "Foo" remains. If demangling fails, the raw name is used.
std::string RecordClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
  // null too.
  std::free(demangled);
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

bool WrittenAlike(const std::function<void(Json&)>& one, const std::function<void(Json&)>& other) {
  Json a = Json::object(), b = Json::object();
  one(a);
  other(b);
  return a == b;
}

RecordRegistry& RecordRegistry::Of(engine::AppContext& context) {
  return context.Service<RecordRegistry>();
}

void RecordRegistry::Add(Entry entry) {
  // The position the entry will have after push_back. The entry is moved last because both indexes
  // still read from it. Names "a" and "b" for one type can both be read, but Write uses "a".
  const std::size_t index = _entries.size();
  _byTypeField.emplace(entry.typeField, index);
  // A C++ type registered under a second name keeps being written under its first one.
  _byType.emplace(entry.type, index);
  _entries.push_back(std::move(entry));
}

const RecordRegistry::Entry* RecordRegistry::FindByTypeField(std::string_view typeField) const {
  const auto it = _byTypeField.find(typeField);
  return it == _byTypeField.end() ? nullptr : &_entries[it->second];
}

const RecordRegistry::Entry* RecordRegistry::FindByType(std::type_index type) const {
  const auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : &_entries[it->second];
}

std::string RecordRegistry::NameOf(std::type_index type) const {
  if (const auto* e = FindByType(type)) return e->typeName;
  return type.name();
}

Json RecordRegistry::Write(const IData& record) const {
  const Entry* e = FindByType(typeid(record));
  if (!e) throw SaveFormatError(std::string("no record type registered for ") + typeid(record).name());
  Json object = Json::object();
  // Stores the key by which Read finds the entry again.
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

// The types are compared first, so `equal` only gets two records of the entry's own type. An
// unregistered type compares unequal, even to itself, rather than throwing.
bool RecordRegistry::Equal(const IData& a, const IData& b) const {
  if (typeid(a) != typeid(b)) return false;
  const Entry* e = FindByType(typeid(a));
  return e && e->equal(a, b);
}

std::shared_ptr<IData> RecordRegistry::Clone(const IData& record) const {
  const Entry* e = FindByType(typeid(record));
  if (!e) throw SaveFormatError(std::string("no record type registered for ") + typeid(record).name());
  return e->clone(record);
}

}  // namespace brelvin
