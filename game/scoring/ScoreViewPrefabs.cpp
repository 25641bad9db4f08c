/*
 * Builds two small object trees, an estate pictogram and a tick, and registers their builder
 * functions with the resources. The paths come from constants of the plan card and landscaper
 * controllers, so both sides use one spelling. Each builder makes its root, sets up what is drawn
 * on it and returns the root; the pictogram also hands its controller pointers to the parts it
 * works on.
 */
#include "game/scoring/ScoreViewPrefabs.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scoring/LandscaperController.h"
#include "game/scoring/PlanCardController.h"
#include "game/sheet/HousingEstateController.h"
#include "game/sheet/SheetViewPrefabs.h"

namespace brelvin {
namespace {

// Shared by the root and the background; half of it, 17, is how far the size text is moved up.
constexpr float kEstateHeight = 34;
constexpr float kCheckSize = 28;
constexpr engine::Color kInk{0.137f, 0.192f, 0.247f, 1};

// A null parent puts the new object straight into the scene; otherwise the scene is not used.
engine::Object& Root(engine::Scene& scene, engine::Object* parent, const char* name) {
  return parent ? parent->AddChild(name) : scene.CreateObject(name);
}

// An estate pictogram: the size written above a row of house icons on a background as wide as the row.
engine::Object& HousingEstate(engine::Scene& scene, engine::Object* parent) {
  engine::Object& root = Root(scene, parent, "HousingEstate");
  // Only the side padding wide at first, as no house icon has been added yet.
  root.Rect().SetSizeDelta({HousingEstateController::SidePadding, kEstateHeight});
  auto& view = root.AddComponent<HousingEstateController>();

  engine::Object& background = root.AddChild("Background");
  background.Rect().SetSizeDelta({HousingEstateController::SidePadding, kEstateHeight});
  auto& image = background.AddComponent<engine::Image>();
  image.SetSprite("Sprites/EstatePart");
  image.SetRaycastTarget(false);
  // The controller holds plain pointers to its own children, so replacing a child here means
  // setting the matching member again.
  view.Background = &background.Rect();

  engine::Object& locations = root.AddChild("Locations");
  locations.Rect().SetAnchoredPosition({0, -4});
  view.Locations = &locations;

  engine::Object& size = root.AddChild("Size");
  // Tall enough for a line of Inter at 12, whose line is taller than its size.
  size.Rect().SetSizeDelta({30, 16});
  size.Rect().SetAnchoredPosition({0, kEstateHeight * 0.5f});
  auto& text = size.AddComponent<engine::Text>();
  text.SetFontSize(12);
  text.SetColor(kInk);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  view.Size = &text;
  return root;
}

engine::Object& CircleCheck(engine::Scene& scene, engine::Object* parent) {
  engine::Object& root = Root(scene, parent, "CircleCheck");
  root.Rect().SetSizeDelta({kCheckSize, kCheckSize});
  auto& image = root.AddComponent<engine::Image>();
  image.SetSprite("Sprites/CircleCheck");
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return root;
}

}  // namespace

void ScoreViewPrefabs::Register(engine::Resources& resources) {
  // The sheet's templates are registered too, so one call covers both sets.
  SheetViewPrefabs::Register(resources);
  resources.RegisterPrefab(PlanCardController::HousingEstateTemplate, HousingEstate);
  resources.RegisterPrefab(LandscaperController::CheckTemplate, CircleCheck);
}

}  // namespace brelvin
