#pragma once

#include "engine/ui/ScrollSnap.h"

#include <array>

namespace brelvin {

// The rail's strip: the snapping scroller, with a flick. A release while the finger still moves fast glides
// on past the nearest entry, as far as the speed carries it, and snaps there, as a phone list does.
// The finger that started the drag owns it: another finger on the strip meanwhile neither moves it nor
// ends it, and a drag that ends cancelled (the pointer lost, the app sent to the background) only snaps.
class RailScroller : public engine::ScrollSnap {
 public:
  // Below this speed, in entries per second, a release only snaps to the nearest entry. Counted in entries,
  // not pixels, so a flick feels the same on every screen density.
  static constexpr float kFlickEntriesPerSecond = 6;
  // How far a flick carries: the release speed times this.
  static constexpr float kFlickSeconds = 0.22f;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // The finger's speed along the strip over the last moments of the drag, screen pixels per second.
  float ReleaseSpeed() const;

 protected:
  void Update(float dt) override;

 private:
  struct Sample {
    float dx = 0;
    double time = 0;
  };
  float PageWidthInPixels() const;

  // A small ring of the latest drag steps: no allocation while the strip is dragged.
  std::array<Sample, 8> _samples{};
  std::size_t _sampleCount = 0;
  std::size_t _next = 0;
  double _clock = 0;
  double _lastDt = 1.0 / 60.0;
  int _dragPointer = 0;
  bool _owned = false;  // a drag by _dragPointer is under way
};

}  // namespace brelvin
