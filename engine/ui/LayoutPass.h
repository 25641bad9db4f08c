#pragma once

namespace engine {

class RectTransform;
class Scene;

// The layout pass of an app (its queue is the app's, found through the scene): rebuilds, once per frame, the
// layouts that something marked dirty (a layout component changed or was enabled, a child was added, removed,
// re-ordered, activated, or a rect inside a layout changed size). A rebuild walks from the topmost layout
// root down: sizes are computed children first, then placed parents first, the horizontal axis before the
// vertical one.
//
// What the frame loop may rely on: Run(scene) is called once per frame after LateUpdate and before render;
// with nothing dirty it returns at once (a flag test). Writes made by a rebuild mark the scene dirty only
// when they change something.
class LayoutPass {
 public:
  static void Run(Scene& scene);
  // Rebuilds the layout at and below `rect` now (a controller that needs positions before the next pass).
  static void ForceRebuildNow(RectTransform& rect);
  // Queues the layout root above `rect` for the next Run. Layout components call it; so may anyone who
  // changed what a layout depends on in a way the pass cannot see.
  static void MarkForRebuild(RectTransform& rect);
  static bool HasPendingWork(const Scene& scene);
  // Drops every queued rebuild (tests, scene teardown).
  static void Reset(const Scene& scene);
  static bool IsRebuilding(const Scene& scene);
};

}  // namespace engine
