#include "game/flow/RailScroller.h"

#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace brelvin {

namespace {
// Only the last tenth of a second of the drag tells the speed at the release.
constexpr double kSpeedWindow = 0.1;
}  // namespace

void RailScroller::Update(float dt) {
  _clock += dt;
  if (dt > 0) _lastDt = dt;
  ScrollSnap::Update(dt);
}

void RailScroller::OnBeginDrag(engine::PointerEventData& eventData) {
  if (_owned && IsDragging()) return;
  _owned = true;
  _dragPointer = eventData.pointerId;
  _sampleCount = 0;
  _next = 0;
  ScrollSnap::OnBeginDrag(eventData);
}

void RailScroller::OnDrag(engine::PointerEventData& eventData) {
  if (!_owned || eventData.pointerId != _dragPointer) return;
  ScrollSnap::OnDrag(eventData);
  _samples[_next] = {eventData.delta.x, _clock};
  _next = (_next + 1) % _samples.size();
  _sampleCount = std::min(_sampleCount + 1, _samples.size());
}

float RailScroller::ReleaseSpeed() const {
  if (_sampleCount == 0) return 0;
  float distance = 0;
  double earliest = _clock;
  const double latest = _samples[(_next + _samples.size() - 1) % _samples.size()].time;
  std::size_t used = 0;
  for (std::size_t k = 0; k < _sampleCount; ++k) {
    const Sample& s = _samples[(_next + _samples.size() - 1 - k) % _samples.size()];
    if (_clock - s.time > kSpeedWindow) break;
    distance += s.dx;
    earliest = s.time;
    ++used;
  }
  if (used == 0) return 0;
  // Each step is one frame's motion, stamped with the clock of the frame before it: a release in the same
  // frame as the last step has not seen that frame's time pass yet.
  const double span = (_clock - earliest) + (latest == _clock ? _lastDt : 0.0);
  if (span <= 0) return 0;
  return static_cast<float>(distance / span);
}

float RailScroller::PageWidthInPixels() const {
  const engine::RectTransform* content = Content();
  if (!content) return 0;
  for (const auto& child : content->GetObject().Children())
    if (child->ActiveSelf() && !child->IsDestroying()) return child->Rect().WorldRect().width;
  return 0;
}

void RailScroller::OnEndDrag(engine::PointerEventData& eventData) {
  if (!_owned || eventData.pointerId != _dragPointer) return;
  _owned = false;
  const bool wasDragging = IsDragging();
  const float speed = ReleaseSpeed();
  ScrollSnap::OnEndDrag(eventData);
  _sampleCount = 0;
  // A cancelled drag was not let go by the finger: its last speed says nothing of a flick.
  if (eventData.phase == engine::PointerPhase::Cancel) return;
  const float width = PageWidthInPixels();
  if (!wasDragging || width <= 0 || std::abs(speed) < kFlickEntriesPerSecond * width) return;
  // The content follows the finger: a flick to the left brings the later entries to the middle.
  const int extra = static_cast<int>(std::lround(-speed * kFlickSeconds / width));
  if (extra != 0) GoToPage(CurrentPage() + extra, true);
}

}  // namespace brelvin
