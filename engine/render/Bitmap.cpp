/*
 * Owns one SDL surface per image and moves pixels between files, memory and encoded bytes. Loaded
 * surfaces pass through ToRgba on their way into a Bitmap, so Pixel can count on four bytes a
 * pixel in r, g, b, a order. Saving goes the other way: SDL_image encodes into a string through
 * StringSink, and only a complete result reaches Platform::WriteAllBytes. An empty Bitmap,
 * default-made or moved from, has size zero, reads as transparent black and encodes to nothing.
 */
#include "engine/render/Bitmap.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::render {
namespace {

// Consumes its argument: the surface is either handed back as it is or freed after the copy. Null
// comes back for a null input or a failed conversion, which the loaders catch with Empty().
SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// An SDL_RWops that appends everything written to a string, so encoders can write to memory.
struct StringSink {
  static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Out(rw).size()); }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto& pos = Pos(rw);
    const auto size = static_cast<Sint64>(Out(rw).size());
    Sint64 target = whence == RW_SEEK_SET   ? offset
                    : whence == RW_SEEK_CUR ? static_cast<Sint64>(pos) + offset
                                            : size + offset;
    // A target beyond the end is allowed; the string grows only at the next write.
    if (target < 0) return -1;
    pos = static_cast<std::size_t>(target);
    return target;
  }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto& out = Out(rw);
    auto& pos = Pos(rw);
    const std::size_t n = size * count;
    // With 10 bytes held and `pos` at 8, writing 4 grows the string to 12 and overwrites the last
    // two; a gap left by a seek is filled with zeros.
    if (pos + n > out.size()) out.resize(pos + n);
    std::memcpy(out.data() + pos, data, n);
    pos += n;
    return count;
  }
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
  static std::string& Out(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
  static std::size_t& Pos(SDL_RWops* rw) { return *static_cast<std::size_t*>(rw->hidden.unknown.data2); }
};

// Borrows `out` and `pos`, so both must outlive the returned stream; closing it frees only the
// SDL_RWops.
SDL_RWops* OpenStringSink(std::string& out, std::size_t& pos) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = &StringSink::Size;
  rw->seek = &StringSink::Seek;
  rw->read = &StringSink::Read;
  rw->write = &StringSink::Write;
  rw->close = &StringSink::Close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->hidden.unknown.data2 = &pos;
  return rw;
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : _surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
  if (!_surface) throw std::runtime_error(std::string("cannot allocate an image: ") + SDL_GetError());
}

Bitmap::Bitmap(SDL_Surface* surface) : _surface(ToRgba(surface)) {}

Bitmap::Bitmap(Bitmap&& other) noexcept : _surface(std::exchange(other._surface, nullptr)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    if (_surface) SDL_FreeSurface(_surface);
    _surface = std::exchange(other._surface, nullptr);
  }
  return *this;
}

Bitmap::~Bitmap() {
  if (_surface) SDL_FreeSurface(_surface);
}

std::optional<Bitmap> Bitmap::LoadSvg(const std::filesystem::path& path, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // SDL_image leaks what it parsed from a file that holds no drawing; such a file is refused before it.
  if (bytes.find("<svg") == std::string::npos) return std::nullopt;
  // Reads `bytes` in place, so the string has to stay alive until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  // IMG_LoadSizedSVG_RW leaves the stream open, unlike the encoders below, which are told to close
  // theirs.
  SDL_RWclose(rw);
  if (!s) return std::nullopt;
  Bitmap b(s);
  if (b.Empty()) return std::nullopt;
  return b;
}

std::optional<Bitmap> Bitmap::Load(const std::filesystem::path& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return std::nullopt;
  Bitmap b(s);
  if (b.Empty()) return std::nullopt;
  return b;
}

int Bitmap::Width() const {
  return _surface ? _surface->w : 0;
}
int Bitmap::Height() const {
  return _surface ? _surface->h : 0;
}

Rgba Bitmap::Pixel(int x, int y) const {
  if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {};
  // Rows are `pitch` bytes apart, which may be more than width × 4: with a pitch of 16, pixel (2,
  // 1) starts at byte 16 + 8 = 24.
  const auto* row =
      static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::string Bitmap::EncodePng() const {
  std::string out;
  if (!_surface) return out;
  std::size_t pos = 0;
  SDL_RWops* rw = OpenStringSink(out, pos);
  // The 1 has SDL_image close the stream. Bytes already in `out` when encoding fails are dropped,
  // so the caller gets no half picture.
  if (!rw || IMG_SavePNG_RW(_surface, rw, 1) != 0) {
    Log::Error("Cannot encode PNG: {}", IMG_GetError());
    return {};
  }
  return out;
}

std::string Bitmap::EncodeJpeg(int quality) const {
  std::string out;
  if (!_surface) return out;
  std::size_t pos = 0;
  SDL_RWops* rw = OpenStringSink(out, pos);
  // JPEG has no alpha channel, so transparency is lost here.
  if (!rw || IMG_SaveJPG_RW(_surface, rw, 1, quality) != 0) {
    Log::Error("Cannot encode JPEG: {}", IMG_GetError());
    return {};
  }
  return out;
}

bool Bitmap::SavePng(const std::filesystem::path& path) const {
  const std::string bytes = EncodePng();
  return !bytes.empty() && Platform::WriteAllBytes(path, bytes);
}

bool Bitmap::SaveJpeg(const std::filesystem::path& path, int quality) const {
  const std::string bytes = EncodeJpeg(quality);
  return !bytes.empty() && Platform::WriteAllBytes(path, bytes);
}

}  // namespace engine::render
