#include "engine/sdl/SdlPlatform.h"

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Bitmap.h"
#include "engine/sdl/PreferredLocales.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace engine {
namespace {

std::filesystem::path PrefPath() {
  // Follows XDG as SDL_GetPrefPath does, but never lands at the filesystem root when HOME is empty, nor in a
  // folder that could not be made.
  const DataFolder folder = ChooseDataFolder(DataFolderEnvironment::Current(), "brelvin");
  if (!folder.warning.empty()) Log::Warning("No usual place for the game's data: {}", folder.warning);
  return folder.path;
}

std::optional<PointerButton> ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
      return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
      return PointerButton::Middle;
    default:
      return std::nullopt;
  }
}

Key KeyOf(SDL_Keycode sym) {
  switch (sym) {
    // A phone's back button and a desktop's Escape are the same key to the app.
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Control;
    default:
      return Key::Unknown;
  }
}

bool IsDrawnOnScreen(std::string_view videoDriver) {
  return videoDriver != "offscreen" && videoDriver != "dummy";
}

}  // namespace

int SdlPlatform::FingerIndex(std::int64_t id, bool allocate) {
  for (std::size_t i = 0; i < _fingers.size(); ++i)
    if (_fingerUsed[i] && _fingers[i] == id) return static_cast<int>(i);
  if (!allocate) return -1;
  for (std::size_t i = 0; i < _fingers.size(); ++i)
    if (!_fingerUsed[i]) {
      _fingerUsed[i] = true;
      _fingers[i] = id;
      return static_cast<int>(i);
    }
  return -1;
}

SdlPlatform::SdlPlatform(SdlOptions options) {
  // SDL reads these when the video layer starts; a class the user set in the environment stays.
  if (!options.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    throw std::runtime_error(std::string("no display to open a window on (") + SDL_GetError() +
                             "); run with --headless");
  // When no display answers, SDL falls back to its off-screen driver: the app would then run for ever in a
  // window nobody can see. Only a caller that asked for that driver by name gets it.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && !IsDrawnOnScreen(driver)) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || std::string_view(asked).find(driver) == std::string_view::npos) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
      throw std::runtime_error("no display answered, so no window can be seen; --headless draws without one");
    }
  }
  if (options.dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.dataDir, ec);
    if (ec) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
      throw std::runtime_error("cannot create the data folder " + options.dataDir->string() + ": " +
                               ec.message());
    }
    SetDataPath(*options.dataDir);
  } else {
    try {
      SetDataPath(PrefPath());
    } catch (...) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
      throw;
    }
  }
  ResolveLanguage(PreferredLocales(), options.language);
  _frequency = SDL_GetPerformanceFrequency();

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.window.width, options.window.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!_window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  }
  if (options.icon) SetIcon(*options.icon);
  const Uint32 vsync = VSync() ? SDL_RENDERER_PRESENTVSYNC : 0;
  _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  if (!_renderer) {
    Log::Info("No hardware renderer ({}); drawing in software", SDL_GetError());
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!_renderer) {
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  Log::Info("Drawing with the {} renderer", info.name ? info.name : "unknown");
  // An OpenGL renderer rebuilds the window it is given, which on X11 shows and hides it again. Read as a
  // trip to the background, that would pause (and save) the app before its first frame; so the window stays
  // hidden until the renderer is made, and what that sent is dropped before it is shown.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  SDL_ShowWindow(_window);
  _nextFrameDue = SDL_GetPerformanceCounter();
}

void SdlPlatform::SetIcon(const std::filesystem::path& svg) {
  // 128 px: what window lists and task bars show, sharp enough for a high-density screen.
  constexpr int kIconSide = 128;
  const auto image = render::Bitmap::LoadSvg(svg, kIconSide, kIconSide);
  if (!image) {
    Log::Warning("Cannot draw the window's icon from {}", svg.string());
    return;
  }
  SDL_SetWindowIcon(_window, image->Surface());
}

SdlPlatform::~SdlPlatform() {
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

ScreenSize SdlPlatform::GetScreenSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {w, h};
}

double SdlPlatform::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(_frequency);
}

Vec2 SdlPlatform::ToWorld(float windowX, float windowY) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(_window, &ww, &wh);
  const ScreenSize out = GetScreenSize();
  const float sx = ww > 0 ? static_cast<float>(out.width) / static_cast<float>(ww) : 1.f;
  const float sy = wh > 0 ? static_cast<float>(out.height) / static_cast<float>(wh) : 1.f;
  // SDL counts from the top left; the world from the bottom left.
  return {windowX * sx, static_cast<float>(out.height) - 1.f - windowY * sy};
}

void SdlPlatform::PollInput(std::vector<InputEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        Platform::RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(ev.window.event);
        break;
      case SDL_RENDER_TARGETS_RESET:
        _redraw = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        ++_rendererGeneration;
        _redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touches arrive again as mouse events; the finger events below already carry them.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        const auto button = ButtonOf(ev.button.button);
        if (!button) break;
        out.push_back(InputEvent::Pointer(
            ev.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
            PointerEvent::kMousePointer, *button,
            ToWorld(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)), false));
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        out.push_back(InputEvent::Scroll(
            ToWorld(static_cast<float>(x), static_cast<float>(y)),
            {flip * static_cast<float>(ev.wheel.x), flip * static_cast<float>(ev.wheel.y)}));
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        out.push_back(InputEvent::Pointer(
            PointerPhase::Move, PointerEvent::kMousePointer, PointerButton::Left,
            ToWorld(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)), false));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const int index = FingerIndex(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (index < 0) break;
        if (ev.type == SDL_FINGERUP) _fingerUsed[static_cast<std::size_t>(index)] = false;
        const PointerPhase phase = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                             : PointerPhase::Move;
        const ScreenSize s = GetScreenSize();
        const Vec2 position{ev.tfinger.x * static_cast<float>(s.width),
                            static_cast<float>(s.height) - 1.f - ev.tfinger.y * static_cast<float>(s.height)};
        out.push_back(InputEvent::Pointer(phase, index, PointerButton::Left, position, true));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key key = KeyOf(ev.key.keysym.sym);
        if (key == Key::Unknown) break;
        out.push_back(InputEvent::KeyEvent(key, ev.type == SDL_KEYDOWN));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        static_assert(sizeof(ev.text.text) <= sizeof(e.text));
        std::memcpy(e.text.data(), ev.text.text, sizeof(ev.text.text));
        e.text.back() = '\0';
        out.push_back(e);
        break;
      }
      default:
        break;
    }
  }
}

void SdlPlatform::HandleWindowEvent(int event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      _minimized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      _minimized = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      _hidden = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      _hidden = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      _focusLost = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      _focusLost = false;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      _redraw = true;
      break;
    default:
      break;
  }
  UpdateBackground();
}

void SdlPlatform::UpdateBackground() {
  const bool background = _minimized || _hidden || _focusLost;
  if (background == IsPaused()) return;
  if (background) {
    Log::Info("The window went to the background");
  } else {
    Log::Info("The window is back in the foreground");
    // What the window showed may be gone.
    _redraw = true;
  }
  NotifyPause(background);
}

bool SdlPlatform::TakeRedrawRequest() {
  return std::exchange(_redraw, false);
}

void SdlPlatform::Present() {
  SDL_RenderPresent(_renderer);
  _presented = true;
}

void SdlPlatform::WaitForNextFrame() {
  const bool presented = std::exchange(_presented, false);
  // A hardware present with vsync already waited for the display; everything else is paced by the clock.
  if (VSync() && presented && !_software) {
    _nextFrameDue = SDL_GetPerformanceCounter();
    return;
  }
  const int fps = TargetFrameRate() > 0 ? TargetFrameRate() : 60;
  const auto period = _frequency / static_cast<std::uint64_t>(fps);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // After a stall, start again from now instead of rushing to catch up.
  _nextFrameDue = std::max(_nextFrameDue + period, now - std::min(now, period));
  if (_nextFrameDue > now) {
    const double seconds = static_cast<double>(_nextFrameDue - now) / static_cast<double>(_frequency);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
}

double SdlPlatform::WaitIdle(std::optional<double> seconds) {
  if (_commands.Running() > 0) seconds = std::min(seconds.value_or(kHelperPollSeconds), kHelperPollSeconds);
  const std::uint64_t before = SDL_GetPerformanceCounter();
  // Blocks in the display connection (no polling): input, a window event, a signal's quit, or the timeout
  // ends it. The event stays queued for PollInput.
  if (!seconds) {
    SDL_WaitEvent(nullptr);
  } else {
    const double ms = std::ceil(*seconds * 1000.0);
    if (ms < 1) return 0;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 3600.0 * 1000.0)));
  }
  const std::uint64_t after = SDL_GetPerformanceCounter();
  // The frame after a sleep starts at once (input waits for nothing), and the pace goes on from there.
  const int fps = TargetFrameRate() > 0 ? TargetFrameRate() : 60;
  const auto period = _frequency / static_cast<std::uint64_t>(fps);
  _nextFrameDue = after - std::min(after, period);
  return static_cast<double>(after - before) / static_cast<double>(_frequency);
}

void SdlPlatform::SetTextInputActive(bool active) {
  if (active == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (active)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void SdlPlatform::OnVSyncChanged(bool on) {
  if (SDL_RenderSetVSync(_renderer, on ? 1 : 0) != 0)
    Log::Warning("Cannot switch vertical sync: {}", SDL_GetError());
}

void SdlPlatform::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Not opening '{}': only links with a scheme are opened", url);
    return;
  }
  // SDL_OpenURL reports success even when nothing opened, so run the opener ourselves and read its status.
  std::string link(url);
  if (!ExternalCommands::FindOnPath("xdg-open")) {
    Log::Warning("Cannot open {}: xdg-open is not installed (Debian package xdg-utils)", link);
    return;
  }
  _commands.Start({"xdg-open", link}, [link](int status) {
    if (status != 0) Log::Warning("Could not open {} (xdg-open ended with status {})", link, status);
  });
}

void SdlPlatform::Share(const ShareRequest& request) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(request.file, ec);
  if (ec || !FileExists(file)) {
    Log::Warning("Cannot share {}: the file does not exist", request.file.string());
    ShareEnded(
        {ShareOutcome::Kind::Failed, request.file, request.file.parent_path(), "the file does not exist"});
    return;
  }
  // Linux desktops have no share sheet. A mail with the file attached is the nearest thing, where a mail
  // app is set up; xdg-email would otherwise hand a mailto: link to a browser and the picture would be lost
  // on the way. Without one, the folder holding the file is opened so the player can take it from there.
  if (!ExternalCommands::FindOnPath("xdg-email") || !ExternalCommands::FindOnPath("xdg-mime")) {
    OpenFolderToShare(file, "xdg-email is not installed");
    return;
  }
  const bool asked = _commands.StartCapturing(
      {"xdg-mime", "query", "default", "x-scheme-handler/mailto"},
      [this, request, file](int status, const std::string& handler) {
        const bool mailApp = status == 0 && handler.find_first_not_of(" \t\r\n") != std::string::npos;
        if (!mailApp) {
          OpenFolderToShare(file, "no mail app is set up");
          return;
        }
        MailToShare(request, file);
      });
  if (!asked) OpenFolderToShare(file, "xdg-mime could not be started");
}

void SdlPlatform::MailToShare(const ShareRequest& request, const std::filesystem::path& file) {
  // A mail has no place for a title.
  std::vector<std::string> argv{"xdg-email", "--utf8"};
  if (request.subject) argv.insert(argv.end(), {"--subject", *request.subject});
  if (request.text) argv.insert(argv.end(), {"--body", *request.text});
  argv.insert(argv.end(), {"--attach", file.string()});
  const bool started = _commands.Start(argv, [this, file](int status) {
    if (status == 0) {
      ShareEnded({ShareOutcome::Kind::Sent, file, file.parent_path(), {}});
      return;
    }
    Log::Warning("The mail app did not take {} (xdg-email ended with status {})", file.string(), status);
    OpenFolderToShare(file, "the mail app could not be opened");
  });
  if (!started) OpenFolderToShare(file, "xdg-email could not be started");
}

void SdlPlatform::OpenFolderToShare(const std::filesystem::path& file, const std::string& why) {
  const std::filesystem::path folder = file.parent_path();
  Log::Info("Opening the folder holding {} instead of a mail: {}", file.string(), why);
  if (!ExternalCommands::FindOnPath("xdg-open")) {
    Log::Warning("Cannot share {}: xdg-open is not installed (Debian package xdg-utils)", file.string());
    ShareEnded({ShareOutcome::Kind::Failed, file, folder, "xdg-open is not installed"});
    return;
  }
  const bool started = _commands.Start({"xdg-open", folder.string()}, [this, file, folder](int status) {
    if (status == 0) {
      ShareEnded({ShareOutcome::Kind::FolderOpened, file, folder, {}});
      return;
    }
    Log::Warning("Could not open {} to share {} (xdg-open ended with status {})", folder.string(),
                 file.string(), status);
    ShareEnded(
        {ShareOutcome::Kind::Failed, file, folder, "xdg-open ended with status " + std::to_string(status)});
  });
  if (!started) ShareEnded({ShareOutcome::Kind::Failed, file, folder, "xdg-open could not be started"});
}

void SdlPlatform::ShareEnded(const ShareOutcome& outcome) {
  NotifyShareOutcome(outcome);
}

}  // namespace engine
