#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Math.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What the share sheet is handed: one file and, each only when present, a text, a title and a subject.
struct ShareRequest {
  std::filesystem::path file;
  std::optional<std::string> text;
  std::optional<std::string> title;
  std::optional<std::string> subject;
  friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

// How a share request ended, once the device has done what it could with it.
struct ShareOutcome {
  enum class Kind {
    Sent,          // handed to something that shares it (a mail with the file attached)
    FolderOpened,  // nothing to share it with: the folder holding the file was opened instead
    Failed,        // nothing could be opened; `detail` says why
  };
  Kind kind = Kind::Sent;
  std::filesystem::path file;
  std::filesystem::path folder;
  std::string detail;
  friend bool operator==(const ShareOutcome&, const ShareOutcome&) = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
  friend bool operator==(ScreenSize, ScreenSize) = default;
};

// The services of the device the app runs on (the SDL backend in the app, the headless backend in tests). The
// App attaches its backend to its context; components reach it through Context().Platform().
class Platform {
 public:
  Platform();
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // --- files
  // The app's persistent data folder; it exists once the backend is built.
  const std::filesystem::path& DataPath() const { return _dataPath; }
  // Whole-file helpers. Reading gives nothing when the file cannot be read or is not a regular file (it never
  // blocks on a FIFO or a device). Writing replaces the file through a temporary file and a rename and
  // reports whether every byte reached it; a failed write leaves the previous file as it was, and anything
  // at `path` that is not a regular file (a link, a folder, a device) is refused and left alone.
  static bool FileExists(const std::filesystem::path& path);
  static std::optional<std::string> ReadAllBytes(const std::filesystem::path& path);
  static bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes);
  // The replacing that WriteAllBytes does, for any content: `write` fills a fresh temporary of our own
  // (made with O_EXCL, `mode`) next to `path`, which is then renamed over it; only a regular file at `path`
  // is replaced. False, with errno set and the temporary gone, when any step fails.
  static bool ReplaceFile(const std::filesystem::path& path, unsigned mode,
                          const std::function<bool(int fd)>& write);

  // --- identity
  static std::string_view Version();
  // Lower-case two-letter language of the device ("fr", "en"); English when the device names none.
  const std::string& Language() const { return _language; }
  // The device's locale for dates and times ("fr_FR", "en_US", or only the language when no region is known).
  const std::string& Locale() const { return _locale; }

  // --- lifecycle
  // True when the app goes to the background, false when it comes back.
  rx::Observable<bool> PauseObservable() const { return _pause.AsObservable(); }
  rx::Observable<rx::Unit> QuitObservable() const { return _quit.AsObservable(); }
  bool IsPaused() const { return _paused; }
  // Asks the frame loop to stop after the current frame, as a user closing the app would.
  virtual void RequestQuit();
  bool QuitRequested() const { return _quitRequested; }
  // Raised by the backends. A pause notification is sent only when the state really changes; the quit
  // notification goes out once in the life of the platform, whatever asks for it.
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool HasQuit() const { return _quitNotified; }

  // --- outside world
  // Hands a link to the browser or the app that handles it. Only absolute links with a scheme are passed on.
  virtual void OpenURL(std::string_view url) = 0;
  // Hands a file to whatever shares files on this device. How it ended is announced on ShareOutcomes, once
  // per request, possibly frames later.
  virtual void Share(const ShareRequest& request) = 0;
  rx::Observable<ShareOutcome> ShareOutcomes() const { return _shareOutcomes.AsObservable(); }

  // --- screen and frame pacing
  virtual ScreenSize GetScreenSize() const = 0;
  // The part of the screen not covered by notches or system bars, in screen pixels, origin at the bottom
  // left.
  virtual Rect SafeArea() const;
  // Frames per second of the game loop; 0 or less lets the backend choose (60).
  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond);
  bool VSync() const { return _vsync; }
  void SetVSync(bool on);
  // The screen is redrawn on every N-th frame of the game loop; 0 and 1 both mean every frame.
  int RenderInterval() const { return _renderInterval; }
  void SetRenderInterval(int interval) { _renderInterval = interval < 0 ? 0 : interval; }

  // Monotonic seconds: real time on a device, the virtual clock headless.
  virtual double Now() const = 0;

  static bool IsOpenableUrl(std::string_view url);

 protected:
  void SetDataPath(std::filesystem::path path) { _dataPath = std::move(path); }
  // Works out language and locale from the device's preferred locales (language, country; as the backend
  // reads them), unless `overrideLanguage` is given.
  void ResolveLanguage(const std::vector<std::pair<std::string, std::string>>& preferred,
                       const std::optional<std::string>& overrideLanguage);
  void SetLanguage(std::string language, std::string locale);
  virtual void OnVSyncChanged(bool /*on*/) {}
  void NotifyShareOutcome(const ShareOutcome& outcome) { _shareOutcomes.OnNext(outcome); }

 private:
  std::filesystem::path _dataPath;
  std::string _language = "en";
  std::string _locale = "en";
  rx::Subject<bool> _pause;
  rx::Subject<rx::Unit> _quit;
  rx::Subject<ShareOutcome> _shareOutcomes;
  bool _paused = false;
  bool _quitRequested = false;
  bool _quitNotified = false;
  int _targetFrameRate = 60;
  bool _vsync = true;
  int _renderInterval = 1;
};

// Picks language and locale out of a list of preferred locales as SDL reports them ("fr_FR", "en", "C").
// Exposed for tests: the device's own list cannot be changed from inside a test.
struct LanguageChoice {
  std::string language;
  std::string locale;
};
LanguageChoice ChooseLanguage(const std::vector<std::pair<std::string, std::string>>& preferred);

}  // namespace engine
