#include "app/ScreenLayoutController.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace brelvin {
namespace {

// Below this the sizes would be degenerate; a window shrunk to nothing still gets a usable scale.
constexpr float kMinScale = 1e-3f;

float NonNegative(float v) {
  return std::max(v, 0.0f);
}

}  // namespace

void PlaceRect(engine::Object* object, engine::Rect r) {
  if (!object) return;
  auto& rt = object->Rect();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({r.x, r.y});
  rt.SetSizeDelta({NonNegative(r.width), NonNegative(r.height)});
}

void ScreenLayoutController::LateUpdate(float) {
  Apply();
}

void ScreenLayoutController::Apply() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (!canvas || !canvas->IsRootCanvas()) return;
  const engine::Vec2 screen = canvas->ScreenSize();
  if (screen != _lastScreen) {
    _lastScreen = screen;
    _landscape = screen.x >= screen.y;
    const engine::Vec2 reference = _landscape ? Data.ReferenceLandscape : Data.ReferencePortrait;
    float scale = std::min(screen.x / std::max(reference.x, 1.0f), screen.y / std::max(reference.y, 1.0f));
    scale = std::max(scale, kMinScale);
    if (canvas->ScaleFactor() != scale) canvas->SetScaleFactor(scale);
  }
  // The safe area follows the device's insets in its own update; its size in units is what is shared out.
  engine::Object* safe = SafeArea.Get();
  const engine::Vec2 units = safe ? safe->Rect().Size() : GetObject().Rect().Size();
  if (units == _lastUnits) return;
  _lastUnits = units;
  ++_layouts;
  if (_landscape)
    ApplyLandscape(units);
  else
    ApplyPortrait(units);
}

void ScreenLayoutController::ApplyLandscape(engine::Vec2 u) {
  const ScreenLayoutData& d = Data;
  const float m = d.Margin, s = d.Spacing;
  const engine::Vec2 b = d.ButtonSize;
  const float topY = u.y - m - d.TopBarHeight;
  // In line with the action bar's shown buttons.
  const float buttonY = topY + d.TopBarHeight + d.BarButtonTop - b.y;

  const float menuX = u.x - m - b.x;
  PlaceRect(MenuButton.Get(), {menuX, buttonY, b.x, b.y});
  const float barWidth =
      b.x * static_cast<float>(d.ActionButtons) + s * static_cast<float>(d.ActionButtons - 1);
  const float barX = menuX - s - barWidth;
  PlaceRect(ActionBar.Get(), {barX, topY, barWidth, d.TopBarHeight});
  float instructionEnd = barX - s;
  if (engine::Object* zoom = ZoomButton.Get()) {
    instructionEnd -= b.x + s;
    PlaceRect(zoom, {instructionEnd + s, buttonY, b.x, b.y});
  }
  PlaceRect(Instruction.Get(), {m, topY, instructionEnd - m, d.TopBarHeight});
  PlaceRect(PanelsArea.Get(), {m, m, u.x - 2 * m, u.y - 2 * m});

  // The map and the cards' column read as one block, the map against the column, centred across what the
  // map leaves over once it is as large as it fits.
  const float below = topY - s - m;  // the height under the top bar
  const float boardSize = d.ScoreBoardSize;
  const float side = d.SideWidth;
  const float cardsHeight = NonNegative(below - boardSize - s);
  const float mapRoom = u.x - 2 * m - side - s;
  const float left = m + NonNegative(mapRoom - MapWidthFor({mapRoom, below})) * 0.5f;
  const float sideX = u.x - m - side - (left - m);
  PlaceRect(ScoreBoard.Get(), {sideX + (side - boardSize) * 0.5f, m, boardSize, boardSize});
  PlaceRect(ScoreBoardOpen.Get(), {m, m, u.x - 2 * m, below});
  PlaceCards({sideX, m + boardSize + s, side, cardsHeight});
  PlaceMap({left, m, sideX - s - left, below});
}

void ScreenLayoutController::ApplyPortrait(engine::Vec2 u) {
  const ScreenLayoutData& d = Data;
  const float m = d.Margin, s = d.Spacing;
  const engine::Vec2 b = d.ButtonSize;
  const float instructionY = u.y - m - d.PortraitInstructionHeight;
  PlaceRect(Instruction.Get(), {m, instructionY, u.x - 2 * m, d.PortraitInstructionHeight});
  const float topY = instructionY - s - d.TopBarHeight;
  // In line with the action bar's shown buttons.
  const float buttonY = topY + d.TopBarHeight + d.BarButtonTop - b.y;
  PlaceRect(MenuButton.Get(), {u.x - m - b.x, buttonY, b.x, b.y});
  const float barWidth =
      b.x * static_cast<float>(d.ActionButtons) + s * static_cast<float>(d.ActionButtons - 1);
  // The bar's buttons gather at the menu button, as in landscape; the zoom button stands left of the whole
  // bar, where no button of a step that shows all four can come.
  const float barX = u.x - m - b.x - s - barWidth;
  PlaceRect(ActionBar.Get(), {barX, topY, barWidth, d.TopBarHeight});
  PlaceRect(ZoomButton.Get(), {barX - s - b.x, buttonY, b.x, b.y});
  PlaceRect(PanelsArea.Get(), {m, m, u.x - 2 * m, u.y - 2 * m});

  // The map takes the full width; the cards' row hangs under it with the score board's square beside the
  // cards. The two read as one block, centred in the height under the bar.
  const float boardSize = d.ScoreBoardSize;
  const float room = NonNegative(topY - s - m);
  const float mapWidth = NonNegative(u.x - 2 * m);
  const float mapHeight = std::min(mapWidth * d.MapSize.y / std::max(d.MapSize.x, 1.0f), room);
  const float cardsWidth = NonNegative(mapWidth - boardSize - s);
  const float count = Cards.Get() ? static_cast<float>(std::max<std::size_t>(Cards->ChildCount(), 1)) : 1;
  const float aspect = d.CardAspect.x / std::max(d.CardAspect.y, 1.0f);
  const float cardHeight = NonNegative(cardsWidth - s * (count - 1)) / count / std::max(aspect, 1e-3f);
  const float rowHeight =
      std::min({std::max(cardHeight, boardSize), d.PortraitCardsHeight, NonNegative(room - mapHeight - s)});
  const float block = mapHeight + s + rowHeight;
  const float mapY = m + NonNegative(room - block) * 0.5f + rowHeight + s;
  PlaceMap({m, mapY, mapWidth, mapHeight});
  const float rowY = mapY - s - rowHeight;
  PlaceCards({m, rowY, cardsWidth, rowHeight});
  PlaceRect(ScoreBoard.Get(),
            {u.x - m - boardSize, rowY + (rowHeight - boardSize) * 0.5f, boardSize, boardSize});
  // Open, the board takes all the height under the top bar, as in landscape: its rows run down one column
  // there at the size they read at on a landscape phone, which the block's height alone cannot hold.
  PlaceRect(ScoreBoardOpen.Get(), {m, m, mapWidth, NonNegative(topY - s - m)});
}

void ScreenLayoutController::PlaceCards(engine::Rect area) {
  engine::Object* cards = Cards.Get();
  if (!cards) return;
  PlaceRect(cards, area);
  const std::size_t count = cards->ChildCount();
  if (count == 0) return;
  const float n = static_cast<float>(count);
  const float s = Data.Spacing;
  const float aspect = Data.CardAspect.x / std::max(Data.CardAspect.y, 1.0f);
  // Along the stacking axis each slot gets its share less the gaps; across it, the whole area.
  float w, h;
  if (_landscape) {
    h = std::min(NonNegative(area.height - s * (n - 1)) / n, area.width / std::max(aspect, 1e-3f));
    w = h * aspect;
  } else {
    w = std::min(NonNegative(area.width - s * (n - 1)) / n, area.height * aspect);
    h = w / std::max(aspect, 1e-3f);
  }
  w = NonNegative(w);
  h = NonNegative(h);
  const float totalW = _landscape ? w : w * n + s * (n - 1);
  const float totalH = _landscape ? h * n + s * (n - 1) : h;
  const float x0 = (area.width - totalW) * 0.5f;
  // Landscape centres the stack in the column; portrait hangs the row right under the map.
  const float y0 = _landscape ? (area.height - totalH) * 0.5f : area.height - totalH;
  for (std::size_t i = 0; i < count; ++i) {
    const float k = static_cast<float>(i);
    // Landscape reads top to bottom, portrait left to right.
    const engine::Rect slot = _landscape ? engine::Rect{x0, y0 + (n - 1 - k) * (h + s), w, h}
                                         : engine::Rect{x0 + k * (w + s), y0, w, h};
    PlaceRect(&cards->Child(i), slot);
  }
}

float ScreenLayoutController::MapWidthFor(engine::Vec2 area) const {
  const float scale =
      std::min(area.x / std::max(Data.MapSize.x, 1.0f), area.y / std::max(Data.MapSize.y, 1.0f));
  return NonNegative(scale * Data.MapSize.x);
}

void ScreenLayoutController::PlaceMap(engine::Rect area) {
  area.width = NonNegative(area.width);
  area.height = NonNegative(area.height);
  PlaceRect(MapArea.Get(), area);
  engine::Object* map = Map.Get();
  if (!map) return;
  const float scale = std::max(
      std::min(area.width / std::max(Data.MapSize.x, 1.0f), area.height / std::max(Data.MapSize.y, 1.0f)),
      kMinScale);
  _mapScale = scale;
  auto& rt = map->Rect();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta(Data.MapSize);
  rt.SetLocalScale(engine::Vec3{scale, scale, 1});
  if (MapPlaced.HasHandlers()) MapPlaced.Raise();
}

}  // namespace brelvin
