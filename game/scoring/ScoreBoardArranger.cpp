/*
 * Picks the arrangement that needs the least shrinking for a given board size and moves the
 * existing objects into it. FitTo asks BestFor for an index and calls Apply when it differs from
 * the current one; Apply sets the content size, grid, areas and strips. PlaceStack and PlaceStrip
 * work without an arranger, so boards outside it can be laid out the same way.
 */
#include "game/scoring/ScoreBoardArranger.h"

#include "engine/scene/Object.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>

namespace brelvin {
namespace {

// The boxes of a strip: what the builder named "<track> Box <n>"; anything else the strip holds stays.
std::vector<engine::Object*> BoxesOf(engine::Object& strip) {
  std::vector<engine::Object*> out;
  for (const auto& child : strip.Children())
    if (child->Name().find(" Box ") != std::string::npos) out.push_back(child.get());
  return out;
}

// Gives at least 1 even for an empty strip, because the callers divide by the result.
std::size_t PerLine(int perLine, std::size_t count) {
  return perLine > 0 ? static_cast<std::size_t>(perLine) : std::max<std::size_t>(count, 1);
}

// Rounds the line count up, and an empty strip still takes one line. With 15 boxes, 10 per line,
// size 17 and spacing 1, two lines take 2 * 17 + 1 = 35.
float StripHeight(std::size_t count, std::size_t perLine, const ScoreBoardArranger::BoxMetrics& m) {
  const float lines = static_cast<float>(count == 0 ? 1 : (count + perLine - 1) / perLine);
  return lines * m.Size + (lines - 1) * m.Spacing;
}

}  // namespace

float ScoreBoardArranger::PlaceStrip(engine::Object& label, engine::Object& strip, float top, int perLine,
                                     const BoxMetrics& m) {
  const std::vector<engine::Object*> boxes = BoxesOf(strip);
  const std::size_t line = PerLine(perLine, boxes.size());
  const float height = StripHeight(boxes.size(), line, m);
  LayoutArea{{0, 1}, {1, 1}, {0, top - m.LabelFontSize - 4}, {0, top}}.ApplyTo(label.Rect());
  const float stripTop = top - m.LabelFontSize - 6;
  LayoutArea{{0, 1}, {1, 1}, {0, stripTop - height}, {0, stripTop}}.ApplyTo(strip.Rect());
  // Centred in lines from the top of the strip.
  const float step = m.Size + m.Spacing;
  // Centre of the top line, measured from the strip's middle: a height of 35 and a size of 17 give
  // 9, and the next line lies 18 lower at -9.
  const float first = 0.5f * height - 0.5f * m.Size;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::size_t row = i / line, column = i % line;
    // The last line may be shorter and is centred by its own count: 5 boxes at step 18 start at
    // -36.
    const std::size_t inRow = std::min(line, boxes.size() - row * line);
    const float left = -0.5f * step * static_cast<float>(inRow - 1);
    boxes[i]->Rect().SetSizeDelta({m.Size, m.Size});
    boxes[i]->Rect().SetAnchoredPosition(
        {left + step * static_cast<float>(column), first - step * static_cast<float>(row)});
  }
  return m.LabelFontSize + 6 + height;
}

void ScoreBoardArranger::PlaceStack(const std::vector<Strip>& stack, int perLine, const BoxMetrics& m) {
  float top = -4;
  for (const Strip& s : stack) {
    engine::Object* label = s.Label.Get();
    engine::Object* strip = s.Boxes.Get();
    if (!label || !strip) continue;
    top -= PlaceStrip(*label, *strip, top, perLine, m) + 6;
  }
}

std::size_t ScoreBoardArranger::BestFor(engine::Vec2 size) const {
  const engine::Vec2 room{size.x - 2 * Inset, size.y - 2 * Inset};
  std::size_t best = 0;
  // Below any scale a board with room can give, so the first arrangement is taken before the
  // others compete.
  float bestScale = -1;
  for (std::size_t i = 0; i < Arrangements.size(); ++i) {
    const engine::Vec2 content = Arrangements[i].ContentSize;
    const float scale =
        std::min({1.0f, room.x / std::max(content.x, 1.0f), room.y / std::max(content.y, 1.0f)});
    // Only a clearly larger picture is worth leaving the first arrangement for.
    if (scale > bestScale + 1e-4f) {
      best = i;
      bestScale = scale;
    }
  }
  return best;
}

void ScoreBoardArranger::FitTo(engine::Vec2 size) {
  const std::size_t best = BestFor(size);
  if (best != _current) Apply(best);
}

// Places everything even when the index is already current, which the first layout relies on.
void ScoreBoardArranger::Apply(std::size_t index) {
  if (index >= Arrangements.size()) return;
  _current = index;
  const Arrangement& a = Arrangements[index];
  Rect().SetSizeDelta(a.ContentSize);
  if (engine::Object* rows = Rows.Get()) {
    a.RowsArea.ApplyTo(rows->Rect());
    if (auto* grid = rows->GetComponent<engine::GridLayoutGroup>()) {
      grid->SetCellSize(a.CellSize);
      grid->SetConstraintCount(a.Columns);
    }
    for (const auto& row : rows->Children()) row->Rect().SetSizeDelta(a.CellSize);
  }
  if (engine::Object* total = Total.Get()) a.TotalArea.ApplyTo(total->Rect());
  if (engine::Object* agency = TempAgencyBoard.Get()) a.TempAgencyArea.ApplyTo(agency->Rect());
  if (engine::Object* refusals = RefusalBoard.Get()) a.RefusalArea.ApplyTo(refusals->Rect());
  for (const auto& stack : Stacks) PlaceStack(stack, a.BoxesPerLine, Boxes);
}

}  // namespace brelvin
