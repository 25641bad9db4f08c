/*
 * Assembles a small interactive screen in code, under one canvas whose object is returned. Place
 * and AddText apply the shared geometry and text settings, and BobbingController supplies the
 * sun's looping animation. The controller goes on last, because it needs the button and the
 * message text to exist already.
 */
#include "app/FirstLightScene.h"

#include "app/FirstLightController.h"
#include "app/ReferenceWidthScaler.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>

namespace brelvin {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kPaper{0.96f, 0.945f, 0.91f, 1};
constexpr Color kInk{0.23f, 0.165f, 0.125f, 1};
constexpr Color kBlue{0.31f, 0.486f, 0.675f, 1};

// Both anchors are the same point, so size is the element's real size and position leads from that
// point to its centre. The title, 110 high and centred 110 below the top edge, spans 55 to 165
// units below it.
engine::Object& Place(engine::Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::Object& o = parent.AddChild(name);
  auto& rt = o.Rect();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return o;
}

engine::Text& AddText(engine::Object& o, float fontSize, bool bold, Color color) {
  auto& text = o.AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetBold(bold);
  text.SetColor(color);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  return text;
}

std::shared_ptr<const engine::AnimatorController> BobbingController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorState& bob = controller->AddState("Bob");
  bob.loop = true;
  bob.length = 2;
  engine::AnimationTrack track;
  track.component = "RectTransform";
  track.property = "AnchoredPosition.y";
  // The keys at times 0 and 2, the state's length, hold the same height, so the loop restarts
  // without a jump. The sun is also placed at y -250 in BuildFirstLightScene: change both
  // together.
  track.curve = engine::AnimationCurve({{0, -250, 0, 0}, {1, -210, 0, 0}, {2, -250, 0, 0}});
  bob.tracks.push_back(std::move(track));
  controller->SetDefaultState("Bob");
  return controller;
}

}  // namespace

engine::Object& BuildFirstLightScene(engine::Scene& scene, std::string_view language) {
  // Only the exact code "fr" selects French; "fr-FR" would get English.
  const bool french = language == "fr";
  engine::Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<ReferenceWidthScaler>();

  engine::Object& background = canvas.AddChild("Background");
  background.Rect().StretchToParent();
  background.AddComponent<engine::Image>().SetColor(kPaper);

  engine::Object& title = Place(canvas, "Title", {0.5f, 1}, {0, -110}, {720, 110});
  AddText(title, 76, true, kInk).SetText("Brelvin");

  engine::Object& sun = Place(canvas, "Sun", {0.8f, 1}, {0, -250}, {130, 130});
  sun.AddComponent<engine::Image>().SetSprite("Sprites/Sun");
  sun.AddComponent<engine::Animator>().SetController(BobbingController());

  engine::Object& house = Place(canvas, "House", {0.5f, 0.5f}, {0, 130}, {440, 440});
  auto& houseImage = house.AddComponent<engine::Image>();
  houseImage.SetSprite("Sprites/House");
  houseImage.SetPreserveAspect(true);
  houseImage.SetRaycastTarget(false);

  engine::Object& message = Place(canvas, "Message", {0.5f, 0.5f}, {0, -170}, {720, 90});
  auto& messageText = AddText(message, 46, false, kInk);

  engine::Object& buttonObject = Place(canvas, "Button", {0.5f, 0.5f}, {0, -320}, {380, 120});
  buttonObject.AddComponent<engine::Image>().SetColor(kBlue);
  auto& button = buttonObject.AddComponent<engine::Button>();
  engine::Object& label = buttonObject.AddChild("Label");
  label.Rect().StretchToParent();
  auto& labelText = AddText(label, 46, true, Color{1, 1, 1, 1});
  labelText.SetText(french ? "Appuyer" : "Press");
  // The label covers the whole button, so it is no raycast target and leaves the press to the
  // button's image.
  labelText.SetRaycastTarget(false);

  // Configure also writes the message's first text, which is why none is set above.
  canvas.AddComponent<FirstLightController>().Configure(button, messageText, french);
  return canvas;
}

}  // namespace brelvin
