#pragma once

#include "core/persistence/IData.h"
#include "core/persistence/Json.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordField.h"
#include "core/persistence/SaveFormatError.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {
class AppContext;
}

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
//
// Each app keeps its own (Of), filled once at start-up; the save service and the parser are handed the one
// they use, so two apps in one process never read each other's record types.
// The class name of a record type without its namespace ("LocationData"), for messages that need no registry.
std::string RecordClassName(const std::type_info& type);

// Whether two writers, each given an empty JSON object, fill it alike.
bool WrittenAlike(const std::function<void(Json&)>& one, const std::function<void(Json&)>& other);

class RecordRegistry {
 public:
  struct Entry {
    std::string typeName;
    std::string module;
    std::string typeField;  // "Name, Module"
    std::type_index type;
    std::function<void(const IData&, Json&)> write;
    std::function<std::shared_ptr<IData>(const Json&)> read;
    // Both records are of this type. Equal records are written as the same bytes.
    std::function<bool(const IData&, const IData&)> equal;
    std::function<std::shared_ptr<IData>(const IData&)> clone;
  };

  // The app's registry, kept with its other per-app state.
  static RecordRegistry& Of(engine::AppContext& context);

  bool Empty() const { return _entries.empty(); }

  // Registering the same name again replaces nothing and is harmless, so every module may call its
  // registration function as often as it likes.
  template <typename T>
  void Register(std::string typeName, std::string module, RecordFields<T> fields) {
    if (FindByTypeField(typeName + ", " + module)) return;
    auto table = std::make_shared<const RecordFields<T>>(std::move(fields));
    Entry e{typeName,
            module,
            typeName + ", " + module,
            std::type_index(typeid(T)),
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
            },
            [table](const IData& a, const IData& b) {
              const T& x = static_cast<const T&>(a);
              const T& y = static_cast<const T&>(b);
              if (x.Id != y.Id) return false;
              for (const RecordField<T>& field : *table) {
                if (field.Equal) {
                  if (!field.Equal(x, y)) return false;
                  continue;
                }
                // A field made without a comparison is compared as it is written.
                if (!WrittenAlike([&](Json& j) { field.Write(x, j); }, [&](Json& j) { field.Write(y, j); }))
                  return false;
              }
              return true;
            },
            &CloneOf<T>};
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
            },
            // Without a field table, two records are the same when they are written the same.
            [write](const IData& a, const IData& b) {
              return WrittenAlike([&](Json& j) { write(static_cast<const T&>(a), j); },
                                  [&](Json& j) { write(static_cast<const T&>(b), j); });
            },
            &CloneOf<T>};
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

  // Whether the two records would be written as the same record: same type, id and members. False for a
  // record type that is not registered.
  bool Equal(const IData& a, const IData& b) const;
  // A copy of the record that shares nothing with it. Throws SaveFormatError for an unregistered type.
  std::shared_ptr<IData> Clone(const IData& record) const;

 private:
  template <typename T>
  static std::shared_ptr<IData> CloneOf(const IData& record) {
    return std::make_shared<T>(static_cast<const T&>(record));
  }
  void Add(Entry entry);
  std::vector<Entry> _entries;
  // Where each type sits in _entries: a save of a few hundred records looks every one of them up.
  std::map<std::string, std::size_t, std::less<>> _byTypeField;
  std::unordered_map<std::type_index, std::size_t> _byType;
};

}  // namespace brelvin
