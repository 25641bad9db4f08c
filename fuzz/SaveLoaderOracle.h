#pragma once

#include "core/persistence/CoreRecords.h"
#include "core/persistence/GameSave.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace save_fuzz {

inline std::string Written(const brelvin::PersistenceService::DataMap& records) {
  brelvin::GameSave save;
  for (const auto& [id, record] : records) save.Data.push_back(record);
  return save.Serialize();
}

// Feeds bytes to the parse every load goes through. A refusal must be a SaveFormatError; anything else that
// escapes is a fault. What loads must write out and load back to the very same records. Returns whether it
// loaded; throws std::logic_error when the round trip differs.
inline bool CheckSaveBytes(std::string_view bytes) {
  brelvin::RegisterCoreRecords(brelvin::RecordRegistry::Instance());
  brelvin::PersistenceService::DataMap records;
  try {
    records = brelvin::PersistenceService::ParseSave(bytes);
  } catch (const brelvin::SaveFormatError&) {
    return false;
  }
  const std::string once = Written(records);
  const auto back = brelvin::PersistenceService::ParseSave(once);
  if (back.size() != records.size() || Written(back) != once)
    throw std::logic_error("a loaded save changed on its way back: " + once);
  return true;
}

}  // namespace save_fuzz
