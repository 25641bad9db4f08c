#pragma once

#include <filesystem>

namespace brelvin {

struct SheetScene;

// Puts the score views on the built screen: the score board in place of its placeholder (where the screen
// keeps the closed square in the draw order), the plan stack and the variant views on the map, the ticks and
// values of the park tracks, the estate-size buttons and box views of the real-estate board, the trucks of
// the streets, and the town's name model behind the title field. Reads scoreboard.json and scoresheet.json
// from `layoutDir`; throws SheetLayoutError when one is broken or the screen lacks what they name.
void AttachScoreViews(SheetScene& scene, const std::filesystem::path& layoutDir);

}  // namespace brelvin
