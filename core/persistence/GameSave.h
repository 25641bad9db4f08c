#pragma once

#include "core/persistence/IData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brelvin {

class RecordRegistry;

// The save file's top level: the app version that wrote it and one record per persistent model.
class GameSave {
 public:
  static constexpr const char* TypeField = "GameSave, BrelvinCore";
  // The deepest nesting a save can need is five levels (save, Data, record, array, box state); anything much
  // deeper is refused before it is parsed, so no recursive copy or print ever meets it.
  static constexpr int MaxDepth = 64;
  // A full sheet takes some tens of kilobytes; a file far larger than that is not one of ours.
  static constexpr std::size_t MaxBytes = 16u * 1024u * 1024u;

  std::string Version;
  std::vector<std::shared_ptr<IData>> Data;

  GameSave() = default;
  GameSave(std::string version, std::vector<std::shared_ptr<IData>> data)
      : Version(std::move(version)), Data(std::move(data)) {}

  // One JSON value without whitespace: "_type" first, then Version and Data, each record as the registry
  // writes it.
  std::string Serialize(const RecordRegistry& records) const;
  // Throws SaveFormatError for anything that is not such a value: bad JSON or UTF-8, nesting beyond MaxDepth,
  // another top-level type, an unknown or missing record "_type", a member of the wrong kind or range.
  // Version is not examined.
  static GameSave Parse(std::string_view text, const RecordRegistry& records);
};

}  // namespace brelvin
