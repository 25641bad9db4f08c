/*
 * Checks that animators find component properties by type and member name and move them to a
 * target over simulated frames. View builds an object, Animate puts a configured animator on it
 * and starts it, and Run advances the scheduler and the scene until the value can be read back.
 * Other tests cover when two property descriptions are equal and which vector members an animation
 * may change. The last one calls the adapters directly, without a scene, to check how a value
 * becomes a single float and back.
 */
#include "core/animation/FloatPropertyAnimator.h"
#include "core/animation/IdentityPropertyAdapter.h"
#include "core/animation/PropertyAccess.h"
#include "core/animation/Vector2PropertyAdapter.h"
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAdapter.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace brelvin {
namespace {

using engine::Vec2;
using engine::Vec3;

// The members are public because the case functions below reach them through a plain
// AnimatedPropertiesTest reference, and C++ does not let a derived test use protected members that
// way.
class AnimatedPropertiesTest : public ::testing::Test {
 public:
  void TearDown() override { scene.reset(); }
  void Run(float seconds, float step = 0.05f) {
    // The small margin absorbs rounding in the summed steps, which could otherwise add a frame.
    // Run(0.1f) makes two frames of 0.05 s.
    for (float t = 0; t < seconds - 1e-6f; t += step) {
      // The clock moves first, so the updates and the continuations after them see the time of
      // this frame.
      scene->Context().Scheduler().BeginFrame(step);
      scene->Update(step);
      scene->Context().Scheduler().RunContinuations();
      scene->LateUpdate(step);
    }
  }
  // A view with every component whose properties the panels, indicators and menus animate.
  engine::Object& View() {
    auto& o = scene->CreateObject("View");
    o.AddComponent<engine::CanvasGroup>();
    o.AddComponent<engine::Image>();
    auto& label = o.AddChild("Label");
    label.AddComponent<engine::Text>();
    // The scene owns the view, so the reference is good only until the view is destroyed. The
    // label is child 0, which the Text case relies on.
    return o;
  }
  // T is the animator and V must suit its StartAnimation. The 0.2 s take four frames of the
  // default step, so the cases' Run(0.3f) goes two frames past the end and also shows that the
  // value stays put.
  template <typename T, typename V>
  T& Animate(engine::Object& o, const char* type, const char* member, V target) {
    auto& a = o.AddComponent<T>();
    a.SetTargetProperty(type, member);
    a.SetDurationInSeconds(0.2f);
    // A linear curve makes values in between easy to foretell: half the time gives half the way.
    a.SetAnimationCurve(engine::AnimationCurve::Linear());
    a.StartAnimation(target);
    return a;
  }
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

// The view properties that scene data names (sizes, positions, opacities, scales), resolved by name to the
// view's own getter and setter: an animator of the property's value type moves it and lands on the target.
TEST_F(AnimatedPropertiesTest, TheViewPropertiesScenesAnimateResolveAndMove) {
  // One property with the value type its description must report, "Single" standing for a float,
  // and a function that animates it and checks the result.
  struct Case {
    const char* type;
    const char* member;
    const char* valueType;
    std::function<void(AnimatedPropertiesTest&, engine::Object&)> animateAndCheck;
  };
  // The case functions hold this helper by reference, so it has to be declared before them and
  // live until the loop is done.
  auto rect = [](engine::Object& o) -> engine::RectTransform& { return o.Rect(); };
  const std::vector<Case> cases = {
      {"RectTransform", "SizeDelta", "Vector2",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         t.Animate<Vector2PropertyAnimator>(o, "RectTransform", "SizeDelta", Vec2{300, 96});
         t.Run(0.3f);
         EXPECT_EQ(rect(o).SizeDelta(), (Vec2{300, 96}));
       }},
      {"RectTransform", "AnchoredPosition", "Vector2",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         // This case gives the full type name where the others give the short one; both must lead
         // to the same component.
         t.Animate<Vector2PropertyAnimator>(o, "engine::RectTransform", "AnchoredPosition", Vec2{-40, 25});
         t.Run(0.3f);
         EXPECT_EQ(rect(o).AnchoredPosition(), (Vec2{-40, 25}));
       }},
      {"RectTransform", "Position", "Vector3",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         t.Animate<Vector3PropertyAnimator>(o, "RectTransform", "Position", Vec3{120, 340, 0});
         t.Run(0.3f);
         EXPECT_NEAR(rect(o).Position().x, 120, 1e-4);
         EXPECT_NEAR(rect(o).Position().y, 340, 1e-4);
       }},
      {"RectTransform", "LocalScale", "Vector3",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         t.Animate<Vector3PropertyAnimator>(o, "RectTransform", "LocalScale", Vec3{0.5f, 0.75f, 1});
         t.Run(0.3f);
         EXPECT_EQ(rect(o).LocalScale(), (Vec3{0.5f, 0.75f, 1}));
       }},
      {"RectTransform", "SizeDelta.x", "Single",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         // The property is only the x of a vector, so y gets a value of its own: {10, 20} must
         // become {64, 20}, with the 20 untouched.
         rect(o).SetSizeDelta({10, 20});
         t.Animate<FloatPropertyAnimator>(o, "RectTransform", "SizeDelta.x", 64.0f);
         t.Run(0.3f);
         EXPECT_EQ(rect(o).SizeDelta(), (Vec2{64, 20}));
       }},
      {"CanvasGroup", "Alpha", "Single",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         // Starting from 0 makes the halfway check exact: 0.1 s of 0.2 s on the way from 0 to 1 is
         // 0.5.
         o.GetComponent<engine::CanvasGroup>()->SetAlpha(0);
         t.Animate<FloatPropertyAnimator>(o, "CanvasGroup", "Alpha", 1.0f);
         t.Run(0.1f);
         EXPECT_NEAR(o.GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f, 1e-5) << "halfway at half time";
         // Continues the same animation to 0.3 s in total, past its end.
         t.Run(0.2f);
         EXPECT_EQ(o.GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
       }},
      {"Image", "Alpha", "Single",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         t.Animate<FloatPropertyAnimator>(o, "Image", "Alpha", 0.25f);
         t.Run(0.3f);
         EXPECT_EQ(o.GetComponent<engine::Image>()->Alpha(), 0.25f);
       }},
      {"Text", "Alpha", "Single",
       [&](AnimatedPropertiesTest& t, engine::Object& o) {
         // The animator finds the view on its own object: here the label's.
         auto& label = o.Child(0);
         t.Animate<FloatPropertyAnimator>(label, "Text", "Alpha", 0.5f);
         t.Run(0.3f);
         EXPECT_EQ(label.GetComponent<engine::Text>()->Alpha(), 0.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.member);
    const AnimatorPropertyInfo info = PropertyAccess::Info(scene->Context().Properties(), c.type, c.member);
    EXPECT_EQ(info.MemberTypeName, c.valueType);
    EXPECT_EQ(info.MemberName, c.member);
    // The description holds the full name although c.type is the short one, so the table has to
    // list types without "engine::".
    EXPECT_EQ(info.ParentTypeFullName, std::string("engine::") + c.type);
    EXPECT_NE(PropertyAccess::Resolve(scene->Context().Properties(), info), nullptr);
    engine::Object& view = View();
    c.animateAndCheck(*this, view);
    // Each case works on a view of its own; this one goes, with its animators, before the next is
    // made.
    scene->Destroy(view);
    scene->FlushDestroyed();
  }
}

TEST_F(AnimatedPropertiesTest, InfosAreTheSamePropertyByFullTypeAndMemberOnly) {
  const AnimatorPropertyInfo a{"RectTransform", "engine::RectTransform", "SizeDelta", "Vector2"};
  const AnimatorPropertyInfo shortNamed{"Rect", "engine::RectTransform", "SizeDelta", "Single"};
  const AnimatorPropertyInfo otherMember{"RectTransform", "engine::RectTransform", "Pivot", "Vector2"};
  const AnimatorPropertyInfo otherType{"RectTransform", "game::RectTransform", "SizeDelta", "Vector2"};
  // The two differ in their first and last fields and are still equal: only the full type name and
  // the member name count.
  EXPECT_EQ(a, shortNamed);
  EXPECT_FALSE(a == otherMember);
  EXPECT_FALSE(a == otherType);
  EXPECT_TRUE(AnimatorPropertyInfo{}.Empty());
  // An empty description is answered with a null pointer, not an exception.
  EXPECT_EQ(PropertyAccess::Resolve(scene->Context().Properties(), AnimatorPropertyInfo{}), nullptr);
}

// Only the active members move; the others keep the value the property has when the animation starts.
TEST_F(AnimatedPropertiesTest, InactiveMembersKeepTheirCurrentValue) {
  // The Vec2 animator uses x and y of the same row, and z concerns the Vec3 animator alone.
  struct Case {
    bool x, y, z;
    Vec3 expected;
  };
  // All six numbers differ, so a value that ends up in the wrong member shows.
  const Vec3 from{10, 20, 30}, to{100, 200, 300};
  const std::vector<Case> cases = {
      {true, true, true, {100, 200, 300}}, {true, false, true, {100, 20, 300}},
      {false, true, false, {10, 200, 30}}, {false, false, true, {10, 20, 300}},
      {false, false, false, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y << " z " << c.z);
    engine::Object& view = View();
    view.Rect().SetLocalScale(from);
    view.Rect().SetSizeDelta({from.x, from.y});
    auto& scale = view.AddComponent<Vector3PropertyAnimator>();
    scale.SetTargetProperty("RectTransform", "LocalScale");
    // Members are switched before StartAnimation, so the whole animation runs with the row's
    // choice.
    scale.SetMemberActive("x", c.x);
    scale.SetMemberActive("y", c.y);
    scale.SetMemberActive("z", c.z);
    auto& size = view.AddComponent<Vector2PropertyAnimator>();
    size.SetTargetProperty("RectTransform", "SizeDelta");
    size.SetMemberActive("x", c.x);
    size.SetMemberActive("y", c.y);
    auto scaling = scale.StartAnimation(to);
    auto sizing = size.StartAnimation(Vec2{to.x, to.y});
    // No duration is set here, so 0.5 s has to cover the animators' default; the completion checks
    // below fail if it does not.
    Run(0.5f);
    // With x and z active, {10, 20, 30} becomes {100, 20, 300}: y keeps its starting 20.
    EXPECT_EQ(view.Rect().LocalScale(), c.expected);
    EXPECT_EQ(view.Rect().SizeDelta(), (Vec2{c.expected.x, c.expected.y}));
    // The animation must complete even in the last row, where no member is active and nothing
    // moves.
    EXPECT_TRUE(scaling.IsCompleted());
    EXPECT_TRUE(sizing.IsCompleted());
    scene->Destroy(view);
    scene->FlushDestroyed();
  }
}

// The bindings animate one float: the first driven member, written back into every driven member.
TEST(PropertyAdapterTest, ConvertsBetweenTheValueAndItsDrivenFloat) {
  // One adapter call each way: value is read as expectedFloat, then written is put into the same
  // value to give expectedWrite. The adapter is held by reference, so the three objects below must
  // outlive the table.
  struct Case {
    const char* what;
    const IPropertyAdapter& adapter;
    ActiveMembers active;
    PropertyValue value;
    float expectedFloat;
    float written;
    PropertyValue expectedWrite;
  };
  const IdentityPropertyAdapter identity;
  const Vector2PropertyAdapter vector2;
  const Vector3PropertyAdapter vector3;
  // With both 2D members driven, {3, 4} reads as 3 and writing 7 gives {7, 7}, so y loses its own
  // 4. A member that is not listed counts as not driven. With none driven, reading falls back to
  // the last member, 4 or 5 here, and writing changes nothing.
  const std::vector<Case> cases = {
      {"float", identity, {}, 0.4f, 0.4f, 0.9f, 0.9f},
      {"2D, x", vector2, {{"x", true}}, Vec2{3, 4}, 3, 7, Vec2{7, 4}},
      {"2D, y", vector2, {{"x", false}, {"y", true}}, Vec2{3, 4}, 4, 7, Vec2{3, 7}},
      {"2D, both", vector2, {{"x", true}, {"y", true}}, Vec2{3, 4}, 3, 7, Vec2{7, 7}},
      {"2D, none listed", vector2, {}, Vec2{3, 4}, 4, 7, Vec2{3, 4}},
      {"3D, x", vector3, {{"x", true}}, Vec3{3, 4, 5}, 3, 7, Vec3{7, 4, 5}},
      {"3D, y", vector3, {{"y", true}}, Vec3{3, 4, 5}, 4, 7, Vec3{3, 7, 5}},
      {"3D, z", vector3, {{"z", true}}, Vec3{3, 4, 5}, 5, 7, Vec3{3, 4, 7}},
      {"3D, y and z", vector3, {{"y", true}, {"z", true}}, Vec3{3, 4, 5}, 4, 7, Vec3{3, 7, 7}},
      {"3D, none", vector3, {{"x", false}}, Vec3{3, 4, 5}, 5, 7, Vec3{3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.adapter.ConvertToFloat(c.active, c.value), c.expectedFloat);
    // The current value is passed in as well, because the members that are not driven are taken
    // from it.
    EXPECT_EQ(c.adapter.ConvertFromFloat(c.active, c.value, c.written), c.expectedWrite);
  }
  // The value holds a float where the adapter expects a Vec2, so reading it as one throws.
  EXPECT_THROW(vector2.ConvertToFloat({}, 1.0f), std::bad_variant_access) << "a value of another type";
}

}  // namespace
}  // namespace brelvin
