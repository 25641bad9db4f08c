#pragma once

#include "core/persistence/IData.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace brelvin {

using Json = nlohmann::ordered_json;

// The save file cannot be read as records: bad JSON, an unknown "_type", a missing or out-of-range member.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record reached a model that expects another record type.
class RecordTypeError : public std::runtime_error {
 public:
  RecordTypeError(const std::string& actual, const std::string& expected, const std::string& id)
      : std::runtime_error("record '" + id + "' is a " + actual + ", not a " + expected) {}
};

// Maps the "_type" text of the save file ("LocationData, Brelvin") to record types and back. Each record
// type registers a writer (its members after "_type", in file order) and a reader (range-checked).
class RecordRegistry {
 public:
  struct Entry {
    std::string typeName;
    std::string module;
    std::string typeField;  // "Name, Module"
    std::type_index type;
    std::function<void(const IData&, Json&)> write;
    std::function<std::shared_ptr<IData>(const Json&)> read;
  };

  static RecordRegistry& Instance();

  // Registering the same name again replaces nothing and is harmless, so every module may call its
  // registration function as often as it likes.
  template <typename T>
  void Register(std::string typeName, std::string module, void (*write)(const T&, Json&),
                void (*read)(const Json&, T&)) {
    if (FindByTypeField(typeName + ", " + module)) return;
    Entry e{typeName, module, typeName + ", " + module, std::type_index(typeid(T)),
            [write](const IData& d, Json& j) { write(static_cast<const T&>(d), j); },
            [read](const Json& j) {
              auto record = std::make_shared<T>();
              read(j, *record);
              return std::shared_ptr<IData>(std::move(record));
            }};
    Add(std::move(e));
  }

  const Entry* FindByTypeField(std::string_view typeField) const;
  const Entry* FindByType(std::type_index type) const;
  std::string NameOf(std::type_index type) const;

  // A record as a JSON object: "_type" first, then its members. Throws SaveFormatError for an
  // unregistered record type.
  Json Write(const IData& record) const;
  // A JSON object back into a record, chosen by its "_type". Throws SaveFormatError.
  std::shared_ptr<IData> Read(const Json& object) const;

 private:
  void Add(Entry entry);
  std::vector<Entry> _entries;
};

}  // namespace brelvin
