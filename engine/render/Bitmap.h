#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine::render {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(Rgba, Rgba) = default;
};

// An image in memory, 8-bit RGBA, rows from the top. What an off-screen render gives back, and what gets
// encoded to PNG or JPEG.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height);
  // Takes ownership of `surface`, converting it to RGBA when it is in another format.
  explicit Bitmap(SDL_Surface* surface);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap();

  // Decodes a PNG or JPEG file; nothing when it cannot be read.
  static std::optional<Bitmap> Load(const std::filesystem::path& path);
  // Draws an SVG file at `width`×`height` pixels; nothing when it cannot be read or holds no drawing.
  static std::optional<Bitmap> LoadSvg(const std::filesystem::path& path, int width, int height);

  bool Empty() const { return _surface == nullptr; }
  int Width() const;
  int Height() const;
  // (0, 0) is the top-left pixel, as in the files.
  Rgba Pixel(int x, int y) const;
  SDL_Surface* Surface() const { return _surface; }

  // Each reports failure in the log and returns false; a failed write leaves no partial file behind.
  bool SavePng(const std::filesystem::path& path) const;
  bool SaveJpeg(const std::filesystem::path& path, int quality = 75) const;
  // The encoded bytes; empty on failure.
  std::string EncodePng() const;
  std::string EncodeJpeg(int quality = 75) const;

 private:
  SDL_Surface* _surface = nullptr;
};

}  // namespace engine::render
