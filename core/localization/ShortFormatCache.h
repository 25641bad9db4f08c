#pragma once

#include "core/localization/IcuLibrary.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brelvin {

// A culture's short formats remembered on disk, one small file per locale, so a warm start formats its date
// and time without opening ICU. An entry is read only when its key (the locale and ICU's version) matches and
// its checksum holds; anything else reads as no entry and is written again.
class ShortFormatCache {
 public:
  explicit ShortFormatCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

  std::filesystem::path EntryPath(std::string_view locale) const;
  std::optional<ShortFormatCulture> Load(std::string_view locale, std::string_view versionKey) const;
  // Written whole to a new file, then renamed over the old one; false when the folder cannot take it.
  bool Store(std::string_view locale, std::string_view versionKey, const ShortFormatCulture& culture) const;

 private:
  std::filesystem::path _folder;
};

}  // namespace brelvin
