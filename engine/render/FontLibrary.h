#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// The font the app cannot start without is missing; the message says what to install.
class FontMissingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The app's typeface, found through fontconfig, opened once per pixel size and weight.
class FontLibrary {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  static constexpr const char* kPackage = "fonts-dejavu-core";

  // Looks the family up; throws FontMissingError when fontconfig has no face of that family.
  explicit FontLibrary(std::string family = kFamily);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  const std::filesystem::path& RegularFile() const { return _regular; }
  const std::filesystem::path& BoldFile() const { return _bold; }
  // Nullptr only when the file cannot be opened at that size (logged once).
  TTF_Font* Get(int pixelSize, bool bold);

 private:
  std::string _family;
  std::filesystem::path _regular;
  std::filesystem::path _bold;
  std::map<std::pair<int, bool>, TTF_Font*> _open;
};

}  // namespace engine::render
