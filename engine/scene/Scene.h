#pragma once

#include "engine/scene/Object.h"

#include <array>
#include <cstdint>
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

  // The passes call, in tree order, only the components that may still have something to run in them (a
  // Start not yet run, or a hook that is not the empty default), from a list kept per pass. With the
  // reference walk on, they walk the whole tree instead, as the lists must always agree with (tests compare).
  void SetReferenceWalk(bool on) { _referenceWalk = on; }
  // How many components the last rebuild put in each pass's list (fixed, update, late).
  std::array<std::size_t, 3> PassListSizes() const {
    return {_passLists[0].size(), _passLists[1].size(), _passLists[2].size()};
  }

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
  void RunListedPass(Pass pass, float dt);
  // Runs Start if it is due, then (if the component is still active and enabled) the pass's hook.
  static void RunComponentPass(Component& c, Pass pass, float dt);
  // Rebuilds every pass's list in tree order; returns the index in `pass`'s list just after `anchor`
  // (-1 when the anchor is no longer in the tree).
  std::ptrdiff_t RebuildPassLists(Pass pass, const Component* anchor);
  void CollectPassLists(const Object& object, Pass pass, const Component* anchor,
                        std::ptrdiff_t& anchorIndex);
  // During a listed pass: whether `object`'s child list is one the tree walk would be iterating now.
  bool IsWalkedByPass(const Object& object) const;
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
  // Changes whenever an object's own activity or its parent changes (Object::ActiveInHierarchy).
  std::uint64_t _activityVersion = 1;
  // Raw pointers, valid while _passListsVersion equals _structureVersion: freeing a component or an object
  // changes the version first, and the lists are rebuilt before they are read again.
  std::array<std::vector<Component*>, 3> _passLists;
  std::uint64_t _passListsVersion = ~std::uint64_t{0};
  std::uint64_t _passListsBuild = 0;    // counts rebuilds and prunes: a pass run inside a hook may do either
  const Object* _passObject = nullptr;  // whose hook the listed pass is running now
  bool _referenceWalk = false;
};

}  // namespace engine
