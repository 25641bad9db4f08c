#pragma once

#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Image;
class Object;
}  // namespace engine

namespace brelvin {

class GameConfigurationModel;
class PlansCardController;
class ScreenLayoutController;
class SelectionIndicatorController;

// How the map zooms, in canvas units (from the layout file).
struct MapZoomData {
  // Zoomed in, every pressable element of the map is at least this large in its smaller side.
  float MinimumSide = 24;
  float Seconds = 0.15f;
  // One wheel notch with Ctrl multiplies the zoom by this; one notch without it pans this far.
  float WheelFactor = 1.25f;
  float WheelPan = 40;
};

// The map's zoom: a view of the sheet larger than its fitted size, for screens where the fitted map draws
// elements too small to press. Fitted is the rest state and behaves exactly as without a zoom; the player
// zooms in with the zoom button (onto the element pressed last, or the middle), a double tap on an empty
// spot, Ctrl and the wheel or two fingers, and out again the same ways, with the back key, or by any new
// screen size, restart or map switch. Zoomed, a one-finger drag that starts on the map pans it: the press
// is held until the gesture shows whether it is a tap (then it goes to the element as usual) or a pan
// (then nothing is pressed). Only the view changes: nothing of the sheet is touched or saved.
//
// It sits on the map's area, which it clips while zoomed.
class MapZoomController : public engine::Component, public engine::IPointerFilter {
 public:
  MapZoomData Data;
  // Layout data.
  engine::Ref<engine::Object> Map;
  engine::Ref<engine::Object> Background;  // the paper behind the map: a press on it hits no element
  engine::Ref<ScreenLayoutController> Screen;
  engine::Ref<engine::Object> Button;
  engine::Ref<engine::Image> ButtonIcon;
  engine::Ref<SelectionIndicatorController> Indicator;
  // Another map is another set of marks: it is measured again, fitted.
  engine::Ref<GameConfigurationModel> Configuration;
  // The map's boards that a guided step brings in (their "Appear", or "Show" again): one that comes while
  // zoomed is brought into view, since the step shows it for the player to read.
  std::vector<engine::Ref<engine::Animator>> StepBoards;
  const char* ZoomInSprite = "Sprites/ZoomIn";
  const char* ZoomOutSprite = "Sprites/ZoomOut";

  // The factor over the fitted scale that the view aims at (1 fitted), and the one drawn now.
  float TargetZoom() const { return _target.zoom; }
  float CurrentZoom() const { return _view.zoom; }
  bool IsZoomed() const { return _target.zoom > 1 + kEpsilon; }
  // The factor at which the smallest pressable element is MinimumSide large (1 when none is smaller).
  float ZoomInFactor() const { return _zoomIn; }
  // The map's pan offset in canvas units (0 fitted).
  engine::Vec2 Offset() const { return _view.offset; }
  // The smaller side of the smallest pressable element, in map units (measured from the scene).
  float SmallestSide() const { return _smallestSide; }

  // The button's press: zooms in onto the element pressed last (else the middle), or back to fit.
  void Toggle();
  // Zooms to ZoomInFactor centred on a screen point.
  void ZoomInAt(engine::Vec2 screen);
  // Multiplies the zoom (between fit and ZoomInFactor) keeping the map point under `screen` in place.
  void ZoomBy(float factor, engine::Vec2 screen);
  // Pans by `units` canvas units, clamped so the map leaves no gap in its area.
  void PanBy(engine::Vec2 units);
  // Back to fit, animated or at once.
  void ZoomOut(bool animate = true);
  // Brings a rectangle of the map (in screen pixels, as the map is drawn now) whole into the zoomed view:
  // the least pan that shows it with a margin, or back to fit where it is larger than the area.
  void BringIntoView(engine::Rect world);
  // Measures the map's elements again (another map shows other marks).
  void Remeasure();

  bool FilterPointer(const engine::PointerEvent& event) override;
  bool FilterScroll(engine::Vec2 position, engine::Vec2 notches) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;
  void LateUpdate(float dt) override;

 private:
  static constexpr float kEpsilon = 1e-3f;
  struct View {
    float zoom = 1;
    engine::Vec2 offset{};
  };
  // Passed: pressed fitted, dispatched as usual, watched for a second finger.
  enum class Gesture { Passed, Pending, Pan, Pinch };
  struct Tracked {
    int id = 0;
    engine::PointerEvent down;
    engine::Vec2 last{};
    Gesture gesture = Gesture::Pending;
  };

  float FitScale() const;
  float CanvasScale() const;
  engine::Rect AreaWorldRect() const;
  // Canvas units from the area's centre.
  engine::Vec2 ToArea(engine::Vec2 screen) const;
  View Clamped(View v) const;
  // The view with `screen`'s map point kept in place at `zoom`.
  View ZoomedAround(engine::Vec2 screen, float zoom) const;
  void AnimateTo(View v);
  void SetView(View v);
  void Apply(const View& from, const View& to);
  void UpdateButton();
  // True where a press hits nothing of its own on the map: the paper behind it.
  bool IsEmptySpot(engine::Vec2 screen, engine::Object* hit) const;
  bool IsOnMap(engine::Object* hit) const;
  bool HandlesDrags(engine::Object* hit) const;
  void Remember(engine::Object* hit);
  // A tap on an empty spot; true when it was the second of a double tap (and zoomed).
  bool DoubleTapAt(engine::Vec2 screen);
  Tracked* Find(int id);
  void StartPinch();
  void Pinch();

  View _view;
  View _target;
  View _from;
  float _elapsed = 0;
  bool _animating = false;
  float _zoomIn = 1;
  float _smallestSide = 0;
  bool _measure = true;
  engine::Ref<engine::Object> _lastPressed;
  engine::Ref<PlansCardController> _plans;
  std::vector<Tracked> _tracked;
  engine::rx::Subscription _configurationSub;
  std::optional<double> _lastEmptyTap;
  engine::Vec2 _lastEmptyTapAt{};
  // The pinch's start: finger distance, zoom, and the map point under the fingers' middle.
  float _pinchDistance = 1;
  float _pinchZoom = 1;
  engine::Vec2 _pinchMapPoint{};
  // The state each step board was in at the last look.
  std::vector<std::string> _boardStates;
};

}  // namespace brelvin
