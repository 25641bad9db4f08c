#include "engine/ui/LayoutPass.h"

#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
LayoutQueue& QueueOf(const Scene& scene) {
  return scene.Context().Layout();
}
LayoutQueue& QueueOf(const RectTransform& rect) {
  return QueueOf(rect.GetScene());
}

bool Usable(const Component& c) {
  return c.IsActiveAndEnabled();
}

bool HasValidLayoutGroup(const RectTransform& rect) {
  if (!rect.HasLayoutGroup() || !rect.GetObject().ActiveInHierarchy()) return false;
  for (const auto& c : rect.GetObject().Components())
    if (ComponentCast<ILayoutGroup>(c.get()) && Usable(*c)) return true;
  return false;
}

bool HasValidController(const RectTransform& rect) {
  for (const auto& c : rect.GetObject().Components())
    if (ComponentCast<ILayoutController>(c.get()) && Usable(*c)) return true;
  return false;
}

RectTransform* LayoutRootOf(RectTransform& rect) {
  RectTransform* root = &rect;
  for (RectTransform* p = rect.ParentRect(); p && HasValidLayoutGroup(*p); p = p->ParentRect()) root = p;
  if (root == &rect && !HasValidController(rect)) return nullptr;
  return root;
}

int Depth(const Object& o) {
  int d = 0;
  for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}

enum class Phase { CalcHorizontal, CalcVertical, SetHorizontal, SetVertical };

void PerformCalculation(RectTransform& rect, Phase phase) {
  Object& object = rect.GetObject();
  if (!object.ActiveInHierarchy()) return;
  bool any = false;
  for (const auto& c : object.Components())
    if (Usable(*c) && (ComponentCast<ILayoutElement>(c.get()) || ComponentCast<ILayoutGroup>(c.get()) ||
                       ComponentCast<ILayoutController>(c.get()))) {
      any = true;
      break;
    }
  // Sizes only matter where something asks for them; elsewhere the subtree keeps its own sizes. A
  // controller counts: the control step goes down below it, and every group it reaches there must have
  // taken its children and sizes in this rebuild (not kept a list from before one of them was freed).
  if (!any) return;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) PerformCalculation(object.Child(i).Rect(), phase);
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Component* c = object.Components()[i].get();
    if (!Usable(*c)) continue;
    if (auto* e = ComponentCast<ILayoutElement>(c)) {
      if (phase == Phase::CalcHorizontal)
        e->CalculateLayoutInputHorizontal();
      else
        e->CalculateLayoutInputVertical();
    }
  }
}

void PerformControl(RectTransform& rect, Phase phase) {
  Object& object = rect.GetObject();
  if (!object.ActiveInHierarchy()) return;
  bool any = false;
  // Controllers that size their own rect first, then the groups that place children inside it.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
      Component* c = object.Components()[i].get();
      auto* controller = ComponentCast<ILayoutController>(c);
      if (!controller || !Usable(*c)) continue;
      const bool self = ComponentCast<ILayoutSelfController>(c) != nullptr;
      if (self != (pass == 0)) continue;
      any = true;
      if (phase == Phase::SetHorizontal)
        controller->SetLayoutHorizontal();
      else
        controller->SetLayoutVertical();
    }
  }
  // A subtree without a controller here is laid out as its own root, if anything there needs it.
  if (!any) return;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) PerformControl(object.Child(i).Rect(), phase);
}

void Rebuild(RectTransform& root) {
  auto& s = QueueOf(root);
  s.rebuilding.push_back(&root);
  struct Done {
    std::vector<RectTransform*>& stack;
    ~Done() { stack.pop_back(); }
  } done{s.rebuilding};
  PerformCalculation(root, Phase::CalcHorizontal);
  PerformControl(root, Phase::SetHorizontal);
  PerformCalculation(root, Phase::CalcVertical);
  PerformControl(root, Phase::SetVertical);
}
}  // namespace

void LayoutPass::MarkForRebuild(RectTransform& rect) {
  auto& s = QueueOf(rect);
  RectTransform* root = LayoutRootOf(rect);
  if (!root || root->LayoutQueued()) return;
  // What a rebuild writes inside its own tree is its output, not new work; another root it disturbs (a
  // fitter below a plain object that got resized) is queued and rebuilt in the same pass.
  for (const RectTransform* r : s.rebuilding)
    if (r == root) return;
  for (std::size_t i = s.next; i < s.roots.size(); ++i)
    if (s.roots[i].second == root) return;  // its turn is still to come in this round
  root->SetLayoutQueued(true);
  s.queue.emplace_back(root);
}

void LayoutPass::Run(Scene& scene) {
  auto& s = QueueOf(scene);
  struct Done {
    LayoutQueue& s;
    ~Done() {
      s.roots.clear();
      s.next = 0;
    }
  } done{s};
  // A few rounds at most: layouts that keep disturbing each other settle over the next frames instead.
  for (int round = 0; round < 4 && !s.queue.empty(); ++round) {
    s.running.clear();
    std::swap(s.running, s.queue);
    s.roots.clear();
    bool mine = false;
    for (auto& ref : s.running) {
      RectTransform* rect = ref.Get();
      if (!rect) continue;
      if (&rect->GetScene() != &scene) {
        s.queue.push_back(ref);
        continue;
      }
      mine = true;
      rect->SetLayoutQueued(false);
      // The tree may have changed since the mark: look for the root again.
      if (RectTransform* root = LayoutRootOf(*rect)) s.roots.emplace_back(Depth(root->GetObject()), root);
    }
    s.running.clear();
    if (!mine) break;
    std::sort(s.roots.begin(), s.roots.end());
    s.roots.erase(std::unique(s.roots.begin(), s.roots.end()), s.roots.end());
    for (s.next = 0; s.next < s.roots.size();) {
      RectTransform* root = s.roots[s.next].second;
      ++s.next;
      Rebuild(*root);
    }
    s.roots.clear();
    s.next = 0;
  }
}

void LayoutPass::ForceRebuildNow(RectTransform& rect) {
  Rebuild(rect);
}

bool LayoutPass::HasPendingWork(const Scene& scene) {
  return !QueueOf(scene).queue.empty();
}

void LayoutPass::Reset(const Scene& scene) {
  auto& s = QueueOf(scene);
  for (auto& ref : s.queue)
    if (RectTransform* r = ref.Get()) r->SetLayoutQueued(false);
  s.queue.clear();
}

bool LayoutPass::IsRebuilding(const Scene& scene) {
  return !QueueOf(scene).rebuilding.empty();
}

}  // namespace engine
