#pragma once

#include "game/sheet/SheetLayout.h"
#include "game/sheet/SheetLayoutError.h"
#include "game/sheet/SheetLayoutFile.h"

namespace engine {
class Object;
}

namespace brelvin {

class PlayerModel;

// The assembly of the models, above both the sheet and the score tracks it joins. Builds one player's whole
// sheet of models below `parent`: the player object with its model, the game
// configuration and its maps (below the player, so the map selection is saved with the sheet), the game
// record, the streets with their houses, fences, estate parts and trucks, the roundabout track, then every
// score track. Every model is wired (validated, in tree order) before it returns, so the tree is usable at
// once. The player's data folder is not set. `parent` must be active: a street collects the houses that are
// shown, so a sheet built out of sight would have empty streets until it is wired again.
// Throws SheetLayoutError, naming the model, its object and the link, when a link between the sheet's
// models was left unset (see ModelBase::Links), before the wiring and again after it (a track takes its score
// from its own object as it is wired).
PlayerModel& BuildPlayerSheet(engine::Object& parent, const SheetLayout& layout);

// The link check BuildPlayerSheet ends with, over every model and map switch below `root`. Throws
// SheetLayoutError.
void CheckSheetLinks(const engine::Object& root);

}  // namespace brelvin
