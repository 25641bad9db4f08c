#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace engine::render {

// The frame a run last showed, kept in the cache folder, so that the next start draws only what differs from
// it. With the pixels go, per object, the boxes it covered and a hash of what drew it (its graphic's inputs,
// its place in the tree); and two keys: one of what every pixel depends on (the screen's size, the program
// and the libraries that draw, the fonts), which must match for the entry to be used at all, and one of the
// whole scene, equal when nothing differs. A start then redraws, as any frame does, only where the objects
// whose hash differs were and are: a sheet as it was left costs no sprite read and no text shaped.
//
// One entry per screen size ("frame-WxH.snapshot"). Nothing in it is trusted: an entry whose header, size,
// key or checksums do not match is ignored, and the frame is drawn whole as if there were none.
class FrameSnapshot {
 public:
  struct Key {
    std::uint64_t a = 0, b = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Keys {
    Key frame;  // of what every pixel depends on
    Key scene;  // of every object drawn
    friend bool operator==(const Keys&, const Keys&) = default;
  };
  // An object as the frame drew it: the hash of what drew it, and the pixels [x0, x1) x [y0, y1) that its own
  // graphic and its whole tree covered.
  struct Record {
    std::uint64_t hash = 0;
    std::int32_t id = 0;
    std::int32_t own[4] = {};
    std::int32_t tree[4] = {};
    std::int32_t unused = 0;
  };
  // Rows are read and written in bands of this many: a band's buffer is all the memory a read or a write
  // takes beyond the frame itself.
  static constexpr int kBandRows = 16;

  explicit FrameSnapshot(std::filesystem::path folder);

  std::filesystem::path EntryPath(int width, int height) const;
  // The keys of the entry kept for that size, when its header is sound.
  std::optional<Keys> KeptKeys(int width, int height) const;

  // Reads the entry for `width`x`height` when its frame key is `key`: each band of rows is checked and then
  // handed to `band` as the file holds it (ARGB8888, `pitch` bytes a row), for it to copy where it goes;
  // false stops the read. The records when every check passed; nothing otherwise, in which case bands may
  // have been handed over already and the frame must be drawn whole.
  using BandCopy = std::function<bool(int y, int rows, const void* pixels, int pitch)>;
  std::optional<std::vector<Record>> Load(int width, int height, Key key, const BandCopy& band) const;

  // Keeps a frame: `read` fills each band of rows (ARGB8888, `pitch` bytes a row) and says whether it could.
  using BandSource = std::function<bool(int y, int rows, void* pixels, int pitch)>;
  bool Store(int width, int height, Keys keys, const std::vector<Record>& records, const BandSource& read);

 private:
  std::filesystem::path _folder;
  bool _warned = false;
};

}  // namespace engine::render
