/*
 * Finds resources by path under the assets folder and builds prefabs from registered factories.
 * Sprites and texts both go through FindFile, which refuses paths that leave the folder and tries
 * extensions in order. LoadSprite makes a handle naming the file, without reading it, and caches
 * it by path, while LoadText reads its file anew at each call. Changing the root drops what was
 * cached under the old one; registered prefabs stay.
 */
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
namespace fs = std::filesystem;

// A dot counts only in the last step: "ui/icon.png" has an extension, "v1.2/icon" has none.
bool HasExtension(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// A resource path stays inside the assets folder: an absolute path or a ".." step is refused.
bool IsSafe(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::string_view rest = path;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // Only a whole step counts: "a..b/c" passes, "a/../b" does not.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return true;
}

}  // namespace

Resources::Resources() : _root(DefaultAssetsRoot()) {}
Resources::~Resources() = default;

std::optional<std::string> Resources::FindFile(std::string_view path,
                                               std::initializer_list<const char*> extensions) const {
  if (!IsSafe(path)) return std::nullopt;
  const fs::path base = fs::path(_root) / std::string(path);
  // With `ec`, a file system error counts as not found instead of throwing.
  std::error_code ec;
  for (const char* ext : extensions) {
    fs::path candidate = base;
    // Appended, not replaced: "icon.v2" is tried as "icon.v2.svg", and "icon.png" as
    // "icon.png.svg" and "icon.png.png" before itself.
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  if (HasExtension(path) && fs::is_regular_file(base, ec)) return base.string();
  return std::nullopt;
}

void Resources::SetAssetsRoot(std::string path) {
  _root = std::move(path);
  ClearCache();
}

// The environment variable wins when set and not empty, then the folder placed relative to the
// program, then "assets" in the working directory.
std::string Resources::DefaultAssetsRoot() {
  if (const char* env = std::getenv("BRELVIN_ASSETS"); env && *env) return env;
  const fs::path program = RunningProgram();
  if (program.empty()) return "assets";
  return AssetsBesideProgram(program).string();
}

fs::path Resources::AssetsBesideProgram(const fs::path& program) {
#ifdef BRELVIN_ASSETS_RELATIVE
  const fs::path relative = BRELVIN_ASSETS_RELATIVE;
#else
  const fs::path relative = "../share/brelvin/assets";
#endif
  // With the default, "/usr/bin/app" gives "/usr/share/brelvin/assets"; the ".." is resolved in
  // the text alone, without asking the disk.
  return (program.parent_path() / relative).lexically_normal();
}

fs::path Resources::RunningProgram() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return program;
}

Sprite Resources::LoadSprite(std::string_view path) {
  if (auto it = _sprites.find(path); it != _sprites.end()) return it->second;
  Sprite sprite;
  if (auto file = FindFile(path, {".svg", ".png"})) {
    auto asset = std::make_shared<Sprite::Asset>();
    asset->path = std::string(path);
    asset->file = std::move(*file);
    // Ids are not reused: a sprite loaded again after ClearCache gets a new one.
    asset->id = _nextSpriteId++;
    sprite = Sprite(std::move(asset));
  } else {
    Log::Warning("Sprite not found: \"{}\" (looked for {}.svg and .png under {})", path, path, _root);
  }
  // A sprite not found is cached too, so the warning comes once and a file added later is seen
  // only after ClearCache.
  _sprites.emplace(std::string(path), sprite);
  return sprite;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = FindFile(path, {".json", ".txt"});
  if (!file) {
    if (_warnedTexts.emplace(std::string(path)).second)
      Log::Warning("Text resource not found: \"{}\" (under {})", path, _root);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // A failed open ends here; an empty file leaves the stream good and gives an empty string.
  if (!in.good() && !in.eof()) {
    Log::Warning("Text resource could not be read: {}", *file);
    return std::nullopt;
  }
  return content.str();
}

bool Resources::TextExists(std::string_view path) const {
  return FindFile(path, {".json", ".txt"}).has_value();
}

// Registering a path again replaces its factory.
void Resources::RegisterPrefab(std::string path, PrefabFactory factory) {
  _prefabs.insert_or_assign(std::move(path), std::move(factory));
}

bool Resources::HasPrefab(std::string_view path) const {
  return _prefabs.contains(path);
}

Object& Resources::Build(std::string_view path, Scene& scene, Object* parent) const {
  auto it = _prefabs.find(path);
  if (it == _prefabs.end())
    throw ResourceNotFound("no prefab is registered under \"" + std::string(path) + "\"");
  // A copy: the factory may register or clear prefabs while it builds.
  const Resources::PrefabFactory factory = it->second;
  return factory(scene, parent);
}

Object& Resources::Instantiate(std::string_view path, Object& parent) const {
  return Build(path, parent.GetScene(), &parent);
}

Object& Resources::Instantiate(std::string_view path, Scene& scene) const {
  return Build(path, scene, nullptr);
}

void Resources::ClearPrefabs() {
  _prefabs.clear();
}

// Forgetting the warned paths lets a text that is still missing be reported once more.
void Resources::ClearCache() {
  _sprites.clear();
  _warnedTexts.clear();
}

}  // namespace engine
