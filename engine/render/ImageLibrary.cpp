#include "engine/render/ImageLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <string>

namespace engine::render {
namespace {

struct Functions {
  void* handle = nullptr;
  std::string error;
  SDL_Surface*(SDLCALL* loadSizedSvg)(SDL_RWops*, int, int) = nullptr;
  SDL_Surface*(SDLCALL* load)(const char*) = nullptr;
  int(SDLCALL* savePng)(SDL_Surface*, SDL_RWops*, int) = nullptr;
  int(SDLCALL* saveJpg)(SDL_Surface*, SDL_RWops*, int, int) = nullptr;
  const SDL_version*(SDLCALL* linkedVersion)() = nullptr;
};

std::atomic<bool> g_open{false};

template <typename F>
void Resolve(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  if (!out && error.empty()) error = std::string("SDL_image lacks ") + name;
}

// Opened once, on the first call that needs it, from whichever thread makes it.
const Functions& Library() {
  static Functions f;
  static std::once_flag once;
  std::call_once(once, [] {
    f.handle = ::dlopen(BRELVIN_SDL_IMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!f.handle) {
      const char* why = ::dlerror();
      f.error = std::string("cannot open " BRELVIN_SDL_IMAGE_SONAME ": ") + (why ? why : "unknown error");
      return;
    }
    Resolve(f.handle, "IMG_LoadSizedSVG_RW", f.loadSizedSvg, f.error);
    Resolve(f.handle, "IMG_Load", f.load, f.error);
    Resolve(f.handle, "IMG_SavePNG_RW", f.savePng, f.error);
    Resolve(f.handle, "IMG_SaveJPG_RW", f.saveJpg, f.error);
    Resolve(f.handle, "IMG_Linked_Version", f.linkedVersion, f.error);
    g_open = true;
  });
  return f;
}

// The library's error, as SDL_image would report its own; nullptr when the function is there.
template <typename F>
bool Missing(const Functions& f, F function) {
  if (function) return false;
  SDL_SetError("%s", f.error.empty() ? "SDL_image is not available" : f.error.c_str());
  return true;
}

// Of the SDL_image this program would open: folded from its file's identity (the soname's link followed).
std::uint32_t FileIdentity(const struct stat& st) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const std::uint64_t v :
       {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtime)}) {
    h ^= v;
    h *= 1099511628211ULL;
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

std::uint32_t ImageLibrary::Identity() {
  // Asked for every sprite read from the disk cache: the library is looked at once a run.
  static const std::uint32_t identity = [] {
    struct stat st {};
    if (::stat(BRELVIN_SDL_IMAGE_DIR "/" BRELVIN_SDL_IMAGE_SONAME, &st) == 0) return FileIdentity(st);
    // The library lives elsewhere (a moved install): its own version, which opens it.
    const Functions& f = Library();
    if (!f.linkedVersion) return 0u;
    const SDL_version* v = f.linkedVersion();
    return 0x80000000u | (std::uint32_t{v->major} << 16) | (std::uint32_t{v->minor} << 8) | v->patch;
  }();
  return identity;
}

bool ImageLibrary::IsOpen() {
  return g_open;
}

bool ImageLibrary::Open() {
  return Library().error.empty();
}

}  // namespace engine::render

// SDL_image's own names and signatures: the app's calls land here and go on to the library.
extern "C" {

SDL_Surface* SDLCALL IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f, f.loadSizedSvg)) return nullptr;
  return f.loadSizedSvg(src, width, height);
}

SDL_Surface* SDLCALL IMG_Load(const char* file) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f, f.load)) return nullptr;
  return f.load(file);
}

int SDLCALL IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f, f.savePng)) {
    if (freedst && dst) SDL_RWclose(dst);
    return -1;
  }
  return f.savePng(surface, dst, freedst);
}

int SDLCALL IMG_SaveJPG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst, int quality) {
  const auto& f = engine::render::Library();
  if (engine::render::Missing(f, f.saveJpg)) {
    if (freedst && dst) SDL_RWclose(dst);
    return -1;
  }
  return f.saveJpg(surface, dst, freedst, quality);
}

const SDL_version* SDLCALL IMG_Linked_Version(void) {
  const auto& f = engine::render::Library();
  static const SDL_version none{0, 0, 0};
  return f.linkedVersion ? f.linkedVersion() : &none;
}

}  // extern "C"
