/*
 * Opens and closes the score board by animating its rectangle between an open and a closed target,
 * and has the player's scores recomputed when a real-estate type, the refusals or a plan card's
 * score announces a change. Init builds the animators and subscriptions; Open and Close run it
 * themselves if it has not run yet. Both then set the state, start the animators and change the
 * stacking order among the siblings. Update moves the animators on and, once they rest, holds the
 * board to the places the screen provides.
 */
#include "game/scoring/GlobalScoreBoardController.h"

#include "core/interaction/PointerHandler.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/ScoreBoardArranger.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brelvin {

// The height follows the width by sizeRatio but is capped at a share of the parent's height, so in
// a wide, low parent the board comes out flatter than the ratio.
engine::Vec2 GlobalScoreBoardController::OpenSize(engine::Vec2 parent, float sizeRatio) {
  const float width = parent.x * WidthRatio;
  return {width, std::min(parent.y * MaxHeightRatio, width * sizeRatio)};
}

void GlobalScoreBoardController::Init() {
  _rectTransform = &Rect();
  engine::RectTransform* rect = _rectTransform;
  // Each axis has its own animator, so that a map change can move the board vertically alone and
  // the horizontal move can be left out where there is no place to move to.
  _xPosValueAnimator = std::make_unique<FloatValueAnimator>(
      [rect] { return rect->AnchoredPosition().x; },
      [rect](const float& x) { rect->SetAnchoredPositionX(x); }, AnimationSpeed);
  _yPosValueAnimator = std::make_unique<FloatValueAnimator>(
      [rect] { return rect->AnchoredPosition().y; },
      [rect](const float& y) { rect->SetAnchoredPositionY(y); }, AnimationSpeed);
  _widthValueAnimator = std::make_unique<FloatValueAnimator>(
      [rect] { return rect->Width(); },
      [rect](const float& w) { rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, w); },
      AnimationSpeed);
  _heightValueAnimator = std::make_unique<FloatValueAnimator>(
      [rect] { return rect->Height(); },
      [rect](const float& h) { rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, h); }, AnimationSpeed);

  _scorePropsChanged.Dispose();
  if (PlayerModel* player = Player.Get()) {
    // The streams are gathered once: a type or card that appears later is not followed until Init
    // runs again.
    std::vector<engine::rx::Observable<std::string>> streams;
    for (RealEstateTypeModel* type : player->GetObject().GetComponentsInChildren<RealEstateTypeModel>(true))
      streams.push_back(type->PropertyObservable());
    streams.push_back(player->Refusal->PropertyObservable());
    for (std::size_t i = 0; i < player->Plans->Cards.Count(); ++i)
      if (PlanCardModel* card = player->Plans->Cards[i]) streams.push_back(card->Score->PropertyObservable());
    _scorePropsChanged =
        engine::rx::Merge(streams).Subscribe([this](const std::string&) { OnAnyPropChanged(); });
  }

  _currentSiblingIndex = GetObject().SiblingIndex();

  _selectedMapChanged.Dispose();
  if (GameConfigurationModel* configuration = GameConfiguration.Get())
    _selectedMapChanged = configuration->PropertyObservable()
                              .Where([](const std::string& name) { return name == "SelectedIndex"; })
                              .Subscribe([this](const std::string&) { OnSelectedMapChanged(); });
  // Called at once as well, so that VerticalPosition fits the current map before ClosedTarget
  // reads it below.
  OnSelectedMapChanged();

  // The laid-out state, drawn at once: a closed board shows no content, no close button and no overlay.
  if (!_isOpen) {
    if (engine::Object* boards = Boards.Get()) boards->SetActive(false);
    if (engine::Object* closeButton = CloseButton.Get()) closeButton->SetActive(false);
    if (PointerHandler* overlay = Overlay.Get()) overlay->GetObject().SetActive(false);
    const Target closed = ClosedTarget();
    rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, closed.size.x);
    rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, closed.size.y);
    rect->SetAnchoredPosition(closed.position);
    // OnSelectedMapChanged above has started a vertical animation; the board already stands at its
    // target, so it is stopped.
    _yPosValueAnimator->StopAnimation();
  }
}

void GlobalScoreBoardController::OnAnyPropChanged() {
  if (PlayerModel* player = Player.Get()) player->ComputeAllScores();
}

float GlobalScoreBoardController::ClosedPositionForMap() const {
  const GameConfigurationModel* configuration = GameConfiguration.Get();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  return map && map->Type() == MapType::IceCreamTruck ? IceCreamClosedPosition : StandardClosedPosition;
}

void GlobalScoreBoardController::OnSelectedMapChanged() {
  VerticalPosition = ClosedPositionForMap();
  // An open board stays where it is; the new height is used when it next closes.
  if (!_isOpen && _yPosValueAnimator)
    _yPosValueAnimator->StartAnimation(ClosedTarget().position.y, AnimationCurve, AnimationSpeed);
}

// Gives the anchored position and size that lay the board over `place`. The result is empty when
// the place is missing or inactive or the board has no parent, and the callers then fall back to
// their fixed values.
std::optional<GlobalScoreBoardController::Target> GlobalScoreBoardController::TargetOver(
    const engine::Object* place) const {
  const engine::RectTransform* parent = _rectTransform ? _rectTransform->ParentRect() : nullptr;
  if (!place || !parent || !place->ActiveInHierarchy()) return std::nullopt;
  // The place's corners in the parent's own coordinates, wherever the place itself hangs.
  engine::Vec2 low{0, 0}, high{0, 0};
  bool first = true;
  for (const engine::Vec2 corner : place->Rect().WorldCorners()) {
    const engine::Vec2 p = parent->InverseTransformPoint(corner);
    // The first corner seeds both bounds; starting from (0, 0) would stretch the box to the
    // parent's origin.
    low = first ? p : engine::Vec2{std::min(low.x, p.x), std::min(low.y, p.y)};
    high = first ? p : engine::Vec2{std::max(high.x, p.x), std::max(high.y, p.y)};
    first = false;
  }
  const engine::Rect area = parent->GetRect();
  // AnchorMin stands for the whole anchor, which holds while the board's two anchors coincide.
  const engine::Vec2 anchor = _rectTransform->AnchorMin();
  const engine::Vec2 pivot = _rectTransform->Pivot();
  const engine::Vec2 size{high.x - low.x, high.y - low.y};
  const engine::Vec2 anchorAt{area.x + anchor.x * area.width, area.y + anchor.y * area.height};
  // The anchored position runs from the anchor point to the pivot. With a parent area from 0 to
  // 100 and anchor and pivot at 0.5, a place from 10 to 30 has its pivot at 20 and the anchor at
  // 50, so x is -30.
  return Target{{low.x + pivot.x * size.x - anchorAt.x, low.y + pivot.y * size.y - anchorAt.y}, size};
}

// Without a usable place the board keeps its x and takes its size from the parent; with no parent
// either, the size comes from 0 by 0.
GlobalScoreBoardController::Target GlobalScoreBoardController::OpenTarget() const {
  if (auto over = TargetOver(OpenPlace.Get())) return *over;
  engine::Vec2 parentSize{0, 0};
  if (engine::RectTransform* parent = _rectTransform ? _rectTransform->ParentRect() : nullptr)
    parentSize = parent->Size();
  const float x = _rectTransform ? _rectTransform->AnchoredPosition().x : 0;
  return {{x, OpenVerticalPosition}, OpenSize(parentSize, SizeRatio)};
}

GlobalScoreBoardController::Target GlobalScoreBoardController::ClosedTarget() const {
  if (auto over = TargetOver(ClosedPlace.Get())) {
    // The place stands for the standard closed height, so only the map's difference from that
    // height is added; on a standard map it is 0.
    over->position.y += VerticalPosition - StandardClosedPosition;
    return *over;
  }
  const float x = _rectTransform ? _rectTransform->AnchoredPosition().x : 0;
  return {{x, VerticalPosition}, {ClosedSize, ClosedSize}};
}

// A missing animator counts as finished. While this is true, Update leaves the rectangle to the
// animators.
bool GlobalScoreBoardController::Animating() const {
  for (const auto* animator : {_xPosValueAnimator.get(), _yPosValueAnimator.get(), _widthValueAnimator.get(),
                               _heightValueAnimator.get()})
    if (animator && !animator->Finished()) return true;
  return false;
}

void GlobalScoreBoardController::Open() {
  if (!_rectTransform) Init();
  RunOpening();
}

engine::async::Task<void> GlobalScoreBoardController::RunOpening() {
  // Tested after the score computation, the announcement and the wait, since the controller may be
  // destroyed during any of them.
  engine::Ref<GlobalScoreBoardController> self(this);
  // Numbers this opening. If another one starts during the wait below, the numbers differ and this
  // one ends there, leaving the last steps to the newer.
  const std::uint64_t opening = ++_openings;
  // The board's content takes no pointer input until the opening has finished.
  if (engine::CanvasGroup* group = BoardsCanvasGroup.Get()) group->SetBlocksRaycasts(false);
  if (PlayerModel* player = Player.Get()) player->ComputeAllScores();
  if (!self) co_return;

  if (engine::Object* boards = Boards.Get()) boards->SetActive(true);
  _isOpen = true;
  _isOpening = true;
  if (engine::Object* closeButton = CloseButton.Get()) closeButton->SetActive(true);

  const Target target = OpenTarget();
  // The content is arranged for the final size at once, not for the sizes passed through on the
  // way.
  if (ScoreBoardArranger* arranger = Arranger.Get()) arranger->FitTo(target.size);
  std::vector<engine::async::Task<bool>> animations;
  animations.push_back(_widthValueAnimator->StartAnimation(target.size.x, AnimationCurve, AnimationSpeed));
  animations.push_back(_heightValueAnimator->StartAnimation(target.size.y, AnimationCurve, AnimationSpeed));
  animations.push_back(_yPosValueAnimator->StartAnimation(target.position.y, AnimationCurve, AnimationSpeed));
  // Across, the board moves only where a screen gives it places.
  if (OpenPlace.Get())
    animations.push_back(
        _xPosValueAnimator->StartAnimation(target.position.x, AnimationCurve, AnimationSpeed));

  // Announced after _isOpen is set and the animations are started, so a listener finds the board
  // already open.
  _isOpenSubject.OnNext(true);
  if (!self) co_return;

  // The overlay covers everything but the board; the step boards stay over the board.
  if (_raised.empty()) {
    // Done only while nothing is raised: a second pass would record the raised positions as the
    // ones to return to. Each object goes to the end of the siblings, so the order of these calls
    // is the stacking order, the last on top.
    if (PointerHandler* overlay = Overlay.Get()) Raise(&overlay->GetObject());
    _currentSiblingIndex = GetObject().SiblingIndex();
    Raise(&GetObject());
    Raise(StepBoards.Get());
  }

  if (PointerHandler* overlay = Overlay.Get()) {
    overlay->GetObject().SetActive(true);
    // Reopening an open board passes here again, so the handle is checked to keep a single
    // listener; it is also what removes the listener later.
    if (!_overlayListener) _overlayListener = overlay->PointerDown.Add([this] { OnOverlayPointerDown(); });
  }

  auto all = engine::async::WhenAll(std::move(animations));
  co_await all;
  if (!self || opening != _openings) co_return;
  _isOpening = false;
  if (engine::CanvasGroup* group = BoardsCanvasGroup.Get()) group->SetBlocksRaycasts(true);
}

void GlobalScoreBoardController::Close() {
  if (!_rectTransform) Init();
  // The content goes at once, and the empty board then shrinks to its closed size.
  if (engine::Object* closeButton = CloseButton.Get()) closeButton->SetActive(false);
  if (engine::Object* boards = Boards.Get()) boards->SetActive(false);
  _isOpen = false;

  const Target closed = ClosedTarget();
  _widthValueAnimator->StartAnimation(closed.size.x, AnimationCurve, AnimationSpeed);
  _heightValueAnimator->StartAnimation(closed.size.y, AnimationCurve, AnimationSpeed);
  _yPosValueAnimator->StartAnimation(closed.position.y, AnimationCurve, AnimationSpeed);
  if (ClosedPlace.Get())
    _xPosValueAnimator->StartAnimation(closed.position.x, AnimationCurve, AnimationSpeed);

  // Listeners hear of the closing before the overlay and the stacking order are put back. If one
  // of them destroys the controller, no member may be touched afterwards.
  engine::Ref<GlobalScoreBoardController> self(this);
  _isOpenSubject.OnNext(false);
  if (!self) return;

  if (PointerHandler* overlay = Overlay.Get()) overlay->GetObject().SetActive(false);
  RemoveOverlayListener();

  LowerAll();
}

void GlobalScoreBoardController::Raise(engine::Object* object) {
  // Only siblings of the board can be raised, because the index restored later counts within that
  // one parent.
  if (!object || object->Parent() != GetObject().Parent()) return;
  _raised.emplace_back(object, object->SiblingIndex());
  object->SetAsLastSibling();
}

void GlobalScoreBoardController::LowerAll() {
  // Undone in reverse, because each index was read after the earlier raises. From overlay, board,
  // steps, other, each of the three is raised from index 0; putting back steps, then board, then
  // overlay at 0 restores that order, while going forwards would reverse the three.
  for (auto it = _raised.rbegin(); it != _raised.rend(); ++it)
    if (engine::Object* object = it->first.Get()) object->SetSiblingIndex(it->second);
  _raised.clear();
}

// Does nothing without a handle, so Close and OnDestroy can both call it. The handle is dropped
// even when the overlay is already gone.
void GlobalScoreBoardController::RemoveOverlayListener() {
  if (!_overlayListener) return;
  if (PointerHandler* overlay = Overlay.Get()) overlay->PointerDown.Remove(*_overlayListener);
  _overlayListener.reset();
}

void GlobalScoreBoardController::ToggleOpen() {
  if (_isOpen)
    Close();
  else
    Open();
}

void GlobalScoreBoardController::TryOpen() {
  // Unlike Open, this leaves an open board alone, with no second opening and no new score
  // computation.
  if (!_isOpen) Open();
}

void GlobalScoreBoardController::TryClose() {
  if (_isOpen) Close();
}

void GlobalScoreBoardController::OnOverlayPointerDown() {
  Close();
}

void GlobalScoreBoardController::Update(float dt) {
  // The animators move before the check for rest, so in the frame in which the last one finishes
  // the board is already set on its place.
  if (_xPosValueAnimator) _xPosValueAnimator->Advance(dt);
  if (_yPosValueAnimator) _yPosValueAnimator->Advance(dt);
  if (_widthValueAnimator) _widthValueAnimator->Advance(dt);
  if (_heightValueAnimator) _heightValueAnimator->Advance(dt);
  // At rest the board keeps to the places the screen gives it, which move when the screen is resized.
  if (!_rectTransform || Animating() || !(_isOpen ? OpenPlace.Get() : ClosedPlace.Get())) return;
  const Target target = _isOpen ? OpenTarget() : ClosedTarget();
  if (_isOpen)
    if (ScoreBoardArranger* arranger = Arranger.Get()) arranger->FitTo(target.size);
  // Compared first, so a board that is already in place is not written to in every frame.
  if (_rectTransform->AnchoredPosition() != target.position)
    _rectTransform->SetAnchoredPosition(target.position);
  if (_rectTransform->Size() != target.size) {
    _rectTransform->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, target.size.x);
    _rectTransform->SetSizeWithCurrentAnchors(engine::Axis::Vertical, target.size.y);
  }
}

void GlobalScoreBoardController::OnDestroy() {
  // The subscriptions and the overlay listener capture this controller, so they must be gone
  // before it is.
  _scorePropsChanged.Dispose();
  _selectedMapChanged.Dispose();
  RemoveOverlayListener();
}

}  // namespace brelvin
