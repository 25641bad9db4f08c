#pragma once

#include <cstdint>
#include <string>

namespace engine::render {

// SDL_ttf is opened the first time a font is, not when the app starts: a warm start shows the frame it kept
// and shapes no text, while the library and what it brings (FreeType, HarfBuzz, graphite2, libpng,
// brotli, GLib and PCRE2) cost every start the loading and binding of ten shared libraries. The app calls
// SDL_ttf's functions as usual; this layer stands for the few it uses and hands each call on once the
// library is open. When it cannot be opened, TTF_Init and the font openings fail the way SDL_ttf fails,
// the reason in SDL_GetError.
class TtfLibrary {
 public:
  // Names the installed SDL_ttf, FreeType and HarfBuzz, which draw the text's pixels, for keying what they
  // drew: it changes whenever one of them does. Read from their files, without opening them.
  static std::uint64_t Identity();
  // Whether this process has opened SDL_ttf.
  static bool IsOpen();
  // Opens it now if it is not yet; false when it cannot be (Error() says why).
  static bool Open();
  static const std::string& Error();
  // The file name the program opens SDL_ttf by ("libSDL2_ttf-2.0.so.0").
  static const char* Soname();
  // Whether the library named `soname` opens and has every function the app calls, without making it the
  // one the app uses; `error` says why not. For checking what a missing or wrong library is told as.
  static bool Probe(const char* soname, std::string& error);
};

}  // namespace engine::render
