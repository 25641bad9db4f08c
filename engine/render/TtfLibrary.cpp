/*
 * Defines SDL_ttf's functions itself and passes each call to the real library, opened at run time.
 * The first call that needs it goes through Library, which loads a table of function pointers once
 * and keeps either the full table or the reason it failed. Most of the forwarding functions ask
 * Missing first and, without a library, return a failure value with the reason in SDL's error.
 * Adding a function takes a field in the table, a Resolve line and a forwarding function.
 */
#include "engine/render/TtfLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>

namespace engine::render {
namespace {

// Once loaded, either `error` is empty and every pointer is set, or `error` tells why and all are
// null.
struct Functions {
  void* handle = nullptr;
  std::string error;
  decltype(&::TTF_Init) init = nullptr;
  decltype(&::TTF_Quit) quit = nullptr;
  decltype(&::TTF_OpenFont) openFont = nullptr;
  decltype(&::TTF_OpenFontRW) openFontRw = nullptr;
  decltype(&::TTF_CloseFont) closeFont = nullptr;
  decltype(&::TTF_SetFontSize) setFontSize = nullptr;
  decltype(&::TTF_SetFontStyle) setFontStyle = nullptr;
  decltype(&::TTF_SetFontHinting) setFontHinting = nullptr;
  decltype(&::TTF_FontFaceFamilyName) faceFamilyName = nullptr;
  decltype(&::TTF_FontFaceStyleName) faceStyleName = nullptr;
  decltype(&::TTF_SizeUTF8) sizeUtf8 = nullptr;
  decltype(&::TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
  decltype(&::TTF_FontLineSkip) lineSkip = nullptr;
  decltype(&::TTF_FontHeight) height = nullptr;
  decltype(&::TTF_FontAscent) ascent = nullptr;
};

// Lets IsOpen and TTF_Quit ask, from any thread, without opening the library. Set after a
// successful load and not cleared again.
std::atomic<bool> g_open{false};

template <typename F>
void Resolve(Functions& f, const char* soname, const char* name, F& out) {
  // Looked up in the handle, not in the whole program, where the same names are the forwarding
  // functions below and a call could come back to itself.
  out = reinterpret_cast<F>(::dlsym(f.handle, name));
  if (!out && f.error.empty()) f.error = std::string(soname) + " lacks " + name;
}

// Every function or none: a library that lacks one is not used at all.
Functions Load(const char* soname) {
  Functions f;
  // RTLD_NOW makes an unresolved function fail here rather than at a later call; RTLD_LOCAL keeps
  // the library's names from serving libraries loaded after it.
  f.handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!f.handle) {
    const char* why = ::dlerror();
    f.error = std::string("cannot open ") + soname + ": " + (why ? why : "unknown error");
    return f;
  }
  Resolve(f, soname, "TTF_Init", f.init);
  Resolve(f, soname, "TTF_Quit", f.quit);
  Resolve(f, soname, "TTF_OpenFont", f.openFont);
  Resolve(f, soname, "TTF_OpenFontRW", f.openFontRw);
  Resolve(f, soname, "TTF_CloseFont", f.closeFont);
  Resolve(f, soname, "TTF_SetFontSize", f.setFontSize);
  Resolve(f, soname, "TTF_SetFontStyle", f.setFontStyle);
  Resolve(f, soname, "TTF_SetFontHinting", f.setFontHinting);
  Resolve(f, soname, "TTF_FontFaceFamilyName", f.faceFamilyName);
  Resolve(f, soname, "TTF_FontFaceStyleName", f.faceStyleName);
  Resolve(f, soname, "TTF_SizeUTF8", f.sizeUtf8);
  Resolve(f, soname, "TTF_RenderUTF8_Blended", f.renderUtf8Blended);
  Resolve(f, soname, "TTF_FontLineSkip", f.lineSkip);
  Resolve(f, soname, "TTF_FontHeight", f.height);
  Resolve(f, soname, "TTF_FontAscent", f.ascent);
  // The new table takes a copy of the error before it replaces the old one, so the message
  // survives while the pointers found go back to null.
  if (!f.error.empty()) f = Functions{nullptr, f.error};
  return f;
}

// Opened once, by the first call that needs it, from whichever thread makes it; never closed (what it
// allocated for the process stays reachable from its own globals).
const Functions& Library() {
  static Functions f;
  static std::once_flag once;
  // A failure is kept as well: later calls get the same error without another try. `g_open` is set
  // only once `f` is complete.
  std::call_once(once, [] {
    f = Load(BRELVIN_SDL_TTF_SONAME);
    if (f.error.empty()) g_open = true;
  });
  return f;
}

// Calls made before a font exists tell why when the library is missing; the others only ever get a font
// that the library made, so it is open by then.
bool Missing(const Functions& f) {
  if (f.error.empty()) return false;
  // The "%s" keeps a percent sign in the message from being read as a format.
  SDL_SetError("%s", f.error.c_str());
  return true;
}

// Gives 0 when the file cannot be examined. Multiplying after each value makes their order count,
// and stat follows links, so a soname link gives the identity of the file it leads to.
std::uint64_t FileIdentity(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return 0;
  std::uint64_t h = 1469598103934665603ULL;
  for (const std::uint64_t v :
       {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtime)})
    h = (h ^ v) * 1099511628211ULL;
  return h;
}

}  // namespace

std::uint64_t TtfLibrary::Identity() {
  // Worked out once per process: a library replaced while the program runs shows at the next
  // start. A missing file still takes part, as 0.
  static const std::uint64_t identity = [] {
    std::uint64_t h = 0x7474665F6C6962ULL;
    for (const char* file :
         {BRELVIN_SDL_TTF_DIR "/" BRELVIN_SDL_TTF_SONAME, BRELVIN_FREETYPE_FILE, BRELVIN_HARFBUZZ_FILE})
      h = (h ^ FileIdentity(file)) * 0x9E3779B97F4A7C15ULL;
    return h;
  }();
  return identity;
}

bool TtfLibrary::IsOpen() {
  return g_open;
}

bool TtfLibrary::Open() {
  return Library().error.empty();
}

const std::string& TtfLibrary::Error() {
  return Library().error;
}

const char* TtfLibrary::Soname() {
  return BRELVIN_SDL_TTF_SONAME;
}

// Loads into a table of its own, so neither Library's table nor `g_open` changes.
bool TtfLibrary::Probe(const char* soname, std::string& error) {
  const Functions f = Load(soname);
  error = f.error;
  // Left open: a library the process has once opened costs nothing more, and closing one that the app's
  // own copy shares would be worse.
  return f.error.empty();
}

}  // namespace engine::render

// SDL_ttf's own names and signatures: the app's calls land here and go on to the library.
extern "C" {

int SDLCALL TTF_Init(void) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f)) return -1;
  return f.init();
}

void SDLCALL TTF_Quit(void) {
  // Never opens the library only to close it.
  if (!engine::render::g_open) return;
  engine::render::Library().quit();
}

TTF_Font* SDLCALL TTF_OpenFont(const char* file, int ptsize) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f)) return nullptr;
  return f.openFont(file, ptsize);
}

TTF_Font* SDLCALL TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f)) {
    // With `freesrc` set the stream is the callee's to close even on failure; a caller that passed
    // it will not.
    if (freesrc && src) SDL_RWclose(src);
    return nullptr;
  }
  return f.openFontRw(src, freesrc, ptsize);
}

// A null font must not open the library. Any other was made by it, so the table is complete and
// needs no check.
void SDLCALL TTF_CloseFont(TTF_Font* font) {
  if (font) engine::render::Library().closeFont(font);
}

int SDLCALL TTF_SetFontSize(TTF_Font* font, int ptsize) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f)) return -1;
  return f.setFontSize(font, ptsize);
}

void SDLCALL TTF_SetFontStyle(TTF_Font* font, int style) {
  const auto& f = engine::render::Library();
  if (!engine::render::Missing(f)) f.setFontStyle(font, style);
}

void SDLCALL TTF_SetFontHinting(TTF_Font* font, int hinting) {
  const auto& f = engine::render::Library();
  if (!engine::render::Missing(f)) f.setFontHinting(font, hinting);
}

const char* SDLCALL TTF_FontFaceFamilyName(const TTF_Font* font) {
  const auto& f = engine::render::Library();
  return engine::render::Missing(f) ? nullptr : f.faceFamilyName(font);
}

const char* SDLCALL TTF_FontFaceStyleName(const TTF_Font* font) {
  const auto& f = engine::render::Library();
  return engine::render::Missing(f) ? nullptr : f.faceStyleName(font);
}

// On failure `w` and `h` stay as they were, so a caller has to look at the result first, as
// TextCache's Width does.
int SDLCALL TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f)) return -1;
  return f.sizeUtf8(font, text, w, h);
}

SDL_Surface* SDLCALL TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f)) return nullptr;
  return f.renderUtf8Blended(font, text, fg);
}

// The metrics have no failure value of their own: without a library they are 0, with the reason in
// SDL's error.
int SDLCALL TTF_FontLineSkip(const TTF_Font* font) {
  const auto& f = engine::render::Library();
  return engine::render::Missing(f) ? 0 : f.lineSkip(font);
}

int SDLCALL TTF_FontHeight(const TTF_Font* font) {
  const auto& f = engine::render::Library();
  return engine::render::Missing(f) ? 0 : f.height(font);
}

int SDLCALL TTF_FontAscent(const TTF_Font* font) {
  const auto& f = engine::render::Library();
  return engine::render::Missing(f) ? 0 : f.ascent(font);
}

}  // extern "C"
