#pragma once

namespace engine {
class Object;
class Resources;
}  // namespace engine

namespace brelvin {

class PopupController;
class SelectionIndicatorController;

// The look of the framework's panels, as prefabs registered by path with the engine's resources:
// "Prefabs/FilledOrEmptySelectorPanel", "Prefabs/GenericSelectorPanel", "Prefabs/AddOrRemoveEditionPanel",
// "Prefabs/NumberListSelectorPanel", "Prefabs/TempAgencyNumberListSelectorPanel",
// "Prefabs/GenericSelectorItem", "Prefabs/ListSelectorItem" and "Prefabs/Validation". Each root carries the
// controller its creator asks for. Registering again (after the prefabs were cleared) is harmless.
struct InteractionPrefabs {
  static void Register(engine::Resources& resources);

  // A selection frame below `parent`, closed (inactive), with its position and size animators.
  static SelectionIndicatorController& BuildSelectionIndicator(engine::Object& parent);
  // The paper card behind a panel, stretched over `panel`, in three slices so that its rounded ends keep
  // their shape at any width: every panel of the sheet, the game's own included, sits on it.
  static void BuildPanelCard(engine::Object& panel);
  // The modal popup, closed, covering `parent`: overlay, box with its title, picture, busy indicator and
  // buttons, and the box's "PopupAppearAnimation" and "PopupDisappearAnimation" states (the second reports
  // its end, so hiding can finish).
  static PopupController& BuildPopup(engine::Object& parent);
};

}  // namespace brelvin
