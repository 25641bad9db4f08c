#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Sprite;
}

namespace engine::render {

class SpriteDiskCache;
class SvgBands;

// Textures of sprites rasterised at the pixel size they are drawn at: an SVG is rasterised again for each
// size (so it stays sharp at any scale), a PNG is loaded once and scaled by the renderer. Entries not used
// for a while are dropped once the cache grows past its budget.
class SpriteCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;  // of the texture, which for an SVG keeps the drawing's aspect inside the size asked
    int height = 0;
    std::uint64_t lastUsed = 0;
    // Every pixel fully opaque: drawn over an opaque frame, it needs no blending.
    bool opaque = false;
    // Names this texture for as long as the cache lives (a texture's address may be reused).
    std::uint64_t serial = 0;
    // A large rect of texels that are all fully opaque (empty when there is none worth copying alone), in
    // the texture's pixels from its top left: drawn over an opaque frame it needs no blending either.
    int solidX = 0, solidY = 0, solidW = 0, solidH = 0;
  };

  explicit SpriteCache(SDL_Renderer* renderer, std::size_t budget = 512);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture for `sprite` drawn `width`×`height` pixels; nullptr when the file cannot be rasterised
  // (warned once per sprite).
  const Entry* Get(const Sprite& sprite, int width, int height);
  // What the sprite's pixels come from, stable from one run to the next while its file is unchanged: an
  // SVG's content hash and size, another file's identity on disk; 0 when it cannot be read.
  std::uint64_t Identity(const Sprite& sprite);
  // A frame about to draw `sprite` at that size says so first; StartPrefetched then rasterises the SVGs so
  // named that are neither here nor on disk, on worker threads, all at once (each the same pixels as Get
  // alone would make), and Get takes each in draw order. What is not drawn after all is dropped at
  // EndFrame.
  void Prefetch(const Sprite& sprite, int width, int height);
  // Whether workers were started.
  bool StartPrefetched();
  // `base` (an entry of this cache) stretched to `width`×`height` pixels from its part `source`, for the
  // software renderer: it clips a stretched draw by moving where it samples the texture, so a picture drawn
  // again in part (a partial redraw) would not match the whole one, and it stretches through its slowest
  // blitters. A texture of the drawn size is copied one texel to a pixel whatever the clip. Nullptr when
  // this renderer is not the software one or the texture cannot be read.
  const Entry* Stretched(const Entry& base, int sourceX, int sourceY, int sourceW, int sourceH, int width,
                         int height);
  // `base` (an entry of this cache) with every texel multiplied by the colour and alpha (r, g, b, a, 0 to
  // 255), as the software renderer multiplies them on each draw: its blitter for a tinted or faded draw
  // does per pixel what its plain blend does several times faster. Every tinted draw goes through such a
  // copy, so that a picture never depends on what was drawn before it. Nullptr when this renderer is not
  // the software one or the texture cannot be read.
  const Entry* Tinted(const Entry& base, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Drops least recently used textures past the budget. Call once per rendered frame.
  void EndFrame();
  void Clear();
  std::size_t Size() const { return _entries.size(); }
  std::uint64_t Rasterisations() const { return _rasterisations; }
  // Keeps rasterised SVGs in `folder` and looks there before rasterising (see SpriteDiskCache). With nothing
  // kept there yet, SDL_image is opened on a thread of its own from here on, unless the caller opens it
  // ahead itself (`openRasteriserAhead` false; see RasterisesEverything).
  void UseDiskCache(const std::filesystem::path& folder, bool openRasteriserAhead = true);
  // Whether a start with its disk cache in `folder` rasterises every sprite: nothing is kept there yet.
  static bool RasterisesEverything(const std::filesystem::path& folder);
  const SpriteDiskCache* DiskCache() const { return _disk.get(); }
  // SVG pictures taken from the disk cache instead of rasterised.
  std::uint64_t DiskLoads() const { return _diskLoads; }
  // Lookups of Get, for checking that a draw asks once.
  std::uint64_t Lookups() const { return _lookups; }

  // Whether the renderer is the software one.
  bool Software() const { return _software; }

  static constexpr int kMaxSide = 4096;

 private:
  struct Key {
    int sprite;
    int width;
    int height;
    friend bool operator==(Key, Key) = default;
  };
  struct KeyHash {
    std::size_t operator()(Key k) const noexcept {
      return std::hash<std::uint64_t>{}(
          (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.sprite)) << 32) ^
          (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 16) ^
          static_cast<std::uint32_t>(k.height));
    }
  };
  Entry* Load(const Sprite& sprite, int width, int height, bool svg);
  struct SvgSource {
    std::uint64_t hash;
    std::uint64_t size;
  };
  // Makes the texture of a picture just drawn or decoded (freed here), keeps it on disk when it is an
  // SVG's, and adds it to the cache.
  Entry* FromSurface(const Sprite& sprite, int width, int height, SDL_Surface* surface,
                     std::optional<SvgSource> svg);
  // A picture in the frame's order with what is known of its pixels, before it has a texture.
  struct Prepared {
    SDL_Surface* surface = nullptr;  // owned
    SDL_Surface* argb = nullptr;     // the same pixels in ARGB8888, owned when it is not `surface`
    bool inOrder = false;            // `argb` is there and its pixels can be read as they are
    Entry entry;                     // size, opacity and opaque middle
    void Free();
  };
  // Safe on any thread.
  static Prepared Prepare(SDL_Surface* surface);
  // The same for a picture already in the frame's order whose opacity is known.
  static Prepared PrepareInOrder(SDL_Surface* argb, bool opaque);
  // An SVG's bytes drawn at that size: in bands one after the other when it is large (so that it is the
  // very picture the workers make of it in bands), else in one piece. Safe on any thread; the error is
  // SDL_image's when there is no picture.
  static Prepared DrawSvg(const std::string& bytes, int width, int height, std::string& error);
  // Large pictures are cut in this many bands whatever the number of threads that draw them, so that a
  // picture is the same on every machine and run.
  static constexpr int kBands = 8;
  // `texture`: one made ahead for the picture (see TakeJob), used when it fits, else destroyed.
  Entry* Finish(const Sprite& sprite, int width, int height, Prepared prepared, std::optional<SvgSource> svg,
                SDL_Texture* texture = nullptr);
  struct Job {
    enum class State { Waiting, Unreadable, Failed, Drawn };
    std::string file;
    std::optional<std::string> bytes;  // when read already
    int width = 0, height = 0;
    State state = State::Waiting;
    SvgSource svg{};
    Prepared prepared;
    std::string error;
    bool done = false;  // under _jobsMutex
    // A large picture drawn in bands, each a work item of its own; the last band done joins them.
    std::unique_ptr<SvgBands> bands;
    std::atomic<int> bandsLeft{0};
    int pictureWidth = 0, pictureHeight = 0;  // the bands' whole picture
    // Made by the frame while it waited for the last bands (this thread's alone).
    SDL_Texture* texture = nullptr;
  };
  static void Work(Job& job);
  // After the last band of `job`.
  static void JoinBands(Job& job);
  // What the workers (and the frame, while it waits for one) take in turn: a job, or one band of it.
  struct Item {
    std::shared_ptr<Job> job;
    int band = -1;
  };
  struct Items {
    std::vector<Item> items;
    std::atomic<std::size_t> next{0};
  };
  // Runs the next item not taken yet; false when every one is taken.
  bool RunNext(Items& items);
  std::shared_ptr<Items> _items;
  // Pictures being kept on disk by a writer thread of their own, so that the frame does not wait on the
  // disk: every write is done by the end of the frame after the one that made it (or when the cache is
  // cleared or goes).
  struct PendingWrite {
    std::uint64_t hash = 0, size = 0;
    int width = 0, height = 0;
    bool opaque = false;
    Prepared prepared;
  };
  void QueueWrite(PendingWrite write);
  // Writes what is queued; waits for more until told to close, unless `untilEmpty`.
  void WriteQueued(bool untilEmpty);
  void JoinWriter();
  std::deque<PendingWrite> _writes;
  std::vector<int> _writeErrors;
  std::mutex _writeMutex;
  std::condition_variable _writeReady;
  bool _writerClosing = false;
  std::thread _writer;
  std::uint64_t _writerFrame = 0;  // when it started
  // Opens SDL_image ahead on a start with nothing on disk.
  std::thread _opener;
  // The hash and size of an SVG sprite's file, read once per sprite (`bytes` holds the file when it was
  // read by this call); nothing when it cannot be read or holds no drawing (warned, the sprite failed).
  std::optional<SvgSource> SourceOf(const Sprite& sprite, std::optional<std::string>& bytes);
  std::unordered_map<int, SvgSource> _svgSources;
  Entry* TakeJob(const Sprite& sprite, int width, int height, Job& job);
  void JoinWorkers();
  static constexpr std::size_t kMaxWorkers = 8;
  Entry* Keep(int id, int width, int height, Entry made);
  SDL_Texture* MakeTexture(SDL_Surface* surface, SDL_Texture* madeAhead = nullptr);
  template <typename Map, typename K>
  void Evict(Map& entries, std::vector<std::pair<std::uint64_t, K>>& scratch, std::size_t budget);

  struct StretchKey {
    std::uint64_t base;  // serial
    int x, y, w, h;      // of the base texture
    int width, height;
    friend bool operator==(const StretchKey&, const StretchKey&) = default;
  };
  struct StretchHash {
    std::size_t operator()(const StretchKey& k) const noexcept {
      std::size_t h = std::hash<std::uint64_t>{}(k.base);
      for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
      return h;
    }
  };

  SDL_Renderer* _renderer;
  std::size_t _budget;
  std::uint64_t _frame = 1;
  std::uint64_t _rasterisations = 0;
  std::uint64_t _lookups = 0;
  // Per sprite id: whether its file is an SVG, and whether it failed (one lookup instead of a file-name
  // test and a second table on every draw).
  struct Kind {
    bool known = false;
    bool svg = false;
    bool failed = false;
  };
  Kind& KindOf(const Sprite& sprite);
  std::unordered_map<int, Kind> _kinds;
  std::unordered_map<Key, Entry, KeyHash> _entries;
  std::unique_ptr<SpriteDiskCache> _disk;
  std::uint64_t _diskLoads = 0;
  std::vector<std::pair<std::uint64_t, Key>> _scratch;
  // Whether the renderer is the software one, whose textures can be read back (they are kept streaming).
  bool _software = false;
  std::uint64_t _serials = 0;
  std::unordered_map<StretchKey, Entry, StretchHash> _stretched;
  std::vector<std::pair<std::uint64_t, StretchKey>> _stretchScratch;
  // Keyed by the base's serial and the tint packed in x.
  std::unordered_map<StretchKey, Entry, StretchHash> _tinted;
  // Pictures asked ahead: being made on workers, or made and not yet taken.
  std::unordered_map<Key, std::shared_ptr<Job>, KeyHash> _jobs;
  std::vector<std::pair<Key, std::shared_ptr<Job>>> _batch;  // asked ahead, not started
  // What the disk said of each file and size asked ahead in this round (true: it has it).
  struct DiskKey {
    std::uint64_t hash, size;
    int width, height;
    friend bool operator==(const DiskKey&, const DiskKey&) = default;
  };
  struct DiskKeyHash {
    std::size_t operator()(const DiskKey& k) const noexcept {
      return std::hash<std::uint64_t>{}(
          k.hash ^ (k.size << 40) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 20) ^
          static_cast<std::uint32_t>(k.height));
    }
  };
  std::unordered_map<DiskKey, bool, DiskKeyHash> _diskChecked;
  std::vector<std::thread> _workers;
  std::mutex _jobsMutex;
  std::condition_variable _jobsDone;
};

}  // namespace engine::render
