/*
 * Moves a strip of pages by writing the content's anchored x, following a drag, in a timed glide
 * or at once. TargetFor and NearestPage compare world centres and skip inactive or dying children
 * just as PageCount does, so a page index means the same in all three. A release starts a glide
 * that Update advances. A page requested before any exist waits in _pendingPage until LateUpdate
 * can apply it.
 */
#include "engine/ui/ScrollSnap.h"

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float CenterX(const RectTransform& rect) {
  // Uses the rect's centre rather than its pivot, so pages with different pivots still line up.
  return rect.TransformPoint(rect.GetRect().center()).x;
}

// Content units per screen pixel along x, from the content's parent; 0 when it is collapsed.
float ParentScaleX(const RectTransform& content) {
  const RectTransform* parent = content.ParentRect();
  return parent ? parent->LossyScale().x : 1.0f;
}
}  // namespace

RectTransform* ScrollSnap::Content() const {
  return _content.Get();
}

void ScrollSnap::SetContent(RectTransform* content) {
  _content = content;
}

int ScrollSnap::PageCount() const {
  const RectTransform* content = _content.Get();
  if (!content) return 0;
  int count = 0;
  for (const auto& child : content->GetObject().Children())
    if (child->ActiveSelf() && !child->IsDestroying()) ++count;
  return count;
}

bool ScrollSnap::TargetFor(int index, float& anchoredX) const {
  RectTransform* content = _content.Get();
  if (!content || index < 0) return false;
  const float scale = ParentScaleX(*content);
  // A collapsed parent has no usable conversion from pixels to units, and the division below would
  // fail.
  if (scale == 0) return false;
  int i = 0;
  for (const auto& child : content->GetObject().Children()) {
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    // The counter advances only for children that count as pages.
    if (i++ != index) continue;
    // The distance is in screen pixels, the anchored position in the parent's units. With the
    // viewport centre at 500, the page centre at 900 and scale 2, the content moves by -400 / 2 =
    // -200.
    const float delta = CenterX(Rect()) - CenterX(child->Rect());
    anchoredX = content->AnchoredPosition().x + delta / scale;
    return true;
  }
  return false;
}

int ScrollSnap::NearestPage() const {
  const RectTransform* content = _content.Get();
  if (!content) return 0;
  const float center = CenterX(Rect());
  // Without any pages the current index is returned unchanged.
  int best = _currentPage, i = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& child : content->GetObject().Children()) {
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    const float distance = std::abs(CenterX(child->Rect()) - center);
    // The strict comparison gives a tie to the earlier page.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
    ++i;
  }
  return best;
}

void ScrollSnap::SetCurrentPage(int index) {
  if (index == _currentPage) return;
  // Stored before notifying, so a subscriber that reads CurrentPage sees the new index.
  _currentPage = index;
  _pageChanged.OnNext(index);
}

void ScrollSnap::GoToPage(int index, bool animate) {
  RectTransform* content = _content.Get();
  const int count = PageCount();
  if (!content || count == 0) {
    // The pages are not there yet (a template fills them after setting the page): try again before drawing.
    _pendingPage = std::max(index, 0);
    return;
  }
  index = std::clamp(index, 0, count - 1);
  // Drops an older waiting request, which LateUpdate would otherwise apply over this one.
  _pendingPage = -1;
  // Positions are only right once the content is laid out.
  LayoutPass::ForceRebuildNow(*content);
  float target;
  if (!TargetFor(index, target)) return;
  SetCurrentPage(index);
  // Update divides by the duration, so a glide may start only when it is above 0.
  if (animate && _snapDuration > 0) {
    _animating = true;
    // Starts from where the content is now, so a new request during a glide continues without a
    // jump.
    _animFrom = content->AnchoredPosition().x;
    _animTo = target;
    _animElapsed = 0;
  } else {
    _animating = false;
    content->SetAnchoredPositionX(target);
  }
}

void ScrollSnap::SetStartingPage(int index) {
  _startingPage = std::max(index, 0);
  if (_hasStarted) {
    // The starting page is where the scroller opens, not a choice: it is not reported as a page change.
    _currentPage = _startingPage;
    _pendingPage = _startingPage;
    ApplyPending();
  }
}

void ScrollSnap::ApplyPending() {
  if (_pendingPage < 0) return;
  RectTransform* content = _content.Get();
  const int count = PageCount();
  // The request stays pending here, and LateUpdate tries again on its next call.
  if (!content || count == 0) return;
  const int index = std::clamp(_pendingPage, 0, count - 1);
  _pendingPage = -1;
  LayoutPass::ForceRebuildNow(*content);
  float target;
  if (!TargetFor(index, target)) return;
  // Written directly rather than through SetCurrentPage, so subscribers are not notified.
  _currentPage = index;
  _animating = false;
  content->SetAnchoredPositionX(target);
}

void ScrollSnap::Start() {
  _hasStarted = true;
  _currentPage = _startingPage;
  _pendingPage = _startingPage;
  ApplyPending();
}

void ScrollSnap::Update(float dt) {
  if (!_animating) return;
  RectTransform* content = _content.Get();
  if (!content) {
    _animating = false;
    return;
  }
  _animElapsed += dt;
  Context().Scheduler().KeepAwake();
  // Capped at 1, so a long frame cannot overshoot the end.
  const float t = std::min(_animElapsed / _snapDuration, 1.0f);
  const float ratio = _curve.Empty() ? t : _curve.Evaluate(t);
  // The last step writes the target itself, so the strip lands exactly whatever the curve's end
  // value or rounding. Midway, from 0 to -200 with ratio 0.5 gives -100.
  content->SetAnchoredPositionX(t >= 1 ? _animTo : _animFrom + (_animTo - _animFrom) * ratio);
  if (t >= 1) _animating = false;
}

void ScrollSnap::LateUpdate(float /*dt*/) {
  ApplyPending();
}

void ScrollSnap::OnDisable() {
  if (_animating) {
    // Finishes the glide at once so the strip does not rest between two pages.
    if (RectTransform* content = _content.Get()) content->SetAnchoredPositionX(_animTo);
    _animating = false;
  }
  // Later drag or release events of this gesture are then ignored.
  _dragging = false;
}

void ScrollSnap::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
  // A finger on a gliding strip stops it where it is.
  _animating = false;
}

void ScrollSnap::OnBeginDrag(PointerEventData& /*eventData*/) {
  if (!_content.Get()) return;
  _dragging = true;
  _animating = false;
  _dragStarted.OnNext(_currentPage);
}

void ScrollSnap::OnDrag(PointerEventData& eventData) {
  RectTransform* content = _content.Get();
  if (!_dragging || !content) return;
  // Pointer deltas are screen pixels: 30 pixels at scale 2 move the content 15 units, which keeps
  // the page under the finger.
  const float scale = ParentScaleX(*content);
  if (scale == 0) return;
  float x = content->AnchoredPosition().x + eventData.delta.x / scale;
  // The strip stops at its first and last pages.
  float first, last;
  // For pages running left to right the first page has the larger target, for example 0 against
  // -400. Ordering the two gives clamp a valid range in either direction.
  if (TargetFor(0, first) && TargetFor(PageCount() - 1, last))
    x = std::clamp(x, std::min(first, last), std::max(first, last));
  content->SetAnchoredPositionX(x);
  // Measured after the move, so the page reported matches the strip's new position.
  SetCurrentPage(NearestPage());
}

void ScrollSnap::OnEndDrag(PointerEventData& /*eventData*/) {
  if (!_dragging) return;
  _dragging = false;
  RectTransform* content = _content.Get();
  if (!content) return;
  // Chosen by distance alone; the speed of the release plays no part.
  const int page = NearestPage();
  SetCurrentPage(page);
  float target;
  if (TargetFor(page, target)) {
    if (_snapDuration > 0) {
      _animating = true;
      _animFrom = content->AnchoredPosition().x;
      _animTo = target;
      _animElapsed = 0;
    } else {
      content->SetAnchoredPositionX(target);
    }
  }
  // Sent once the glide is set up, not when it ends: subscribers may still find IsAnimating true.
  _dragEnded.OnNext(page);
}

}  // namespace engine
