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
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brelvin {

engine::Vec2 GlobalScoreBoardController::OpenSize(engine::Vec2 parent, float sizeRatio) {
  const float width = parent.x * WidthRatio;
  return {width, std::min(parent.y * MaxHeightRatio, width * sizeRatio)};
}

void GlobalScoreBoardController::Init() {
  _rectTransform = &Rect();
  engine::RectTransform* rect = _rectTransform;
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
  OnSelectedMapChanged();

  // The laid-out state, drawn at once: a closed board shows no content, no close button and no overlay.
  if (!_isOpen) {
    if (engine::Object* boards = Boards.Get()) boards->SetActive(false);
    if (engine::Object* closeButton = CloseButton.Get()) closeButton->SetActive(false);
    if (PointerHandler* overlay = Overlay.Get()) overlay->GetObject().SetActive(false);
    rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, ClosedSize);
    rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, ClosedSize);
    rect->SetAnchoredPositionY(VerticalPosition);
    _yPosValueAnimator->StopAnimation();
  }
}

void GlobalScoreBoardController::OnAnyPropChanged() {
  if (PlayerModel* player = Player.Get()) player->ComputeAllScores();
}

void GlobalScoreBoardController::OnSelectedMapChanged() {
  const GameConfigurationModel* configuration = GameConfiguration.Get();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  VerticalPosition =
      map && map->Type() == MapType::IceCreamTruck ? IceCreamVerticalPosition : DefaultVerticalPosition;
  if (!_isOpen && _yPosValueAnimator)
    _yPosValueAnimator->StartAnimation(VerticalPosition, AnimationCurve, AnimationSpeed);
}

void GlobalScoreBoardController::Open() {
  if (!_rectTransform) Init();
  RunOpening();
}

engine::async::Task<void> GlobalScoreBoardController::RunOpening() {
  engine::Ref<GlobalScoreBoardController> self(this);
  const std::uint64_t opening = ++_openings;
  if (engine::CanvasGroup* group = BoardsCanvasGroup.Get()) group->SetBlocksRaycasts(false);
  if (PlayerModel* player = Player.Get()) player->ComputeAllScores();
  if (!self) co_return;

  if (engine::Object* boards = Boards.Get()) boards->SetActive(true);
  _isOpen = true;
  _isOpening = true;
  if (engine::Object* closeButton = CloseButton.Get()) closeButton->SetActive(true);

  engine::Vec2 parentSize{0, 0};
  if (engine::RectTransform* parent = _rectTransform->ParentRect()) parentSize = parent->Size();
  const engine::Vec2 target = OpenSize(parentSize, SizeRatio);
  std::vector<engine::async::Task<bool>> animations;
  animations.push_back(_widthValueAnimator->StartAnimation(target.x, AnimationCurve, AnimationSpeed));
  animations.push_back(_heightValueAnimator->StartAnimation(target.y, AnimationCurve, AnimationSpeed));
  animations.push_back(
      _yPosValueAnimator->StartAnimation(OpenVerticalPosition, AnimationCurve, AnimationSpeed));

  _isOpenSubject.OnNext(true);
  if (!self) co_return;

  // The overlay covers everything but the board; the step boards stay over the board.
  if (_raised.empty()) {
    if (PointerHandler* overlay = Overlay.Get()) Raise(&overlay->GetObject());
    _currentSiblingIndex = GetObject().SiblingIndex();
    Raise(&GetObject());
    Raise(StepBoards.Get());
  }

  if (PointerHandler* overlay = Overlay.Get()) {
    overlay->GetObject().SetActive(true);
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
  if (engine::Object* closeButton = CloseButton.Get()) closeButton->SetActive(false);
  if (engine::Object* boards = Boards.Get()) boards->SetActive(false);
  _isOpen = false;

  _widthValueAnimator->StartAnimation(ClosedSize, AnimationCurve, AnimationSpeed);
  _heightValueAnimator->StartAnimation(ClosedSize, AnimationCurve, AnimationSpeed);
  _yPosValueAnimator->StartAnimation(VerticalPosition, AnimationCurve, AnimationSpeed);

  engine::Ref<GlobalScoreBoardController> self(this);
  _isOpenSubject.OnNext(false);
  if (!self) return;

  if (PointerHandler* overlay = Overlay.Get()) overlay->GetObject().SetActive(false);
  RemoveOverlayListener();

  LowerAll();
}

void GlobalScoreBoardController::Raise(engine::Object* object) {
  if (!object || object->Parent() != GetObject().Parent()) return;
  _raised.emplace_back(object, object->SiblingIndex());
  object->SetAsLastSibling();
}

void GlobalScoreBoardController::LowerAll() {
  for (auto it = _raised.rbegin(); it != _raised.rend(); ++it)
    if (engine::Object* object = it->first.Get()) object->SetSiblingIndex(it->second);
  _raised.clear();
}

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
  if (!_isOpen) Open();
}

void GlobalScoreBoardController::TryClose() {
  if (_isOpen) Close();
}

void GlobalScoreBoardController::OnOverlayPointerDown() {
  Close();
}

void GlobalScoreBoardController::Update(float dt) {
  if (_yPosValueAnimator) _yPosValueAnimator->Advance(dt);
  if (_widthValueAnimator) _widthValueAnimator->Advance(dt);
  if (_heightValueAnimator) _heightValueAnimator->Advance(dt);
}

void GlobalScoreBoardController::OnDestroy() {
  _scorePropsChanged.Dispose();
  _selectedMapChanged.Dispose();
  RemoveOverlayListener();
}

}  // namespace brelvin
