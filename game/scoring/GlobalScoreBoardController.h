#pragma once

#include "core/animation/FloatValueAnimator.h"
#include "core/interaction/IScoreBoard.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class CanvasGroup;
class Object;
class RectTransform;
}  // namespace engine

namespace brelvin {

class GameConfigurationModel;
class PlayerModel;
class PointerHandler;
class ScoreBoardArranger;

// The score board: a small square while closed, grown to nearly its parent's width while open, drawn over
// everything with a press catcher behind it. It is also what keeps the scores current: each time it opens,
// and whenever a real-estate type, the refusals or a plan's score announce a change, the player's sheet
// recomputes every score.
class GlobalScoreBoardController : public engine::Component, public IScoreBoard {
 public:
  static constexpr float ClosedSize = 70;
  static constexpr float OpenVerticalPosition = 0;
  static constexpr float IceCreamVerticalPosition = 100;
  static constexpr float DefaultVerticalPosition = 10;
  static constexpr float MaxHeightRatio = 0.8f;
  static constexpr float WidthRatio = 0.98f;

  // Layout data.
  engine::Ref<PointerHandler> Overlay;
  engine::AnimationCurve AnimationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::Ref<engine::Object> Boards;
  engine::Ref<engine::Object> CloseButton;
  engine::Ref<engine::CanvasGroup> BoardsCanvasGroup;
  engine::Ref<PlayerModel> Player;
  engine::Ref<GameConfigurationModel> GameConfiguration;
  // Seconds each of the three animations takes.
  float AnimationSpeed = 0.5f;
  // The open board is at most this fraction of its width high.
  float SizeRatio = 0.5f;
  // The closed board's vertical anchored position; follows the selected map.
  float VerticalPosition = DefaultVerticalPosition;
  // Layout data: the closed board's vertical anchored position on the ice-cream map and on every other map.
  // A screen whose ice-cream map leaves nothing under the board keeps it where it is, since lifted it would
  // cover what lies above it.
  float StandardClosedPosition = DefaultVerticalPosition;
  float IceCreamClosedPosition = IceCreamVerticalPosition;
  // The boards that the guided steps slide in (temp agency, refusals) live outside the content, which is
  // inactive while the board is closed; while the board is open they are drawn over it, like the content.
  engine::Ref<engine::Object> StepBoards;
  // Layout data, optional: rectangles beside the board (same parent) that a screen lays out for it, the
  // closed square's place and the area the open board fills. With them the board follows the screen (also
  // when it is resized) instead of its own anchored place and its parent's share; the ice-cream lift is
  // kept as an offset from the closed place.
  engine::Ref<engine::Object> ClosedPlace;
  engine::Ref<engine::Object> OpenPlace;
  // Layout data, optional: lays the content out for the open board's size (a tall board takes another
  // arrangement than a wide one), at each opening and whenever the open size changes.
  engine::Ref<ScoreBoardArranger> Arranger;

  // The laid-out initial state; read when the board starts.
  void SetIsOpen(bool value) { _isOpen = value; }

  bool IsOpen() const override { return _isOpen; }
  bool IsOpening() const override { return _isOpening; }
  engine::rx::Observable<bool> IsOpenObservable() const override { return _isOpenSubject.AsObservable(); }

  // Starts the opening and returns at once; opening an open board runs the sequence again.
  void Open();
  void Close() override;
  void ToggleOpen();
  void TryOpen();
  void TryClose();
  void OnOverlayPointerDown();

  // The open board's size for a parent of `parent` units.
  static engine::Vec2 OpenSize(engine::Vec2 parent, float sizeRatio);

  // Wiring; runs when the board starts. Also rewires after the sheet's models were replaced.
  void Init();

 protected:
  void Start() override { Init(); }
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void OnAnyPropChanged();
  void OnSelectedMapChanged();
  float ClosedPositionForMap() const;
  // Where the board goes for its state: anchored position and size.
  struct Target {
    engine::Vec2 position;
    engine::Vec2 size;
  };
  Target OpenTarget() const;
  Target ClosedTarget() const;
  // The anchored position and size that put the board exactly over `place`.
  std::optional<Target> TargetOver(const engine::Object* place) const;
  bool Animating() const;
  engine::async::Task<void> RunOpening();
  // Draws `object` over its siblings, remembering where it was; only objects beside the board.
  void Raise(engine::Object* object);
  // Puts every raised object back, last raised first, so the draw order is exactly as before.
  void LowerAll();
  void RemoveOverlayListener();

  engine::rx::Subject<bool> _isOpenSubject;
  engine::RectTransform* _rectTransform = nullptr;
  std::unique_ptr<FloatValueAnimator> _xPosValueAnimator;
  std::unique_ptr<FloatValueAnimator> _yPosValueAnimator;
  std::unique_ptr<FloatValueAnimator> _widthValueAnimator;
  std::unique_ptr<FloatValueAnimator> _heightValueAnimator;
  bool _isOpen = false;
  engine::rx::Subscription _scorePropsChanged;
  engine::rx::Subscription _selectedMapChanged;
  bool _isOpening = false;
  std::int32_t _currentSiblingIndex = 0;
  // What an opening drew on top (the overlay, the board, the step boards) and where each was; a repeated
  // opening keeps the places of the first.
  std::vector<std::pair<engine::Ref<engine::Object>, int>> _raised;
  std::optional<std::uint64_t> _overlayListener;
  // Counts the openings, so that only the latest one ends the opening phase.
  std::uint64_t _openings = 0;
};

}  // namespace brelvin
