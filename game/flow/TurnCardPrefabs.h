#pragma once

#include <string>
#include <vector>

namespace engine {
class Object;
class Resources;
class Scene;
}  // namespace engine

namespace brelvin {

class TurnCardController;
class TurnCardGroup;

// The turn cards as the app draws them: "Prefabs/TurnCard", one card (a printed card face with the number
// large at the top and the effect's picture below, legible at phone size), and "Prefabs/TurnCards", a hand of
// three cards side by side with their group and their entry animations.
//
// A card's object carries its controller, its opacity group (the small fade of a card not picked) and its
// animator ("idle", "HideAnimation", which fade its face "Face" in and out); the hand's object carries the
// group and the animator of the entry states "CardEnter1Animation", ... (card j slides its face up into
// place, the cards before it stay in place). And "Prefabs/TempAgencyValidation", the temp agency's panel:
// minus, cancel, validate and plus.
struct TurnCardPrefabs {
  static constexpr float CardWidth = 120;
  static constexpr float CardHeight = 170;
  static constexpr float CardGap = 16;
  static constexpr int HandSize = 3;

  static void Register(engine::Resources& resources);

  // One card named `name` below `parent`, belonging to `group`.
  static TurnCardController& BuildCard(engine::Object& parent, const std::string& name, TurnCardGroup* group);
  // A hand of `count` cards "Card1", ... below `parent`, named "TurnCards", laid out in a row centred on it.
  static engine::Object& BuildHand(engine::Object& parent, int count = HandSize);
  // The entry animations of `count` cards for the hand object `hand` (whose children are "Card1", ...).
  static void AddEntryAnimations(engine::Object& hand, int count);
  static engine::Object& BuildTempAgencyValidation(engine::Scene& scene, engine::Object* parent);
  // Fills the screen's card slots (the children of `area`, in dealing order) with one card each, scaled to
  // its slot, and makes `area` their hand: it gets the group, and each slot the entry animation of its card.
  // The cards are returned in slot order.
  static std::vector<TurnCardController*> FillSlots(engine::Object& area);
};

}  // namespace brelvin
