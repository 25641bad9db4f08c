/*
 * Runs the engine without a display: input arrives as method calls, drawing goes to a texture
 * through SDL's software renderer, and links and shares are recorded. The pointer, key, wheel and
 * text methods all feed one queue, which PollInput hands over in the order it was filled. The
 * constructor settles the data folder and language before it makes the surface, renderer and
 * frame. SetScreenSize later replaces the frame through the same CreateFrame.
 */
#include "engine/headless/HeadlessPlatform.h"

#include "engine/log/Log.h"
#include "engine/sdl/PreferredLocales.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path MakeTempFolder() {
  const auto pattern = (std::filesystem::temp_directory_path() / "brelvin-XXXXXX").string();
  std::string buffer = pattern;
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a temporary data folder: " + pattern);
  return buffer;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : _screen(options.screen), _frameStep(options.frameStep), _watchSignals(options.watchSignals) {
  if (options.dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.dataDir, ec);
    if (ec)
      throw std::runtime_error("cannot create the data folder " + options.dataDir->string() + ": " +
                               ec.message());
    SetDataPath(*options.dataDir);
  } else {
    SetDataPath(MakeTempFolder());
    _ownsDataDir = true;
  }
  ResolveLanguage(PreferredLocales(), options.language);
  // SDL's event subsystem is what turns SIGINT and SIGTERM into a quit event.
  if (_watchSignals && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
    Log::Warning("SIGINT and SIGTERM will end the app at once: {}", SDL_GetError());
  // The software renderer can't be made without a surface, but CreateFrame then points it at a
  // texture of the screen's size, so one pixel will do.
  _surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface)
    throw std::runtime_error(std::string("cannot create the off-screen surface: ") + SDL_GetError());
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer)
    throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
  CreateFrame();
}

HeadlessPlatform::~HeadlessPlatform() {
  // Order matters: destroying the renderer also frees its textures, and the software renderer
  // draws into the surface, so the surface goes last.
  if (_frame) SDL_DestroyTexture(_frame);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_watchSignals) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  if (_ownsDataDir) {
    // A folder given in the options is never deleted, only one from MakeTempFolder. With the error
    // code a failed removal doesn't throw, which would end the program inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(DataPath(), ec);
  }
}

void HeadlessPlatform::CreateFrame() {
  if (_screen.width <= 0 || _screen.height <= 0)
    throw std::invalid_argument("the screen needs a positive width and height");
  SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         _screen.width, _screen.height);
  if (!frame) throw std::runtime_error(std::string("cannot create the off-screen frame: ") + SDL_GetError());
  // The old frame goes only once the new one exists, so a failure above leaves the renderer with a
  // working target.
  if (_frame) SDL_DestroyTexture(_frame);
  _frame = frame;
  SDL_SetRenderTarget(_renderer, _frame);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  _redraw = true;
}

void HeadlessPlatform::SetScreenSize(ScreenSize size) {
  if (size == _screen) return;
  const ScreenSize old = _screen;
  // CreateFrame reads the size from _screen, so it is set first; if that throws, the old size
  // returns and still matches the frame in use.
  _screen = size;
  try {
    CreateFrame();
  } catch (...) {
    _screen = old;
    throw;
  }
}

Rect HeadlessPlatform::SafeArea() const {
  return _safeArea ? *_safeArea : Platform::SafeArea();
}

bool HeadlessPlatform::TakeRedrawRequest() {
  return std::exchange(_redraw, false);
}

void HeadlessPlatform::PointerDown(Vec2 position, PointerButton button) {
  QueueInput(InputEvent::Pointer(PointerPhase::Down, PointerEvent::kMousePointer, button, position, false));
}

void HeadlessPlatform::PointerUp(Vec2 position, PointerButton button) {
  QueueInput(InputEvent::Pointer(PointerPhase::Up, PointerEvent::kMousePointer, button, position, false));
}

void HeadlessPlatform::PointerMove(Vec2 position) {
  QueueInput(InputEvent::Pointer(PointerPhase::Move, PointerEvent::kMousePointer, PointerButton::Left,
                                 position, false));
}

void HeadlessPlatform::PointerCancel(Vec2 position) {
  QueueInput(InputEvent::Pointer(PointerPhase::Cancel, PointerEvent::kMousePointer, PointerButton::Left,
                                 position, false));
}

void HeadlessPlatform::TouchDown(int finger, Vec2 position) {
  QueueInput(InputEvent::Pointer(PointerPhase::Down, finger, PointerButton::Left, position, true));
}

void HeadlessPlatform::TouchUp(int finger, Vec2 position) {
  QueueInput(InputEvent::Pointer(PointerPhase::Up, finger, PointerButton::Left, position, true));
}

void HeadlessPlatform::TouchMove(int finger, Vec2 position) {
  QueueInput(InputEvent::Pointer(PointerPhase::Move, finger, PointerButton::Left, position, true));
}

void HeadlessPlatform::Wheel(Vec2 position, Vec2 notches) {
  QueueInput(InputEvent::Scroll(position, notches));
}

void HeadlessPlatform::KeyDown(Key key) {
  QueueInput(InputEvent::KeyEvent(key, true));
}

void HeadlessPlatform::KeyUp(Key key) {
  QueueInput(InputEvent::KeyEvent(key, false));
}

void HeadlessPlatform::TypeText(std::string_view utf8) {
  // Split as SDL does: at most 31 bytes a piece, never inside a character.
  while (!utf8.empty()) {
    // The loop below backs up while the byte after the cut is a UTF-8 continuation byte
    // (10xxxxxx). With 30 ASCII letters and a three-byte character, n starts at 31; byte 31 is a
    // continuation, byte 30 a lead byte, so the pieces are 30 and 3 bytes.
    std::size_t n = std::min<std::size_t>(utf8.size(), 31);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    // Reached when bytes 1 to 31 are all continuations, which valid UTF-8 can't contain. Cutting
    // at 31 anyway keeps the loop moving, where 0 would repeat forever.
    if (n == 0) n = std::min<std::size_t>(utf8.size(), 31);
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    std::memcpy(e.text.data(), utf8.data(), n);
    e.text[n] = '\0';
    QueueInput(e);
    utf8.remove_prefix(n);
  }
}

void HeadlessPlatform::PollInput(std::vector<InputEvent>& out) {
  out.insert(out.end(), _queued.begin(), _queued.end());
  _queued.clear();
  if (_watchSignals) {
    // SDL notes a signal and turns it into SDL_QUIT while pumping, so the pump has to come before
    // the check.
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) {
      SDL_FlushEvent(SDL_QUIT);
      // Calls the base version directly, so a signal doesn't raise the count that QuitRequestCount
      // reports.
      Platform::RequestQuit();
    }
  }
}

void HeadlessPlatform::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Not opening '{}': only links with a scheme are opened", url);
    return;
  }
  _urls.emplace_back(url);
}

void HeadlessPlatform::Share(const ShareRequest& request) {
  // Recorded even when no outcome is set, and before NotifyShareOutcome, so the list already holds
  // the request when the outcome goes out.
  _shares.push_back(request);
  if (!_shareKind) return;
  ShareOutcome outcome;
  outcome.kind = *_shareKind;
  outcome.file = request.file;
  outcome.folder = request.file.parent_path();
  outcome.detail = _shareDetail;
  NotifyShareOutcome(outcome);
}

void HeadlessPlatform::RequestQuit() {
  ++_quitRequests;
  Platform::RequestQuit();
}

void HeadlessPlatform::ClearRequests() {
  _urls.clear();
  _shares.clear();
  _quitRequests = 0;
}

}  // namespace engine
