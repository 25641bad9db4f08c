#include "engine/render/FontLibrary.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/CacheFile.h"

#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

namespace engine::render {
namespace {

// Libraries alive that asked fontconfig; its caches are released when the last one goes. Libraries may find
// their faces on threads of their own: the count, fontconfig's release, and SDL_ttf's start and stop (whose
// count of users is a plain int) are taken one library at a time.
int g_libraries = 0;
std::mutex g_startStop;

bool InitTtf() {
  std::lock_guard<std::mutex> lock(g_startStop);
  return TTF_Init() == 0;
}

void QuitTtf() {
  std::lock_guard<std::mutex> lock(g_startStop);
  TTF_Quit();
}

// On the thread that finds a library's faces ahead: what the library has to say waits for its own thread.
thread_local bool t_findingAhead = false;
// A font file larger than this is not one (a remembered path pointing at something else).
constexpr std::uintmax_t kMaxFontFile = 64u << 20;
constexpr const char* kRememberedHeader = "brelvin fonts 3";

// A file as it stands on disk: the same text while the file is not replaced, moved or written to.
std::string FileIdentity(const std::filesystem::path& file) {
  struct stat st {};
  if (!file.is_absolute() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) +
         " " + std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec);
}

// fontconfig is opened the first time a font must be looked up, not linked: once the fonts' files are
// remembered in the cache folder a start never asks it, and linking it would cost every start the loading
// and binding of it and of expat. The few functions used, with the header's own signatures.
struct Fontconfig {
  decltype(&::FcInit) init = nullptr;
  decltype(&::FcFini) fini = nullptr;
  decltype(&::FcPatternCreate) patternCreate = nullptr;
  decltype(&::FcPatternAddString) patternAddString = nullptr;
  decltype(&::FcPatternAddInteger) patternAddInteger = nullptr;
  decltype(&::FcConfigSubstitute) configSubstitute = nullptr;
  decltype(&::FcDefaultSubstitute) defaultSubstitute = nullptr;
  decltype(&::FcFontMatch) fontMatch = nullptr;
  decltype(&::FcPatternGetString) patternGetString = nullptr;
  decltype(&::FcPatternGetInteger) patternGetInteger = nullptr;
  decltype(&::FcPatternDestroy) patternDestroy = nullptr;
  // Every function above was found.
  bool usable = false;
  // Why not, when not: told by the first look-up.
  std::string error;
};

template <typename F>
bool Resolve(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  return out != nullptr;
}

// Opened once, by the first look-up; a library that cannot be opened finds no font.
const Fontconfig& FontconfigLibrary() {
  static Fontconfig f;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = ::dlopen(BRELVIN_FONTCONFIG_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      f.error = std::string("cannot open " BRELVIN_FONTCONFIG_SONAME ": ") + (why ? why : "unknown error");
      return;
    }
    f.usable = Resolve(handle, "FcInit", f.init) && Resolve(handle, "FcFini", f.fini) &&
               Resolve(handle, "FcPatternCreate", f.patternCreate) &&
               Resolve(handle, "FcPatternAddString", f.patternAddString) &&
               Resolve(handle, "FcPatternAddInteger", f.patternAddInteger) &&
               Resolve(handle, "FcConfigSubstitute", f.configSubstitute) &&
               Resolve(handle, "FcDefaultSubstitute", f.defaultSubstitute) &&
               Resolve(handle, "FcFontMatch", f.fontMatch) &&
               Resolve(handle, "FcPatternGetString", f.patternGetString) &&
               Resolve(handle, "FcPatternGetInteger", f.patternGetInteger) &&
               Resolve(handle, "FcPatternDestroy", f.patternDestroy);
    if (!f.usable) f.error = BRELVIN_FONTCONFIG_SONAME " lacks a function the app uses";
  });
  return f;
}

// Hands fontconfig's caches back, when it was opened.
void ReleaseFontconfigLocked() {
  const Fontconfig& fc = FontconfigLibrary();
  if (fc.usable) fc.fini();
}

// The file of `family` in `style`, or nothing when fontconfig would only offer a stand-in of another family.
std::optional<std::filesystem::path> Match(const std::string& family, bool bold, std::string& warning) {
  const Fontconfig& fc = FontconfigLibrary();
  if (!fc.usable) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) warning = "fontconfig cannot find the fonts: " + fc.error;
    return std::nullopt;
  }
  // fontconfig keeps its configuration for the whole process once loaded; asking again is cheap.
  if (!fc.init()) return std::nullopt;
  FcConfig* config = nullptr;
  std::optional<std::filesystem::path> result;
  FcPattern* pattern = fc.patternCreate();
  fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.patternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  fc.configSubstitute(config, pattern, FcMatchPattern);
  fc.defaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  if (FcPattern* match = fc.fontMatch(config, pattern, &res)) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int weight = 0;
    if (fc.patternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0) {
      fc.patternGetInteger(match, FC_WEIGHT, 0, &weight);
      if (!bold || weight >= FC_WEIGHT_DEMIBOLD)
        result = std::filesystem::path(reinterpret_cast<const char*>(file));
    }
    fc.patternDestroy(match);
  }
  fc.patternDestroy(pattern);
  return result;
}

// The Debian package that installs one of the app's families, for telling the player what is missing.
std::string InstallHint(const std::string& family) {
  const char* package = family == FontLibrary::kFamily           ? "fonts-inter"
                        : family == FontLibrary::kHandFamily     ? "fonts-comic-neue"
                        : family == FontLibrary::kFallbackFamily ? FontLibrary::kPackage
                                                                 : nullptr;
  return package ? std::string(" (apt-get install ") + package + ")" : std::string();
}

}  // namespace

FontLibrary::FontLibrary() : FontLibrary(Families{}) {}

FontLibrary::FontLibrary(Families families, std::optional<std::filesystem::path> cacheFolder, Finding finding,
                         std::function<void()> then) {
  if (finding == Finding::Ahead) {
    try {
      _finding = std::thread([this, families, cacheFolder, then = std::move(then)] {
        t_findingAhead = true;
        std::exception_ptr failure;
        try {
          Find(families, cacheFolder);
        } catch (...) {
          failure = std::current_exception();
        }
        {
          std::lock_guard<std::mutex> lock(_foundMutex);
          _failure = failure;
          _found = true;
        }
        _foundChanged.notify_all();
        if (then) then();
      });
      return;
    } catch (const std::system_error&) {
      // found here and now
    }
  }
  try {
    Find(families, cacheFolder);
  } catch (...) {
    LogWarnings();
    throw;
  }
  LogWarnings();
}

void FontLibrary::WaitForFaces() const {
  if (_finding.joinable() && !_waited) {
    std::unique_lock<std::mutex> lock(_foundMutex);
    _foundChanged.wait(lock, [this] { return _found; });
    _waited = true;
    lock.unlock();
    LogWarnings();
  }
  if (_failure) std::rethrow_exception(_failure);
}

void FontLibrary::LeaveFontconfig() {
  if (!std::exchange(_askedFontconfig, false)) return;
  std::lock_guard<std::mutex> lock(g_startStop);
  if (--g_libraries == 0) ReleaseFontconfigLocked();
}

void FontLibrary::Tell(LogLevel level, std::string text) const {
  if (t_findingAhead)
    _warnings.emplace_back(level, std::move(text));
  else
    Log::Write(level, text);
}

void FontLibrary::LogWarnings() const {
  for (const auto& [level, text] : _warnings) Log::Write(level, text);
  _warnings.clear();
}

void FontLibrary::Find(const Families& families, const std::optional<std::filesystem::path>& cacheFolder) {
  std::map<std::string, Face> remembered;
  if (cacheFolder) remembered = ReadRemembered(*cacheFolder);
  // A face is the remembered one while its files are the very files that were checked then (nothing is
  // opened: a start that draws no text of a face never reads it), or still hold when checked again; else
  // the family is looked up.
  const auto find = [&](const char* role, const std::string& family) -> std::optional<Face> {
    if (auto it = remembered.find(role); it != remembered.end() && it->second.family == family) {
      const Face& face = it->second;
      if (!face.regularIdentity.empty() && face.regularIdentity == FileIdentity(face.regular) &&
          face.boldIdentity == FileIdentity(face.bold))
        return face;
      if (Holds(face)) {
        _rememberAgain = true;
        return face;
      }
    }
    return LookUp(family);
  };
  const auto fallBack = [&](const std::string& family, const char* what) -> std::optional<Face> {
    auto face = LookUp(families.fallback);
    if (face) {
      face->own = false;
      Tell(LogLevel::Warning, fmt::format("The font '{}' is not installed{}; {} drawn in {}", family,
                                          InstallHint(family), what, families.fallback));
    }
    return face;
  };

  auto ui = find("ui", families.ui);
  if (!ui) ui = fallBack(families.ui, "the interface is");
  if (!ui) {
    if (std::exchange(_ttfStarted, false)) QuitTtf();
    LeaveFontconfig();
    throw FontMissingError("Neither the font '" + families.ui + "' nor '" + families.fallback +
                           "' is installed; install the Debian package " + kPackage + " (apt-get install " +
                           kPackage + ")");
  }
  _ui = *ui;
  auto hand = find("hand", families.hand);
  if (!hand) hand = fallBack(families.hand, "written numbers are");
  if (!hand) {
    Tell(LogLevel::Warning, fmt::format("The font '{}' is not installed; written numbers are drawn in {}",
                                        families.hand, _ui.family));
    hand = _ui;
    hand->own = false;
  }
  _hand = *hand;

  // Only the faces' own files stay in memory: whatever a stale remembered path pointed at is let go, with
  // the font that was opened to check it.
  const auto used = [&](const std::filesystem::path& f) {
    return f == _ui.regular || f == _ui.bold || f == _hand.regular || f == _hand.bold;
  };
  for (auto it = _open.begin(); it != _open.end();) {
    if (used(it->first.first)) {
      ++it;
      continue;
    }
    if (it->second.font) TTF_CloseFont(it->second.font);
    it = _open.erase(it);
  }
  for (auto it = _files.begin(); it != _files.end();) it = used(it->first) ? std::next(it) : _files.erase(it);
  _filesRead = 0;
  for (const auto& [file, bytes] : _files)
    if (bytes) ++_filesRead;
  if (cacheFolder && (_askedFontconfig || _rememberAgain)) Remember(*cacheFolder);
}

FontLibrary::~FontLibrary() {
  if (_finding.joinable()) _finding.join();
  for (auto& [key, open] : _open)
    if (open.font) TTF_CloseFont(open.font);
  if (_ttfStarted) QuitTtf();
  // Nothing else in the app uses fontconfig; handing its caches back keeps leak checkers quiet.
  LeaveFontconfig();
}

std::optional<FontLibrary::Face> FontLibrary::LookUp(const std::string& family) {
  if (!_askedFontconfig) {
    _askedFontconfig = true;
    std::lock_guard<std::mutex> lock(g_startStop);
    ++g_libraries;
  }
  std::string warning;
  auto regular = Match(family, false, warning);
  if (!warning.empty()) Tell(LogLevel::Warning, std::move(warning));
  if (!regular) return std::nullopt;
  // Without a bold face of its own, bold text is drawn by emboldening the regular one.
  return Face{family, *regular, Match(family, true, warning).value_or(*regular), true, {}, {}};
}

const std::string* FontLibrary::Bytes(const std::filesystem::path& file) {
  if (auto it = _files.find(file); it != _files.end()) return it->second.get();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::optional<std::string> bytes;
  if (!ec && size > 0 && size <= kMaxFontFile) bytes = Platform::ReadAllBytes(file);
  if (bytes && (bytes->empty() || bytes->size() > kMaxFontFile)) bytes.reset();
  if (bytes) ++_filesRead;
  auto& slot = _files[file];
  if (bytes) slot = std::make_unique<std::string>(std::move(*bytes));
  return slot.get();
}

bool FontLibrary::StartTtf() {
  if (_ttfStarted) return true;
  if (_ttfFailed) return false;
  // SDL_ttf counts its users; this library holds one reference from its first font until it is destroyed.
  if (!InitTtf()) {
    _ttfFailed = true;
    Tell(LogLevel::Error, fmt::format("No text can be drawn: SDL_ttf cannot be started ({}); install "
                                      "libsdl2-ttf-2.0-0 (apt-get install libsdl2-ttf-2.0-0)",
                                      TTF_GetError()));
    return false;
  }
  _ttfStarted = true;
  return true;
}

TTF_Font* FontLibrary::OpenFile(const std::filesystem::path& file, int pixelSize) {
  if (!StartTtf()) return nullptr;
  const std::string* bytes = Bytes(file);
  if (!bytes) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  return rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
}

std::map<std::string, FontLibrary::Face> FontLibrary::ReadRemembered(const std::filesystem::path& folder) {
  std::map<std::string, Face> faces;
  const auto text = Platform::ReadAllBytes(folder / kRememberedFile);
  if (!text || text->size() > 16384) return faces;
  std::istringstream in(*text);
  std::string header;
  if (!std::getline(in, header) || header != kRememberedHeader) return faces;
  // Six lines a face: its role, the family asked for, the regular file and the bold one, and what each
  // file was on disk when it was checked.
  std::string role, family, regular, bold, regularIdentity, boldIdentity;
  while (std::getline(in, role) && std::getline(in, family) && std::getline(in, regular) &&
         std::getline(in, bold) && std::getline(in, regularIdentity) && std::getline(in, boldIdentity)) {
    if ((role != "ui" && role != "hand") || family.empty() || regular.empty() || bold.empty()) continue;
    faces.emplace(role, Face{family, regular, bold, true, regularIdentity, boldIdentity});
  }
  return faces;
}

bool FontLibrary::Holds(const Face& face) {
  // The files must still be faces of the family: a package upgrade may have moved or replaced them.
  auto check = [&](const std::filesystem::path& file, bool wantBold) {
    if (!file.is_absolute()) return false;
    TTF_Font* font = OpenFile(file, 12);
    if (!font) return false;
    const char* name = TTF_FontFaceFamilyName(font);
    const char* style = TTF_FontFaceStyleName(font);
    const std::string styleName = style ? style : "";
    const bool slanted =
        styleName.find("Italic") != std::string::npos || styleName.find("Oblique") != std::string::npos;
    const bool heavy = styleName.find("Bold") != std::string::npos;
    // A bold that is the regular file is drawn emboldened, as when the family has no bold face.
    const bool weightOk = wantBold ? (heavy || file == face.regular) : !heavy;
    const bool ok = name && strcasecmp(name, face.family.c_str()) == 0 && !slanted && weightOk;
    // Kept: drawing opens this file again (at another size, which an open font changes to cheaply).
    if (auto [it, inserted] = _open.try_emplace({file, false}, Open{font, 12, false}); !inserted)
      TTF_CloseFont(font);
    return ok;
  };
  return check(face.regular, false) && check(face.bold, true);
}

void FontLibrary::Remember(const std::filesystem::path& folder) const {
  std::string text = std::string(kRememberedHeader) + "\n";
  for (const auto& [role, face] : {std::pair{"ui", &_ui}, std::pair{"hand", &_hand}}) {
    if (!face->own) continue;
    const std::string regular = face->regular.string(), bold = face->bold.string();
    // A line break in a name could not be read back as the same face.
    if ((face->family + regular + bold).find_first_of("\r\n") != std::string::npos) continue;
    text += std::string(role) + "\n" + face->family + "\n" + regular + "\n" + bold + "\n" +
            FileIdentity(face->regular) + "\n" + FileIdentity(face->bold) + "\n";
  }
  if (const auto old = Platform::ReadAllBytes(folder / kRememberedFile); old && *old == text) return;
  // What any run can find again: written quietly, through a temporary of our own, never over anything but
  // a regular file.
  if (!CacheFile::EnsureFolder(folder)) return;
  CacheFile::Replace(folder / kRememberedFile,
                     [&](int fd) { return CacheFile::WriteFully(fd, text.data(), text.size()); });
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, TextFont which) {
  if (pixelSize < 1) pixelSize = 1;
  // The faces first: while they are found ahead, their thread may be starting SDL_ttf for this library.
  const Face& face = FaceOf(which);
  if (!StartTtf()) return nullptr;
  const auto& file = bold ? face.bold : face.regular;
  // A bold that is the regular file is that file emboldened: a font of its own.
  const bool emboldened = bold && face.bold == face.regular;
  const std::pair<std::filesystem::path, bool> key{file, emboldened};
  if (_failed.count({key, pixelSize})) return nullptr;
  // One open font per file and weight, set to each size as it is asked for: opening a face costs far more
  // than sizing it again (the shaper's tables are read once per open face), and the glyphs are the same.
  auto it = _open.find(key);
  if (it == _open.end()) {
    TTF_Font* font = OpenFile(file, pixelSize);
    it = _open.emplace(key, Open{font, pixelSize, false}).first;
  }
  Open& open = it->second;
  if (open.font && open.size != pixelSize) {
    if (TTF_SetFontSize(open.font, pixelSize) == 0) {
      open.size = pixelSize;
    } else {
      Log::Error("Cannot open the font {} at {} px: {}", file.string(), pixelSize, TTF_GetError());
      _failed.insert({key, pixelSize});
      return nullptr;
    }
  }
  if (!open.font) {
    Log::Error("Cannot open the font {} at {} px: {}", file.string(), pixelSize, TTF_GetError());
    _failed.insert({key, pixelSize});
    _open.erase(it);
    return nullptr;
  }
  if (!open.prepared) {
    if (emboldened) TTF_SetFontStyle(open.font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
    open.prepared = true;
  }
  return open.font;
}

}  // namespace engine::render
