#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

// A horizontal scroller that snaps one page to the centre of its viewport. The component sits on the
// viewport (usually with a RectMask and a transparent raycast target); the pages are the active children of
// Content, in sibling order, wherever a layout group put them. Dragging moves the content, reporting each
// change of the centred page as it happens; the release glides (SnapDuration, Curve, advanced in Update on
// game time) to the nearest page.
//
// Streams: OnSelectionChangeStarted (the page at the start of a drag), OnPageChanged (every new centred page
// index, during a drag, a glide or GoToPage), OnSelectionChangeEnded (the page the release snaps to).
class ScrollSnap : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  RectTransform* Content() const;
  void SetContent(RectTransform* content);

  int PageCount() const;
  int CurrentPage() const { return _currentPage; }
  // Centres page `index` (clamped), gliding when `animate`, at once otherwise.
  void GoToPage(int index, bool animate = true);
  // The page shown when the scroller starts (or at once if it has already started).
  int StartingPage() const { return _startingPage; }
  void SetStartingPage(int index);

  float SnapDuration() const { return _snapDuration; }
  void SetSnapDuration(float seconds) { _snapDuration = seconds; }
  const AnimationCurve& Curve() const { return _curve; }
  void SetCurve(AnimationCurve curve) { _curve = std::move(curve); }

  bool IsDragging() const { return _dragging; }
  bool IsAnimating() const { return _animating; }

  rx::Observable<int> OnSelectionChangeStarted() const { return _dragStarted.AsObservable(); }
  rx::Observable<int> OnPageChanged() const { return _pageChanged.AsObservable(); }
  rx::Observable<int> OnSelectionChangeEnded() const { return _dragEnded.AsObservable(); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void Start() override;
  void Update(float dt) override;
  void LateUpdate(float dt) override;
  void OnDisable() override;

 private:
  // The content's anchored x that centres page `index`; false when there is no such page.
  bool TargetFor(int index, float& anchoredX) const;
  int NearestPage() const;
  void SetCurrentPage(int index);
  void ApplyPending();

  Ref<RectTransform> _content;
  int _currentPage = 0;
  int _startingPage = 0;
  int _pendingPage = -1;
  bool _hasStarted = false;
  bool _dragging = false;
  bool _animating = false;
  float _animFrom = 0, _animTo = 0, _animElapsed = 0;
  float _snapDuration = 0.25f;
  AnimationCurve _curve = AnimationCurve::EaseOut();
  rx::Subject<int> _dragStarted;
  rx::Subject<int> _pageChanged;
  rx::Subject<int> _dragEnded;
};

}  // namespace engine
