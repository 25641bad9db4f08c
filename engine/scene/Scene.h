#pragma once

#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AppContext;

// The tree of objects and the per-frame passes over it. The frame loop (engine::App) calls the passes in
// the engine's fixed order; tests may call them one by one.
//
// A scene belongs to one app's context: the App builds its scene on its own; a scene built alone (a unit
// test) makes a context of its own and keeps it as long as it lives.
class Scene {
 public:
  Scene();
  explicit Scene(AppContext& context);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Object& CreateObject(std::string name, Object* parent = nullptr);
  const std::vector<std::unique_ptr<Object>>& Roots() const { return _roots; }
  AppContext& Context() const { return *_context; }

  // A root-level name first, then a path below it ("Canvas/Sheet/House 3").
  Object* Find(std::string_view path);
  const Object* Find(std::string_view path) const;

  // Deactivates at once (OnDisable runs now) and frees at the end of the frame (OnDestroy runs then).
  void Destroy(Object& object);
  void Destroy(Component& component);

  void FixedUpdate(float dt);
  void Update(float dt);
  void LateUpdate(float dt);
  // Runs OnDestroy of everything destroyed during the frame, then frees it.
  void FlushDestroyed();

  // Any write to something visible marks the scene dirty; the frame loop presents only dirty frames.
  // MarkDirty says "anything may have changed" (the whole screen is drawn again); MarkChanged names the
  // object whose look, place or presence changed, so that only what it covered and covers now is drawn.
  void MarkDirty() {
    _dirty = true;
    _changes.all = true;
  }
  void MarkChanged(const Object& object);
  bool IsDirty() const { return _dirty; }
  void ClearDirty() { _dirty = false; }

  // While a hold stands the frame loop presents nothing and the scene stays dirty: a screen that is
  // still being filled in (the sheet before its saved game is loaded) is never shown half-built. The
  // hold ends when the returned object goes; it may outlive the scene.
  class PresentHold {
   public:
    PresentHold() = default;
    explicit PresentHold(std::weak_ptr<int> holds) : _holds(std::move(holds)) {
      if (auto h = _holds.lock()) ++*h;
    }
    ~PresentHold() { Release(); }
    PresentHold(PresentHold&& other) noexcept : _holds(std::move(other._holds)) { other._holds.reset(); }
    PresentHold& operator=(PresentHold&& other) noexcept {
      if (this != &other) {
        Release();
        _holds = std::move(other._holds);
        other._holds.reset();
      }
      return *this;
    }
    PresentHold(const PresentHold&) = delete;
    PresentHold& operator=(const PresentHold&) = delete;
    void Release() {
      if (auto h = _holds.lock()) --*h;
      _holds.reset();
    }

   private:
    std::weak_ptr<int> _holds;
  };
  [[nodiscard]] PresentHold HoldPresent() { return PresentHold(_presentHolds); }
  bool PresentHeld() const { return *_presentHolds > 0; }

  // What changed since the renderer last took it: objects named by handle and instance id (a freed
  // object's handle reads as absent; its id still finds what it covered), or everything.
  struct Changes {
    bool all = true;
    std::vector<std::pair<Ref<Object>, int>> objects;
  };
  // Moves the changes into `out` (whose storage is reused) and starts a new list.
  void TakeChanges(Changes& out);
  // Past this many changed objects in one frame, drawing everything is cheaper than sorting them out.
  static constexpr std::size_t kMaxTrackedChanges = 4096;

  // Counts every change to which objects and components exist and where they sit (created, attached,
  // reparented, reordered, destroyed, freed): a list of components found in the tree stays right while
  // it stays the same. Activation and enabling do not count.
  std::uint64_t StructureVersion() const { return _structureVersion; }

  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : _roots) root->CollectInChildren(out, includeInactive);
    return out;
  }

 private:
  friend class Object;

  enum class Pass { Fixed, Update, Late };
  void RunPass(Object& object, Pass pass, float dt);
  void DestroyTree(Object& object);

  std::unique_ptr<AppContext> _ownedContext;  // first in, last out: everything below may use it
  AppContext* _context;
  std::vector<std::unique_ptr<Object>> _roots;
  std::vector<Ref<Object>> _pendingObjects;
  std::vector<Ref<Component>> _pendingComponents;
  int _rootWalkDepth = 0;
  bool _dirty = true;
  std::shared_ptr<int> _presentHolds = std::make_shared<int>(0);
  Changes _changes;
  std::uint64_t _changeEpoch = 1;
  std::uint64_t _structureVersion = 0;
};

}  // namespace engine
