#include "engine/AppContext.h"
#include "engine/anim/PropertyRegistry.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using testing_support::HeadlessApp;

// A full-screen image that a press lands on.
engine::Object& Target(HeadlessApp& app) {
  engine::Object& canvas = app.Scene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Object& target = canvas.AddChild("Target");
  target.Rect().StretchToParent();
  target.AddComponent<engine::Image>();
  app.Frame();
  return target;
}

// Everything an app keeps (clock, waits and timers, input, layout queue, resources, event system, handles,
// instance ids, animatable properties, per-app services) is its own: what one app does, the other never sees.
TEST(TwoApps, InOneProcessNeverSeeEachOthersState) {
  HeadlessApp a;
  HeadlessApp b;
  engine::AppContext& ca = a.Context();
  engine::AppContext& cb = b.Context();
  ASSERT_NE(&ca, &cb);
  EXPECT_EQ(&ca.Platform(), &a.Platform());
  EXPECT_EQ(&cb.Platform(), &b.Platform());
  EXPECT_EQ(ca.CurrentEventSystem(), &a.App().Events());
  EXPECT_EQ(cb.CurrentEventSystem(), &b.App().Events());

  // Instance ids count per app: the first objects of both apps carry the same id.
  engine::Object& targetA = Target(a);
  engine::Object& targetB = Target(b);
  EXPECT_EQ(targetA.GetInstanceID(), targetB.GetInstanceID());

  // The clock, and a debounced stream on it.
  engine::rx::Subject<int> changes;
  std::optional<int> fired;
  auto sub = changes.AsObservable().Debounce(0.5, ca.Scheduler()).Subscribe([&](int v) { fired = v; });
  changes.OnNext(7);
  const double timeOfA = ca.Scheduler().Time();
  const auto framesOfA = ca.Scheduler().FrameCount();
  b.Advance(1.0);
  EXPECT_EQ(ca.Scheduler().Time(), timeOfA) << "the other app's frames leave this clock alone";
  EXPECT_EQ(ca.Scheduler().FrameCount(), framesOfA);
  EXPECT_FALSE(fired) << "a timer of one app does not fire on the other app's clock";
  EXPECT_GE(cb.Scheduler().Time(), 1.0 - 1e-6);
  a.Advance(0.6);
  EXPECT_EQ(fired, 7);

  // Input: a press held in one app is not held in the other.
  a.Platform().PointerDown(a.CenterOf("Canvas/Target"));
  a.Frame();
  b.Frame();
  EXPECT_TRUE(ca.Input().GetMouseButton(0));
  EXPECT_FALSE(cb.Input().GetMouseButton(0));
  EXPECT_NE(a.App().Events().PointerData(engine::PointerEvent::kMousePointer), nullptr);
  EXPECT_EQ(b.App().Events().PointerData(engine::PointerEvent::kMousePointer), nullptr);

  // The layout queue.
  engine::Object& row = targetA.AddChild("Row");
  row.AddComponent<engine::HorizontalLayoutGroup>();
  row.AddChild("Cell");
  EXPECT_TRUE(engine::LayoutPass::HasPendingWork(a.Scene()));
  EXPECT_FALSE(engine::LayoutPass::HasPendingWork(b.Scene()));

  // Resources: prefabs, the assets root, the sprites resolved.
  ca.Resources().RegisterPrefab(
      "Prefabs/OnlyInA",
      [](engine::Scene& s, engine::Object* p) -> engine::Object& { return s.CreateObject("Made", p); });
  EXPECT_TRUE(ca.Resources().HasPrefab("Prefabs/OnlyInA"));
  EXPECT_FALSE(cb.Resources().HasPrefab("Prefabs/OnlyInA"));
  EXPECT_THROW(cb.Resources().Instantiate("Prefabs/OnlyInA", targetB), engine::ResourceNotFound);
  ca.Resources().SetAssetsRoot("/nonexistent-assets-of-a");
  EXPECT_EQ(cb.Resources().AssetsRoot(), engine::Resources::DefaultAssetsRoot());

  // Animatable properties registered by one app's layer.
  ca.Properties()
      .For<engine::CanvasGroup>("FadeOfA", "test::FadeOfA")
      .Float("Opacity", &engine::CanvasGroup::Alpha, &engine::CanvasGroup::SetAlpha);
  EXPECT_NE(ca.Properties().Find("FadeOfA", "Opacity"), nullptr);
  EXPECT_EQ(cb.Properties().Find("FadeOfA", "Opacity"), nullptr);
  EXPECT_NE(cb.Properties().Find("RectTransform", "SizeDelta"), nullptr) << "the engine's own in every app";

  // Per-app services of the upper layers.
  struct Flag {
    bool on = false;
  };
  ca.Service<Flag>().on = true;
  EXPECT_TRUE(ca.Service<Flag>().on);
  EXPECT_FALSE(cb.Service<Flag>().on);

  // Handles: each app has its own table, and destroying in one leaves the other's handles live.
  engine::Ref<engine::Object> refA = targetA;
  engine::Ref<engine::Object> refB = targetB;
  b.Scene().Destroy(targetB);
  b.Frame();
  EXPECT_FALSE(refB.IsAlive());
  EXPECT_TRUE(refA.IsAlive());
  EXPECT_EQ(refA.Get(), &targetA);
}

engine::async::Task<void> WaitThenMark(engine::Component& owner, bool& done) {
  co_await engine::async::Delay(owner, 0.5);
  done = true;
}

engine::async::Task<void> AwaitThenMark(engine::async::Task<int> task, bool& done) {
  co_await task;
  done = true;
}

// The end of one app leaves the other app's routines alone, those waiting on its clock and those waiting on
// a result alike.
TEST(TwoApps, TheEndOfOneAppLeavesTheOthersRoutinesRunning) {
  auto a = std::make_unique<HeadlessApp>();
  HeadlessApp b;
  auto& ownerA = a->Scene().CreateObject("Owner").AddComponent<engine::CanvasGroup>();
  auto& ownerB = b.Scene().CreateObject("Owner").AddComponent<engine::CanvasGroup>();
  bool doneA = false, doneB = false, resultB = false;
  auto routineA = WaitThenMark(ownerA, doneA);
  auto routineB = WaitThenMark(ownerB, doneB);
  engine::async::TaskCompletionSource<int> source;
  auto awaiting = AwaitThenMark(source.GetTask(), resultB);
  a.reset();
  EXPECT_FALSE(doneA);
  b.Advance(1.0);
  EXPECT_TRUE(doneB) << "still waiting on its own clock when the other app went";
  source.SetResult(1);
  EXPECT_TRUE(resultB);
}

// A handle that outlives its app reads as absent: the app's handle table stays readable while handles name
// it, instead of being read after it is freed.
TEST(TwoApps, AHandleKeptPastItsAppReadsAsAbsent) {
  engine::Ref<engine::Object> kept;
  {
    auto app = std::make_unique<HeadlessApp>();
    kept = app->Scene().CreateObject("Short-lived");
    ASSERT_TRUE(kept.IsAlive());
  }
  EXPECT_FALSE(kept.IsAlive());
  EXPECT_EQ(kept.Get(), nullptr);
}

// A scene built without an app makes a context of its own; two such scenes are as separate as two apps.
TEST(TwoApps, ScenesWithoutAnAppEachHaveTheirOwnContext) {
  engine::Scene first;
  engine::Scene second;
  EXPECT_NE(&first.Context(), &second.Context());
  engine::Object& o = first.CreateObject("o");
  EXPECT_EQ(&o.Context(), &first.Context());
  EXPECT_EQ(&o.Rect().Context(), &first.Context());
  first.Context().Scheduler().BeginFrame(0.5f);
  EXPECT_EQ(second.Context().Scheduler().Time(), 0.0);

  // Several scenes may share one context, as an app's scenes would.
  engine::AppContext shared;
  engine::Scene left(shared);
  engine::Scene right(shared);
  EXPECT_EQ(&left.Context(), &right.Context());
  EXPECT_EQ(&left.Context(), &shared);
  EXPECT_NE(left.CreateObject("l").GetInstanceID(), right.CreateObject("r").GetInstanceID());
}

}  // namespace
