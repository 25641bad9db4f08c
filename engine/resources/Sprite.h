#pragma once

#include <memory>
#include <string>
#include <utility>

namespace engine {

// A picture from assets/: the logical path it was asked by ("Sprites/House") and the file it resolved to
// (".svg" or ".png"). Cheap to copy. An empty Sprite stands for "no picture" (absent or missing file).
//
// What the renderer may rely on: File() is an existing absolute or root-relative path for a valid sprite;
// Id() is unique per resolved sprite for the life of the process (a key for the rasterised-texture cache,
// together with the drawn size).
class Sprite {
 public:
  struct Asset {
    std::string path;
    std::string file;
    int id = 0;
  };

  Sprite() = default;
  explicit Sprite(std::shared_ptr<const Asset> asset) : _asset(std::move(asset)) {}

  bool IsValid() const { return static_cast<bool>(_asset); }
  explicit operator bool() const { return IsValid(); }
  const std::string& Path() const;
  const std::string& File() const;
  int Id() const { return _asset ? _asset->id : 0; }

  friend bool operator==(const Sprite& a, const Sprite& b) { return a._asset == b._asset; }

 private:
  std::shared_ptr<const Asset> _asset;
};

}  // namespace engine
