#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "game/scoring/LayoutArea.h"

#include <cstddef>
#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

// Lays the open score board's content out in whichever of its arrangements shows it largest at the board's
// open size: a wide board keeps the first one, a tall one (a phone held upright) takes one whose rows run
// down a single column. The same objects are placed again, so every name and every binding stays.
class ScoreBoardArranger : public engine::Component {
 public:
  struct Arrangement {
    // The content is laid out at this size and shrunk to fit the board.
    engine::Vec2 ContentSize{784, 392};
    LayoutArea RowsArea;
    int Columns = 2;
    engine::Vec2 CellSize{250, 27};
    LayoutArea TotalArea;
    LayoutArea TempAgencyArea;
    LayoutArea RefusalArea;
    // A track with more boxes goes on in the next line; 0 keeps every track on one line.
    int BoxesPerLine = 0;
  };
  // The sizes every strip of boxes is laid out with.
  struct BoxMetrics {
    float Size = 17;
    float Spacing = 1;
    float LabelFontSize = 15;
  };
  // A track's label and the strip that holds its boxes.
  struct Strip {
    engine::Ref<engine::Object> Label;
    engine::Ref<engine::Object> Boxes;
  };

  // Layout data.
  std::vector<Arrangement> Arrangements;
  BoxMetrics Boxes;
  // The board's edge around the content, on every side.
  float Inset = 0;
  engine::Ref<engine::Object> Rows;  // with the grid that lays the rows out
  engine::Ref<engine::Object> Total;
  engine::Ref<engine::Object> TempAgencyBoard;
  engine::Ref<engine::Object> RefusalBoard;
  // Per board, its strips from the top down.
  std::vector<std::vector<Strip>> Stacks;

  std::size_t Current() const { return _current; }
  // The arrangement that shows the content largest on a board of `size` units; the first of equals.
  std::size_t BestFor(engine::Vec2 size) const;
  // Lays the content out for a board of `size` units, when another arrangement suits it better.
  void FitTo(engine::Vec2 size);
  void Apply(std::size_t index);

  // Places a strip's label and its boxes (the children of `strip`, in lines of `perLine` centred under the
  // label) from `top` units under its board's top; returns the height the two take.
  static float PlaceStrip(engine::Object& label, engine::Object& strip, float top, int perLine,
                          const BoxMetrics& metrics);
  // The strips of one board, one under the other from its top.
  static void PlaceStack(const std::vector<Strip>& stack, int perLine, const BoxMetrics& metrics);

 private:
  std::size_t _current = 0;
};

}  // namespace brelvin
