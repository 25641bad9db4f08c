#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::render {

// Rasterised sprites kept on disk between runs, so that a start-up does not rasterise its SVGs again. An
// entry is named by the drawing's content hash and the pixel size asked for, and carries them again inside
// with the rasteriser's version, the picture's size and a checksum of its pixels: an entry that does not
// match in every point (truncated, damaged, stale, another drawing's) is ignored and written again.
//
// Nothing in the folder is trusted: an entry is read only if it is a regular file (never through a link,
// never blocking on a FIFO), and written through a temporary of our own (O_CREAT|O_EXCL|O_NOFOLLOW) renamed
// over it; an entry that is not a regular file is left alone. Not being able to write is told once, and
// sprites are then drawn without the cache.
class SpriteDiskCache {
 public:
  explicit SpriteDiskCache(std::filesystem::path folder);

  // $XDG_CACHE_HOME/brelvin, else ~/.cache/brelvin; nothing when neither names an absolute folder other
  // than the filesystem's root.
  static std::optional<std::filesystem::path> DefaultFolder();

  const std::filesystem::path& Folder() const { return _folder; }
  // Of a drawing's bytes; stable from one run to the next.
  static std::uint64_t ContentHash(std::string_view bytes);
  // The entry's file for a drawing of `hash` asked at `width`x`height`.
  std::filesystem::path EntryPath(std::uint64_t hash, int width, int height) const;

  // Whether an entry for the drawing asked at that size is there with a sound header (its pixels are
  // checked only when read). Safe to call from any thread.
  bool Has(std::uint64_t hash, std::uint64_t size, int width, int height) const;
  // The picture kept for the drawing asked at that size (an ARGB8888 surface the caller frees), or nullptr.
  SDL_Surface* Load(std::uint64_t hash, std::uint64_t size, int width, int height) const;
  // The same picture as a texture of `renderer` (the caller destroys it), the very texture its surface
  // would make; read straight into it where the renderer keeps its pixels in memory, so that no second
  // copy of it is ever made. `look`, when given, sees the checked pixels (ARGB8888, rows `pitch` bytes
  // apart, and whether all are opaque) once, while they are still in memory.
  struct Loaded {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque, as found when the entry was written
  };
  using PixelLook = std::function<void(const void* pixels, int pitch, int width, int height, bool opaque)>;
  std::optional<Loaded> LoadTexture(SDL_Renderer* renderer, std::uint64_t hash, std::uint64_t size, int width,
                                    int height, const PixelLook& look = {}) const;
  // Keeps `surface`; false when it could not be written.
  bool Store(std::uint64_t hash, std::uint64_t size, int width, int height, SDL_Surface* surface);
  // Keeps an ARGB8888 picture of `pictureWidth`x`pictureHeight` whose opacity the caller has already found.
  bool Store(std::uint64_t hash, std::uint64_t size, int width, int height, const void* pixels, int pitch,
             int pictureWidth, int pictureHeight, bool opaque);
  // The same without a word in the log, safe to call from any thread (one write at a time): 0 when kept,
  // else the error (an errno value) to hand to CannotWrite on the thread that logs.
  int Write(std::uint64_t hash, std::uint64_t size, int width, int height, const void* pixels, int pitch,
            int pictureWidth, int pictureHeight, bool opaque);
  // Tells once that the cache cannot be written, and why.
  void CannotWrite(int error);
  // Whether the folder holds no entry at all (it may not exist yet): a start that will rasterise them all.
  bool Empty() const;
  // Whether every pixel of `surface` is fully opaque (a surface without an alpha channel always is).
  static bool Opaque(SDL_Surface* surface);
  // The same for ARGB8888 pixels, rows `pitch` bytes apart.
  static bool Opaque(const void* pixels, int pitch, int width, int height);

 private:
  bool EnsureFolder();
  struct Opened;
  std::optional<Opened> Open(std::uint64_t hash, std::uint64_t size, int width, int height) const;

  std::filesystem::path _folder;
  std::mutex _writing;  // around the folder's making and each write
  bool _folderReady = false;
  bool _warned = false;
};

}  // namespace engine::render
