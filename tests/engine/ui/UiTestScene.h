#pragma once

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {

// A scene (with a context of its own) with a root canvas covering a screen, an event system, and helpers to
// place rects and press.
class UiScene : public ::testing::Test {
 protected:
  void SetUp() override {
    canvasObject = &scene.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::Canvas>();
    canvas->SetScreenSize({800, 800});
  }
  // A rect anchored at its parent's bottom left: `x, y` is its lower-left corner in the parent's units.
  engine::Object& Box(const std::string& name, float x, float y, float w, float h,
                      engine::Object* parent = nullptr) {
    engine::Object& o = (parent ? *parent : *canvasObject).AddChild(name);
    auto& r = o.Rect();
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({x, y});
    r.SetSizeDelta({w, h});
    return o;
  }
  engine::Object& ImageBox(const std::string& name, float x, float y, float w, float h,
                           engine::Object* parent = nullptr) {
    engine::Object& o = Box(name, x, y, w, h, parent);
    o.AddComponent<engine::Image>();
    return o;
  }

  void Pointer(engine::PointerPhase phase, engine::Vec2 at, int id = engine::PointerEvent::kMousePointer) {
    engine::PointerEvent e;
    e.phase = phase;
    e.position = at;
    e.pointerId = id;
    e.isTouch = id >= 0;
    events.ProcessPointer(e);
  }
  void Down(engine::Vec2 at, int id = engine::PointerEvent::kMousePointer) {
    Pointer(engine::PointerPhase::Down, at, id);
  }
  void Move(engine::Vec2 at, int id = engine::PointerEvent::kMousePointer) {
    Pointer(engine::PointerPhase::Move, at, id);
  }
  void Up(engine::Vec2 at, int id = engine::PointerEvent::kMousePointer) {
    Pointer(engine::PointerPhase::Up, at, id);
  }

  // One frame of game time through the scene's passes.
  void Frame(float dt) {
    scene.Context().Input().BeginFrame();
    scene.Context().Scheduler().BeginFrame(dt);
    scene.Update(dt);
    scene.Context().Scheduler().RunContinuations();
    scene.LateUpdate(dt);
    engine::LayoutPass::Run(scene);
    scene.FlushDestroyed();
  }

  engine::Scene scene;
  engine::EventSystem events{scene};
  engine::Object* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
