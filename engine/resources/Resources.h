#pragma once

#include "engine/resources/Sprite.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Scene;

// Thrown by Resources::Instantiate for a path no factory was registered under.
class ResourceNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resources by path, as the app names them:
// - "Sprites/Name"   -> <assets>/Sprites/Name.svg, else .png (a path with its extension is taken as it is);
// - "Localization/strings.en" (any text) -> <assets>/Localization/strings.en.json, else .txt, else as it is;
// - "Prefabs/Name"   -> a C++ factory registered under that path, which builds an object subtree.
// A missing sprite is a warning once per path and an empty Sprite (which draws nothing).
//
// One per app (AppContext::Resources()): the app configures it once at start-up (SetAssetsRoot); a fresh
// one reads the default assets root and knows no prefab.
//
// What the renderer may rely on: Sprite::File() of a valid sprite exists (checked when resolved); rasterising
// is the renderer's business.
class Resources {
 public:
  // Builds the template's subtree below `parent` (nullptr: a scene root) and returns its root object.
  using PrefabFactory = std::function<Object&(Scene& scene, Object* parent)>;

  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  void SetAssetsRoot(std::string path);
  const std::string& AssetsRoot() const { return _root; }
  // BRELVIN_ASSETS from the environment when set, else the assets beside the running program
  // (AssetsBesideProgram). The build tree lays its binaries out like an installed prefix, so a build works
  // without installing and an installed app never reads the source tree.
  static std::string DefaultAssetsRoot();
  // <folder of `program`>/<the install's path from its programs to its assets>, as the build configured it.
  static std::filesystem::path AssetsBesideProgram(const std::filesystem::path& program);
  // The running program, read from /proc/self/exe; empty when the system does not say.
  static std::filesystem::path RunningProgram();

  Sprite LoadSprite(std::string_view path);
  // The whole file, or nothing (with a warning) when it does not exist or cannot be read.
  std::optional<std::string> LoadText(std::string_view path);
  bool TextExists(std::string_view path) const;

  void RegisterPrefab(std::string path, PrefabFactory factory);
  bool HasPrefab(std::string_view path) const;
  // Throws ResourceNotFound for an unknown path.
  Object& Instantiate(std::string_view path, Object& parent) const;
  Object& Instantiate(std::string_view path, Scene& scene) const;
  void ClearPrefabs();
  // Forgets resolved sprites and the warnings already given (a test that creates files, a new assets root).
  void ClearCache();

 private:
  std::optional<std::string> FindFile(std::string_view path,
                                      std::initializer_list<const char*> extensions) const;
  Object& Build(std::string_view path, Scene& scene, Object* parent) const;

  std::string _root;
  std::map<std::string, Sprite, std::less<>> _sprites;  // resolved, or empty for a path known to be missing
  std::set<std::string, std::less<>> _warnedTexts;
  std::map<std::string, PrefabFactory, std::less<>> _prefabs;
  int _nextSpriteId = 1;
};

}  // namespace engine
