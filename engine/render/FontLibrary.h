#pragma once

#include "engine/log/Log.h"
#include "engine/ui/TextFont.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// The font the app cannot start without is missing; the message says what to install.
class FontMissingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The app's two typefaces: the interface's clean sans and the hand the player writes with. Each is found
// once through fontconfig and opened once per pixel size and weight; each font file is read into memory once
// and every size is opened from there. A family that is not installed is drawn in the fallback family
// (logged, naming the package); without the fallback the interface cannot be drawn and the app cannot start,
// while the hand then writes in the interface's face.
//
// With a cache folder, the files found are remembered there ("fonts"), and the next start opens them
// without asking fontconfig (whose start alone costs more than the rest of ours). A remembered file is
// checked before use: a regular file of sensible size whose face is of the family (and weight) asked for;
// anything else is ignored and that face looked up and remembered again. The check is remembered too, with
// what each file was on disk (device, inode, size, modification time): while a file is that same file it is
// not opened again to be checked, and a face no text draws is never read. A face drawn in the fallback is not
// remembered: it is looked up at every start, so that installing its package takes effect at the next one.
class FontLibrary {
 public:
  static constexpr const char* kFamily = "Inter";
  static constexpr const char* kHandFamily = "Comic Neue";
  static constexpr const char* kFallbackFamily = "DejaVu Sans";
  static constexpr const char* kPackage = "fonts-dejavu-core";
  static constexpr const char* kRememberedFile = "fonts";

  struct Families {
    std::string ui = kFamily;
    std::string hand = kHandFamily;
    std::string fallback = kFallbackFamily;
  };

  // Where the faces are found. Here: by the constructor, which throws FontMissingError when neither the
  // interface's family nor the fallback is installed. Ahead: on a thread of its own while the caller goes on
  // (a first start asks fontconfig, whose configuration alone takes longer to load than the rest of the
  // app's own start to its first frame); the first call that needs a face waits for them and throws what
  // the constructor would have thrown, and what the search has to say is logged then, on the library's own
  // thread. Without a thread to spare, ahead is here.
  enum class Finding { Here, Ahead };

  FontLibrary();
  // `then`, with the faces found ahead, runs on their thread once they are found (and never without that
  // thread): a library the caller would open on a thread of its own is opened there after fontconfig rather
  // than beside it, where the two would only take turns at the dynamic loader and the faces, wanted first,
  // would come later. The destructor waits for it.
  explicit FontLibrary(Families families, std::optional<std::filesystem::path> cacheFolder = std::nullopt,
                       Finding finding = Finding::Here, std::function<void()> then = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Waits for the faces when they are still being found; throws FontMissingError as the constructor would.
  void WaitForFaces() const;
  const std::filesystem::path& RegularFile(TextFont font = TextFont::Ui) const {
    return FaceOf(font).regular;
  }
  const std::filesystem::path& BoldFile(TextFont font = TextFont::Ui) const { return FaceOf(font).bold; }
  // The family a face is drawn in: the one asked for, or the fallback's.
  const std::string& FamilyOf(TextFont font) const { return FaceOf(font).family; }
  // Nullptr only when the file cannot be opened at that size (logged once). The font is set to that size
  // until the next call: use it before asking for another.
  TTF_Font* Get(int pixelSize, bool bold, TextFont font = TextFont::Ui);
  // Whether fontconfig was asked (false when the remembered files held).
  bool AskedFontconfig() const {
    WaitForFaces();
    return _askedFontconfig;
  }
  // Whether SDL_ttf was started (by the first font opened).
  bool StartedTtf() const {
    WaitForFaces();
    return _ttfStarted;
  }
  // Font files read from disk, for checking each is read once.
  int FilesRead() const {
    WaitForFaces();
    return _filesRead;
  }

 private:
  struct Face {
    std::string family;
    std::filesystem::path regular;
    std::filesystem::path bold;
    // Found in the family asked for, so worth remembering.
    bool own = false;
    // What the files were on disk when remembered (empty when not read from the cache folder).
    std::string regularIdentity;
    std::string boldIdentity;
  };
  const Face& FaceOf(TextFont font) const {
    WaitForFaces();
    return font == TextFont::Hand ? _hand : _ui;
  }
  // Everything the constructors do: on whichever thread finds the faces.
  void Find(const Families& families, const std::optional<std::filesystem::path>& cacheFolder);
  // Logs, or on the thread finding the faces ahead keeps in `_warnings` for the library's own thread to log.
  void Tell(LogLevel level, std::string text) const;
  void LogWarnings() const;
  // Hands this library's use of fontconfig back, when it asked it.
  void LeaveFontconfig();
  // What the cache folder remembers for each face's role ("ui", "hand") and family asked for.
  std::map<std::string, Face> ReadRemembered(const std::filesystem::path& folder);
  bool Holds(const Face& face);
  std::optional<Face> LookUp(const std::string& family);
  void Remember(const std::filesystem::path& folder) const;
  const std::string* Bytes(const std::filesystem::path& file);
  TTF_Font* OpenFile(const std::filesystem::path& file, int pixelSize);
  // SDL_ttf is started by the first font opened, not before: a start that draws no text never loads it.
  bool StartTtf();

  Face _ui;
  Face _hand;
  // While the faces are found ahead: the thread finding them, whether they are (`_foundMutex`), and then
  // what the search threw. `_waited`: this library's own thread has seen them found.
  std::thread _finding;
  mutable std::mutex _foundMutex;
  mutable std::condition_variable _foundChanged;
  bool _found = false;
  mutable bool _waited = false;
  std::exception_ptr _failure;
  mutable std::vector<std::pair<LogLevel, std::string>> _warnings;
  bool _askedFontconfig = false;
  // SDL_ttf started (and so to be stopped) by this library.
  bool _ttfStarted = false;
  // Told once: every later font fails the same way.
  bool _ttfFailed = false;
  // A remembered face whose files changed and were checked again: remembered with what they are now.
  bool _rememberAgain = false;
  int _filesRead = 0;
  // The files' bytes, which the open fonts read from for as long as they live.
  std::map<std::filesystem::path, std::unique_ptr<std::string>> _files;
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;
    // Its style and hinting set (a font opened to check its file has neither yet).
    bool prepared = false;
  };
  // By file and whether it is drawn emboldened.
  std::map<std::pair<std::filesystem::path, bool>, Open> _open;
  std::set<std::pair<std::pair<std::filesystem::path, bool>, int>> _failed;
};

}  // namespace engine::render
