#pragma once

#include "engine/platform/InputEvent.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Renderer;

namespace engine {

// What the frame loop needs from a backend on top of the platform services: input, a renderer to draw
// with, presenting, and frame pacing.
class Backend : public Platform {
 public:
  // Appends the input that arrived since the last call. Window and lifecycle events are handled inside
  // (pause, quit, resize) and do not show up here.
  virtual void PollInput(std::vector<InputEvent>& out) = 0;
  virtual SDL_Renderer* Renderer() const = 0;
  // Changes whenever the renderer's textures were lost, so caches know to start over.
  virtual std::uint64_t RendererGeneration() const = 0;
  // True when the screen's content was lost (exposed, resized) and must be drawn again.
  virtual bool TakeRedrawRequest() = 0;
  // False while nobody can see what is drawn (a minimised or hidden window): the loop then draws nothing and
  // keeps what changed for the first frame back.
  virtual bool ScreenVisible() const { return true; }
  // Shows what was drawn since the last present.
  virtual void Present() = 0;
  // Blocks until the next frame is due under the target frame rate; the headless backend never waits.
  virtual void WaitForNextFrame() = 0;
  // Nothing needs a frame for `seconds` (nothing: until something happens): blocks until input or a window
  // event arrives or that time has passed, and returns the seconds it waited. The headless backend, whose
  // clock only moves when told, never waits.
  virtual double WaitIdle(std::optional<double> /*seconds*/) { return 0; }
  virtual bool IsHeadless() const = 0;
  // Called once per frame by the loop; lets the backend reap finished helpers and the like.
  virtual void EndFrame() {}
  // An input field has the keyboard focus: the backend starts (or stops) delivering typed text.
  virtual void SetTextInputActive(bool /*active*/) {}

  // Where the app keeps what it can always make again (rasterised sprites, where the fonts are), set
  // before the App is built; none (tests, by default): nothing is kept.
  const std::optional<std::filesystem::path>& CacheFolder() const { return _cacheFolder; }
  void SetCacheFolder(std::optional<std::filesystem::path> folder) { _cacheFolder = std::move(folder); }

 private:
  std::optional<std::filesystem::path> _cacheFolder;
};

}  // namespace engine
