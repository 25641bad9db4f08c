#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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

// The app's typeface, found through fontconfig, opened once per pixel size and weight. Each font file is
// read into memory once and every size is opened from there.
//
// With a cache folder, the files found are remembered there ("fonts"), and the next start opens them
// without asking fontconfig (whose start alone costs more than the rest of ours). A remembered file is
// checked before use: a regular file of sensible size whose face is of the family (and weight) asked for;
// anything else is ignored and the family looked up and remembered again.
class FontLibrary {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";
  static constexpr const char* kPackage = "fonts-dejavu-core";
  static constexpr const char* kRememberedFile = "fonts";

  // Looks the family up; throws FontMissingError when fontconfig has no face of that family.
  explicit FontLibrary(std::string family = kFamily,
                       std::optional<std::filesystem::path> cacheFolder = std::nullopt);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  const std::filesystem::path& RegularFile() const { return _regular; }
  const std::filesystem::path& BoldFile() const { return _bold; }
  // Nullptr only when the file cannot be opened at that size (logged once).
  TTF_Font* Get(int pixelSize, bool bold);
  // Whether fontconfig was asked (false when the remembered files held).
  bool AskedFontconfig() const { return _askedFontconfig; }
  // Font files read from disk, for checking each is read once.
  int FilesRead() const { return _filesRead; }

 private:
  bool UseRemembered(const std::filesystem::path& folder);
  void Remember(const std::filesystem::path& folder) const;
  const std::string* Bytes(const std::filesystem::path& file);
  TTF_Font* Open(const std::filesystem::path& file, int pixelSize);

  std::string _family;
  std::filesystem::path _regular;
  std::filesystem::path _bold;
  bool _askedFontconfig = false;
  int _filesRead = 0;
  // The files' bytes, which the open fonts read from for as long as they live.
  std::map<std::filesystem::path, std::unique_ptr<std::string>> _files;
  std::map<std::pair<int, bool>, TTF_Font*> _open;
};

}  // namespace engine::render
