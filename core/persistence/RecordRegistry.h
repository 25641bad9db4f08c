#pragma once

#include "core/persistence/IData.h"
#include "core/persistence/Json.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordField.h"
#include "core/persistence/SaveFormatError.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace brelvin {

// A record reached a model that expects another record type.
class RecordTypeError : public std::runtime_error {
 public:
  RecordTypeError(const std::string& actual, const std::string& expected, const std::string& id)
      : std::runtime_error("record '" + id + "' is a " + actual + ", not a " + expected) {}
};

// Maps the "_type" text of the save file ("LocationData, Brelvin") to record types and back. Each record
// type registers its field table (see RecordField): the writer and the reader both walk it, "Id" first, so
// a field is written exactly when it is read.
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
  void Register(std::string typeName, std::string module, RecordFields<T> fields) {
    if (FindByTypeField(typeName + ", " + module)) return;
    auto table = std::make_shared<const RecordFields<T>>(std::move(fields));
    Entry e{typeName, module, typeName + ", " + module, std::type_index(typeid(T)),
            [table](const IData& d, Json& j) {
              const T& record = static_cast<const T&>(d);
              json::WriteString(j, "Id", record.Id);
              for (const RecordField<T>& field : *table) field.Write(record, j);
            },
            [table](const Json& j) {
              auto record = std::make_shared<T>();
              record->Id = json::ReadId(j);
              for (const RecordField<T>& field : *table) field.Read(j, *record);
              return std::shared_ptr<IData>(std::move(record));
            }};
    Add(std::move(e));
  }

  // A record type with hand-written writer and reader, for records outside the app (tests, tools).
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
