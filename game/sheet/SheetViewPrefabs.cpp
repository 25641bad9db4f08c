/*
 * Supplies the factory behind the estate-size icon's prefab path. Register stores the function
 * itself, so an icon is built when the engine calls it with a scene and an optional parent.
 */
#include "game/sheet/SheetViewPrefabs.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sheet/HousingEstateController.h"

namespace brelvin {

namespace {

constexpr float kIconSize = 26;

engine::Object& HousingEstateLocation(engine::Scene& scene, engine::Object* parent) {
  // With a null parent the icon is created directly in the scene.
  engine::Object& icon =
      parent ? parent->AddChild("HousingEstateLocation") : scene.CreateObject("HousingEstateLocation");
  icon.Rect().SetSizeDelta({kIconSize, kIconSize});
  auto& image = icon.AddComponent<engine::Image>();
  image.SetSprite("Sprites/SheetHousingEstateLocation");
  // Keeps a sprite that is not square from being stretched to the square size.
  image.SetPreserveAspect(true);
  return icon;
}

}  // namespace

void SheetViewPrefabs::Register(engine::Resources& resources) {
  resources.RegisterPrefab(HousingEstateController::LocationTemplate, HousingEstateLocation);
}

}  // namespace brelvin
