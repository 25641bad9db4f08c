#pragma once

#include <cstdint>

namespace engine::render {

// SDL_image is opened the first time a picture is rasterised, decoded or encoded, not when the app starts:
// a warm start draws every sprite from the disk cache and never needs it, while the library and the
// decoders it brings (PNG, JPEG, TIFF, WebP and theirs) cost every start the loading and binding of eight
// shared libraries. The app calls SDL_image's functions as usual; this layer stands for the few it uses
// and hands each call to the library once it is open. When it cannot be opened they fail the way SDL_image
// fails, the reason in SDL_GetError.
class ImageLibrary {
 public:
  // Names the installed SDL_image, for keying what it made: it changes whenever the library does (a new
  // version, a rebuilt package). Read from the library's file where that can be seen, without opening it.
  static std::uint32_t Identity();
  // Whether this process has opened SDL_image.
  static bool IsOpen();
  // Opens it now rather than at the first call: a start that is going to rasterise opens it on a thread of
  // its own while it builds its scene. Safe from any thread; false when it cannot be opened.
  static bool Open();
};

}  // namespace engine::render
