#pragma once

#include "engine/resources/Sprite.h"

#include <filesystem>
#include <functional>
#include <optional>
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
// Process-wide on purpose: the app configures it once at start-up (SetAssetsRoot) and tests reset it
// (ClearPrefabs, ClearCache).
//
// What the renderer may rely on: Sprite::File() of a valid sprite exists (checked when resolved); rasterising
// is the renderer's business.
class Resources {
 public:
  // Builds the template's subtree below `parent` (nullptr: a scene root) and returns its root object.
  using PrefabFactory = std::function<Object&(Scene& scene, Object* parent)>;

  static void SetAssetsRoot(std::string path);
  static const std::string& AssetsRoot();
  // BRELVIN_ASSETS from the environment when set, else the assets beside the running program
  // (AssetsBesideProgram). The build tree lays its binaries out like an installed prefix, so a build works
  // without installing and an installed app never reads the source tree.
  static std::string DefaultAssetsRoot();
  // <folder of `program`>/<the install's path from its programs to its assets>, as the build configured it.
  static std::filesystem::path AssetsBesideProgram(const std::filesystem::path& program);
  // The running program, read from /proc/self/exe; empty when the system does not say.
  static std::filesystem::path RunningProgram();

  static Sprite LoadSprite(std::string_view path);
  // The whole file, or nothing (with a warning) when it does not exist or cannot be read.
  static std::optional<std::string> LoadText(std::string_view path);
  static bool TextExists(std::string_view path);

  static void RegisterPrefab(std::string path, PrefabFactory factory);
  static bool HasPrefab(std::string_view path);
  // Throws ResourceNotFound for an unknown path.
  static Object& Instantiate(std::string_view path, Object& parent);
  static Object& Instantiate(std::string_view path, Scene& scene);
  static void ClearPrefabs();
  // Forgets resolved sprites and the warnings already given (a test that creates files, a new assets root).
  static void ClearCache();
};

}  // namespace engine
