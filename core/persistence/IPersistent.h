#pragma once

#include "core/persistence/IData.h"
#include "core/persistence/RecordRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace brelvin {

// A model whose state is saved. An absent or empty id means it is neither saved nor loaded.
class IPersistent {
 public:
  virtual ~IPersistent() = default;
  virtual std::optional<std::string> PersistentId() const = 0;
  virtual std::shared_ptr<IData> SaveTo() const = 0;
  virtual void LoadFrom(const IData& data) = 0;
  // Throws when `data` cannot be loaded into this model (RecordTypeError for a record of another type).
  // A loader checks every record this way before it loads any, so a file that does not fit the sheet changes
  // nothing and can be set aside whole.
  virtual void CheckRecord(const IData& /*data*/) const {}
};

// Converts a record to the type a model expects; a record of another type is a RecordTypeError.
template <typename T>
const T& RecordCast(const IData& data) {
  if (const auto* typed = dynamic_cast<const T*>(&data)) return *typed;
  throw RecordTypeError(RecordClassName(typeid(data)), RecordClassName(typeid(T)), data.Id);
}

// A persistent model with its own record type: LoadFrom(IData) converts and forwards.
template <typename T>
class IPersistentOf : public IPersistent {
 public:
  void LoadFrom(const IData& data) override { LoadFromRecord(RecordCast<T>(data)); }
  virtual void LoadFromRecord(const T& data) = 0;
  void CheckRecord(const IData& data) const override { CheckRecordOf(RecordCast<T>(data)); }
  // Overridden by models whose records can be well-formed and still not fit the sheet.
  virtual void CheckRecordOf(const T& /*data*/) const {}
};

namespace PersistentExtension {
template <typename T>
void Load(IPersistentOf<T>& persistent, const IData& data) {
  persistent.LoadFromRecord(RecordCast<T>(data));
}
}  // namespace PersistentExtension

}  // namespace brelvin
