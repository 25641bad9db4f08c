#pragma once

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class Object;
class RectTransform;
}  // namespace engine

namespace brelvin {

// How the screen is shared out around the map, in canvas units (the numbers come from the layout file).
struct ScreenLayoutData {
  // The canvas is scaled so that the screen holds at least this many units, landscape and portrait.
  engine::Vec2 ReferenceLandscape{640, 360};
  engine::Vec2 ReferencePortrait{360, 640};
  float Margin = 6;
  float Spacing = 4;
  float TopBarHeight = 56;
  engine::Vec2 ButtonSize{48, 48};
  int ActionButtons = 4;
  // A shown action-bar button's top, from the bar's top; the menu button stands in line with them.
  float BarButtonTop = -6;
  // Landscape: the column at the right that holds the cards and the score board.
  float SideWidth = 132;
  // Portrait: the instruction line above the buttons, and the cards' row below the map.
  float PortraitInstructionHeight = 40;
  float PortraitCardsHeight = 150;
  float ScoreBoardSize = 70;
  engine::Vec2 MapSize{1400, 700};
  // A turn card's width and height, whose proportions the card slots keep.
  engine::Vec2 CardAspect{120, 170};
};

// Lays the screen out for its size and orientation, at once whenever the safe area's size changes: the
// canvas scale, then the top bar (instruction line, action bar, menu button), the cards and the score board
// (at the side in landscape, below the map in portrait) and the map, kept in its own design units and
// scaled to the largest size that fits the rest. A screen of no size lays out to nothing and divides by
// nothing.
class ScreenLayoutController : public engine::Component {
 public:
  ScreenLayoutData Data;
  // Layout data: the objects placed here (each may be absent).
  engine::Ref<engine::Object> SafeArea;
  engine::Ref<engine::Object> MapArea;
  engine::Ref<engine::Object> Map;
  engine::Ref<engine::Object> Instruction;
  engine::Ref<engine::Object> ActionBar;
  engine::Ref<engine::Object> MenuButton;
  engine::Ref<engine::Object> PanelsArea;  // where the menu and the map list open, below the menu button
  engine::Ref<engine::Object> Cards;
  engine::Ref<engine::Object> ScoreBoard;      // the closed score board's square
  engine::Ref<engine::Object> ScoreBoardOpen;  // what the open score board covers: all under the top bar
  // Beside the action bar in landscape (the instruction line gives up its room), beside the menu button in
  // portrait.
  engine::Ref<engine::Object> ZoomButton;
  // Raised whenever the map has been fitted to its area again (a new screen size): a view that moves the
  // map starts over from here.
  engine::rx::Event<> MapPlaced;

  // Lays out now for the canvas's current screen.
  void Apply();
  // Lays out again at once, also when the screen kept its size (after the placed objects changed).
  void Relayout() {
    _lastUnits = {-1, -1};
    Apply();
  }
  bool IsLandscape() const { return _landscape; }
  float MapScale() const { return _mapScale; }
  int LayoutCount() const { return _layouts; }

 protected:
  void Start() override { Apply(); }
  void LateUpdate(float) override;

 private:
  void ApplyLandscape(engine::Vec2 units);
  void ApplyPortrait(engine::Vec2 units);
  void PlaceMap(engine::Rect area);
  // How wide the map is drawn in an area of that size.
  float MapWidthFor(engine::Vec2 area) const;
  // The card slots (the children of Cards) as large as they fit, stacked in landscape, in a row in portrait.
  void PlaceCards(engine::Rect area);

  engine::Vec2 _lastScreen{-1, -1};
  engine::Vec2 _lastUnits{-1, -1};
  bool _landscape = true;
  float _mapScale = 1;
  int _layouts = 0;
};

// Places `object` at `r` (canvas units, from the bottom left of its parent).
void PlaceRect(engine::Object* object, engine::Rect r);

}  // namespace brelvin
