#include "engine/scene/Scene.h"

#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// Marks a child list as being walked so that structural changes to it are refused instead of invalidating
// the walk.
class ChildWalk {
 public:
  explicit ChildWalk(int& depth) : _depth(depth) { ++_depth; }
  ~ChildWalk() { --_depth; }
  ChildWalk(const ChildWalk&) = delete;
  ChildWalk& operator=(const ChildWalk&) = delete;

 private:
  int& _depth;
};
// A hook that throws is logged and the engine goes on: one faulty component must neither stop the others
// of the pass nor leave the lifecycle half done (a flush that stops early never frees the rest).
template <typename F>
void RunHook(const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{} of a component on '{}' failed: {}", hook, c.GetObject().Name(), e.what());
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------- Component

RectTransform& Component::Rect() const {
  return _object->Rect();
}
Scene& Component::GetScene() const {
  return _object->GetScene();
}
AppContext& Component::Context() const {
  return _object->GetScene().Context();
}
const std::string& Component::Name() const {
  return _object->Name();
}

bool Component::IsActiveAndEnabled() const {
  return _awoken && _enabled && !_destroying && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  _object->GetScene().MarkChanged(*_object);
  if (!_object->ActiveInHierarchy()) return;
  if (enabled && !_destroying) {
    RunAwakeAndEnable();
  } else {
    RunDisable();
  }
}

void Component::RunAwakeAndEnable() {
  if (_destroying) return;
  if (!_awoken) {
    _awoken = true;
    RunHook(*this, "Awake", [this] { Awake(); });
  }
  // Awake may have disabled the component or deactivated its object.
  if (_enabled && !_enableInEffect && !_destroying && _object->ActiveInHierarchy()) {
    _enableInEffect = true;
    RunHook(*this, "OnEnable", [this] { OnEnable(); });
  }
}

void Component::RunDisable() {
  ++_deactivations;
  if (_enableInEffect) {
    _enableInEffect = false;
    RunHook(*this, "OnDisable", [this] { OnDisable(); });
  }
}

// ------------------------------------------------------------------------------------------------- Object

Object::Object(Scene& scene, std::string name, Object* parent)
    : Trackable(scene.Context().Handles()),
      _scene(&scene),
      _name(std::move(name)),
      _instanceId(scene.Context().NextInstanceId()),
      _parent(parent) {
  // The transform and the few components most objects carry, in one allocation instead of three.
  _components.reserve(4);
  AttachTransform();
}

void Object::AttachTransform() {
  ConstructionScope scope(Handles());
  std::unique_ptr<Transform> transform = Context().MakeTransform();
  _transform = transform.get();
  _rect = &transform->AsRect();
  Attach(std::move(transform));
}

AppContext& Object::Context() const {
  return _scene->Context();
}
detail::HandleTable& Object::Handles() const {
  return _scene->Context().Handles();
}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
  // Remembered per object until any object's activity or parent changes (the scene's activity version):
  // the frame's passes ask it of every component, each time walking up a dozen ancestors otherwise.
  const std::uint64_t version = _scene->_activityVersion;
  if (_activeVersion == version) return _activeInHierarchy;
  bool active = true;
  const Object* known = nullptr;  // the nearest ancestor that already knows
  for (const Object* o = this; o; o = o->_parent) {
    if (o->_activeVersion == version) {
      known = o;
      active = o->_activeInHierarchy;
      break;
    }
    if (!o->_activeSelf) {
      active = false;
      break;
    }
  }
  // Everything below the answer's source on the way up shares it: an inactive one makes all of them
  // inactive, and an active answer means each of them is active itself.
  for (const Object* o = this; o && o != known; o = o->_parent) {
    o->_activeVersion = version;
    o->_activeInHierarchy = active;
    if (!o->_activeSelf) break;
  }
  return active;
}

void Object::SetActive(bool active) {
  if (_activeSelf == active) return;
  if (active && _destroying) return;
  const bool parentActive = !_parent || _parent->ActiveInHierarchy();
  _activeSelf = active;
  ++_scene->_activityVersion;
  _scene->MarkChanged(*this);
  if (parentActive) PropagateActivation(active);
}

void Object::PropagateActivation(bool active) {
  // Hooks may change activity again; each step re-checks where the tree stands now.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (active) {
      if (!ActiveInHierarchy()) return;
      c.RunAwakeAndEnable();
    } else {
      if (ActiveInHierarchy()) return;
      c.RunDisable();
    }
  }
  ChildWalk walk(_walkDepth);
  for (std::size_t i = 0; i < _children.size(); ++i) {
    Object& child = *_children[i];
    if (child._activeSelf) child.PropagateActivation(active);
  }
}

void Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._object = this;
  c._instanceId = _scene->Context().NextInstanceId();
  _components.push_back(std::move(component));
  ++_scene->_structureVersion;
  _scene->MarkChanged(*this);
  if (ActiveInHierarchy()) c.RunAwakeAndEnable();
}

Object& Object::AddChild(std::string name) {
  return _scene->CreateObject(std::move(name), this);
}

void Object::RequireNotWalked(const char* what) const {
  const bool walked =
      _parent ? _parent->_walkDepth > 0 || _scene->IsWalkedByPass(*_parent) : _scene->_rootWalkDepth > 0;
  if (walked) {
    throw std::logic_error(std::string(what) + " of '" + _name +
                           "' refused: its sibling list is being walked; use Scene::Destroy, which waits "
                           "for the end of the frame, or make the change after the pass");
  }
}

std::unique_ptr<Object> Object::DetachFromParent() {
  auto& list = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  _parent = nullptr;
  return self;
}

void Object::SetParent(Object* parent) {
  if (parent == _parent) return;
  if (parent && (parent == this || parent->IsDescendantOf(*this)))
    throw std::logic_error("SetParent of '" + _name + "' refused: the new parent is inside it");
  RequireNotWalked("SetParent");
  if (parent && (parent->_walkDepth > 0 || _scene->IsWalkedByPass(*parent)))
    throw std::logic_error("SetParent of '" + _name +
                           "' refused: the new parent's child list is being walked");
  const bool wasActive = ActiveInHierarchy();
  Object* oldParent = _parent;
  auto self = DetachFromParent();
  _parent = parent;
  ++_scene->_activityVersion;
  (parent ? parent->_children : _scene->_roots).push_back(std::move(self));
  ++_scene->_structureVersion;
  _scene->MarkChanged(*this);
  _transform->OnHierarchyChanged(oldParent);
  const bool isActive = ActiveInHierarchy();
  if (wasActive != isActive) PropagateActivation(isActive);
}

int Object::SiblingIndex() const {
  const auto& list = _parent ? _parent->_children : _scene->_roots;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& list = _parent ? _parent->_children : _scene->_roots;
  const int current = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  RequireNotWalked("SetSiblingIndex");
  auto self = std::move(list[current]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
  ++_scene->_structureVersion;
  _scene->MarkChanged(*this);
  _transform->OnSiblingOrderChanged();
}

void Object::SetAsLastSibling() {
  const auto& list = _parent ? _parent->_children : _scene->_roots;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

Object* Object::Find(std::string_view path) {
  // The tree below a mutable object is the object's own to hand out.
  return const_cast<Object*>(FindBelow(path));
}

const Object* Object::Find(std::string_view path) const {
  return FindBelow(path);
}

const Object* Object::FindBelow(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& child : current->_children)
      if (child->_name == head) {
        next = child.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current;
}

bool Object::IsDescendantOf(const Object& ancestor) const {
  for (const Object* o = _parent; o; o = o->_parent)
    if (o == &ancestor) return true;
  return false;
}

std::string Object::Path() const {
  return _parent ? _parent->Path() + "/" + _name : _name;
}

// -------------------------------------------------------------------------------------------------- Scene

Scene::Scene() : _ownedContext(std::make_unique<AppContext>()), _context(_ownedContext.get()) {}

Scene::Scene(AppContext& context) : _context(&context) {}

Scene::~Scene() {
  // By index: the hooks may still create objects.
  for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->SetActive(false);
  for (std::size_t i = 0; i < _roots.size(); ++i) DestroyTree(*_roots[i]);
  _roots.clear();
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  // Appending is safe during a walk: passes iterate by index, so a new child joins the walk in progress.
  auto object = std::make_unique<Object>(*this, std::move(name), parent);
  Object& ref = *object;
  (parent ? parent->_children : _roots).push_back(std::move(object));
  ++_structureVersion;
  MarkChanged(ref);
  return ref;
}

const Object* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : _roots)
    if (root->Name() == head) {
      const Object& found = *root;
      return slash == std::string_view::npos ? &found : found.Find(path.substr(slash + 1));
    }
  return nullptr;
}

Object* Scene::Find(std::string_view path) {
  // The scene owns its objects: a mutable scene hands them out mutable.
  return const_cast<Object*>(std::as_const(*this).Find(path));
}

void Scene::Destroy(Object& object) {
  if (object._destroying) return;
  object.SetActive(false);
  object._destroying = true;
  _pendingObjects.emplace_back(&object);
  ++_structureVersion;
  MarkChanged(object);
}

void Scene::Destroy(Component& component) {
  if (component._destroying) return;
  if (&component == component._object->_transform)
    throw std::logic_error("a RectTransform cannot be destroyed apart from its object");
  component.RunDisable();
  component._destroying = true;
  _pendingComponents.emplace_back(&component);
  ++_structureVersion;
  MarkChanged(*component._object);
}

void Scene::MarkChanged(const Object& object) {
  _dirty = true;
  if (_changes.all || object._changeEpoch == _changeEpoch) return;
  if (_changes.objects.size() >= kMaxTrackedChanges) {
    _changes.all = true;
    _changes.objects.clear();
    return;
  }
  const_cast<Object&>(object)._changeEpoch = _changeEpoch;
  _changes.objects.emplace_back(const_cast<Object*>(&object), object.GetInstanceID());
}

void Scene::TakeChanges(Changes& out) {
  out.all = _changes.all;
  out.objects.clear();
  out.objects.swap(_changes.objects);
  _changes.all = false;
  ++_changeEpoch;
}

void Scene::DestroyTree(Object& object) {
  ++_structureVersion;
  // What a freed object covered must be drawn again; its id is all that will be left of it.
  if (!_changes.all && _changes.objects.size() < kMaxTrackedChanges)
    _changes.objects.emplace_back(nullptr, object.GetInstanceID());
  else
    _changes.all = true;
  // By index, and the child list is marked as walked: OnDestroy may add components or children, and
  // moving one of the dying children elsewhere would make the walk skip its sibling.
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    c.RunDisable();
    if (c._awoken) {
      c._awoken = false;
      RunHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
  }
  ChildWalk walk(object._walkDepth);
  for (std::size_t i = 0; i < object._children.size(); ++i) DestroyTree(*object._children[i]);
}

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
    ++_structureVersion;
    auto components = std::move(_pendingComponents);
    _pendingComponents.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->_awoken) {
        c->_awoken = false;
        RunHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
      }
      auto& list = c->_object->_components;
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    auto objects = std::move(_pendingObjects);
    _pendingObjects.clear();
    for (auto& ref : objects) {
      Object* o = ref.Get();
      if (!o) continue;  // an ancestor was freed first
      DestroyTree(*o);
      auto owned = o->DetachFromParent();
      owned.reset();
    }
  }
}

void Scene::RunComponentPass(Component& c, Pass pass, float dt) {
  if (!c._started) {
    c._started = true;
    RunHook(c, "Start", [&c] { c.Start(); });
    if (!c.IsActiveAndEnabled()) return;
  }
  switch (pass) {
    case Pass::Fixed:
      RunHook(c, "FixedUpdate", [&c, dt] { c.FixedUpdate(dt); });
      break;
    case Pass::Update:
      RunHook(c, "Update", [&c, dt] { c.Update(dt); });
      break;
    case Pass::Late:
      RunHook(c, "LateUpdate", [&c, dt] { c.LateUpdate(dt); });
      break;
  }
}

void Scene::RunPass(Object& object, Pass pass, float dt) {
  if (!object.ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (c.IsActiveAndEnabled()) RunComponentPass(c, pass, dt);
  }
  ChildWalk walk(object._walkDepth);
  for (std::size_t i = 0; i < object._children.size(); ++i) RunPass(*object._children[i], pass, dt);
}

namespace {
constexpr std::uint8_t EmptyBit(std::size_t pass) {
  return static_cast<std::uint8_t>(1u << pass);
}
}  // namespace

void Scene::CollectPassLists(const Object& object, Pass pass, const Component* anchor,
                             std::ptrdiff_t& anchorIndex) {
  for (const auto& owned : object._components) {
    Component* c = owned.get();
    if (!c->_destroying)
      for (std::size_t p = 0; p < _passLists.size(); ++p)
        if (!c->_started || !(c->_emptyHooks & EmptyBit(p))) _passLists[p].push_back(c);
    if (c == anchor)
      anchorIndex = static_cast<std::ptrdiff_t>(_passLists[static_cast<std::size_t>(pass)].size());
  }
  for (const auto& child : object._children) CollectPassLists(*child, pass, anchor, anchorIndex);
}

std::ptrdiff_t Scene::RebuildPassLists(Pass pass, const Component* anchor) {
  for (auto& list : _passLists) list.clear();
  std::ptrdiff_t anchorIndex = -1;
  for (const auto& root : _roots) CollectPassLists(*root, pass, anchor, anchorIndex);
  _passListsVersion = _structureVersion;
  ++_passListsBuild;
  return anchorIndex;
}

bool Scene::IsWalkedByPass(const Object& object) const {
  return _passObject && _passObject->IsDescendantOf(object);
}

// Calls the same hooks in the same order as the walk of the whole tree (RunPass). A hook that changes the
// tree can only touch lists the walk has finished or not yet begun: the lists it is inside refuse changes
// (IsWalkedByPass), and objects and components are only appended until the end of the frame. So the walk
// goes on, in the tree as it now is, right after the component that ran: the list is rebuilt and the pass
// resumes there.
void Scene::RunListedPass(Pass pass, float dt) {
  const auto p = static_cast<std::size_t>(pass);
  std::vector<Component*>& list = _passLists[p];
  if (_passListsVersion != _structureVersion) RebuildPassLists(pass, nullptr);
  ChildWalk walk(_rootWalkDepth);
  struct Restore {
    const Object*& slot;
    const Object* saved;
    ~Restore() { slot = saved; }
  } restore{_passObject, _passObject};
  bool prune = false;
  for (std::size_t i = 0; i < list.size();) {
    Component* c = list[i++];
    if (!c->IsActiveAndEnabled()) continue;
    _passObject = c->_object;
    const std::uint64_t build = _passListsBuild;
    RunComponentPass(*c, pass, dt);
    if (_passListsVersion != _structureVersion || _passListsBuild != build) {
      const std::ptrdiff_t next = RebuildPassLists(pass, c);
      if (next < 0) break;
      i = static_cast<std::size_t>(next);
    } else if (c->_started && (c->_emptyHooks & EmptyBit(p))) {
      prune = true;
    }
  }
  if (prune && _passListsVersion == _structureVersion) {
    std::erase_if(list, [p](const Component* c) { return c->_started && (c->_emptyHooks & EmptyBit(p)); });
    ++_passListsBuild;
  }
}

void Scene::FixedUpdate(float dt) {
  if (!_referenceWalk) return RunListedPass(Pass::Fixed, dt);
  ChildWalk walk(_rootWalkDepth);
  for (std::size_t i = 0; i < _roots.size(); ++i) RunPass(*_roots[i], Pass::Fixed, dt);
}

void Scene::Update(float dt) {
  if (!_referenceWalk) return RunListedPass(Pass::Update, dt);
  ChildWalk walk(_rootWalkDepth);
  for (std::size_t i = 0; i < _roots.size(); ++i) RunPass(*_roots[i], Pass::Update, dt);
}

void Scene::LateUpdate(float dt) {
  if (!_referenceWalk) return RunListedPass(Pass::Late, dt);
  ChildWalk walk(_rootWalkDepth);
  for (std::size_t i = 0; i < _roots.size(); ++i) RunPass(*_roots[i], Pass::Late, dt);
}

}  // namespace engine
