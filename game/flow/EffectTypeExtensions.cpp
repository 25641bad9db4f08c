/*
 * Maps each turn-card effect to its sprite path, its picture and its log name; GetSprite goes
 * through SpritePath, so that table alone decides what is loaded.
 */
#include "game/flow/EffectTypeExtensions.h"

#include "engine/resources/Resources.h"

namespace brelvin {

std::string_view EffectTypeExtensions::SpritePath(EffectType effect) {
  switch (effect) {
    case EffectType::Surveyor:
      return "Sprites/surveyor";
    case EffectType::RealEstateAgent:
      return "Sprites/estate_agent";
    case EffectType::Landscaper:
      return "Sprites/landscaper";
    case EffectType::PoolManufacturer:
      return "Sprites/pool";
    case EffectType::TempAgency:
      return "Sprites/temp_agency";
    case EffectType::Bis:
      return "Sprites/bis";
  }
  // Reached when the value matches no enumerator, for example a 6 cast to EffectType; GetSprite
  // reads the empty path as no picture.
  return "";
}

engine::Sprite EffectTypeExtensions::GetSprite(engine::Resources& resources, EffectType effect) {
  const std::string_view path = SpritePath(effect);
  // Stops before the loader is asked for an empty path.
  if (path.empty()) return {};
  return resources.LoadSprite(path);
}

std::string_view EffectTypeExtensions::Name(EffectType effect) {
  switch (effect) {
    case EffectType::Surveyor:
      return "Surveyor";
    case EffectType::RealEstateAgent:
      return "RealEstateAgent";
    case EffectType::Landscaper:
      return "Landscaper";
    case EffectType::PoolManufacturer:
      return "PoolManufacturer";
    case EffectType::TempAgency:
      return "TempAgency";
    case EffectType::Bis:
      return "Bis";
  }
  return "?";
}

}  // namespace brelvin
