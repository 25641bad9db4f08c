#include "app/ScoreViewsWiring.h"

#include "app/ScreenLayoutController.h"
#include "app/SheetScene.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/SelectableItem.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerSheetFactory.h"
#include "game/flow/BulletSelectionBehaviour.h"
#include "game/flow/CreamConeBonusSelectionBehaviour.h"
#include "game/flow/GameStateController.h"
#include "game/flow/LandscaperSelectionBehaviour.h"
#include "game/flow/PlanSelectionBehaviour.h"
#include "game/flow/RealEstateSelectionBehaviour.h"
#include "game/flow/TreatsBonusSelectionBehaviour.h"
#include "game/flow/TricksBonusSelectionBehaviour.h"
#include "game/scoring/BulletController.h"
#include "game/scoring/CityTitleController.h"
#include "game/scoring/CityTitleModel.h"
#include "game/scoring/CreamConeBonusCheckController.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateBoardController.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/ScoreBoardBuilder.h"
#include "game/scoring/ScoreSheetViews.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyScoreChecksController.h"
#include "game/scoring/TempAgencyTempChecksController.h"
#include "game/scoring/TreatsBonusCheckController.h"
#include "game/scoring/TricksBonusController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutFile.h"

#include <string>

namespace brelvin {
namespace {

// The trucks wait this far beyond each end of their street (inside the map's frame), and drive this far above
// its houses.
constexpr float kTruckWait = 44;
constexpr float kTruckLift = 58;

void AttachParks(SheetScene& scene, const ScoreSheetLayout& layout) {
  engine::Object* parks = scene.Map->Find("Parks");
  if (!parks) throw SheetLayoutError("the map has no park tracks");
  for (LandscaperModel* model : scene.Player->GetObject().GetComponentsInChildren<LandscaperModel>(true)) {
    engine::Object* track = parks->Find(model->GetObject().Name());
    if (!track) throw SheetLayoutError("the map has no park track \"" + model->GetObject().Name() + "\"");
    // The slots are laid out a step apart: the ticks take the same step.
    const engine::Object* first = track->Find("Park 1");
    const engine::Object* second = track->Find("Park 2");
    const float step = first && second
                           ? second->Rect().AnchoredPosition().x - first->Rect().AnchoredPosition().x
                           : track->Rect().Width() / static_cast<float>(model->Values().Count());
    AttachParkViews(*track, *model, step, layout);
  }
}

void AttachTrucks(SheetScene& scene) {
  for (const auto& street : scene.Houses) {
    if (street.empty()) continue;
    engine::Object* houses = street.front()->GetObject().Parent();
    engine::Object* row = houses ? houses->Parent() : nullptr;
    auto* rowView = row ? row->GetComponent<LocationRowController>() : nullptr;
    if (!rowView) continue;
    const engine::Vec2 first = street.front()->Rect().AnchoredPosition();
    const engine::Vec2 last = street.back()->Rect().AnchoredPosition();
    AttachTruckViews(*rowView, *scene.Configuration, first.x - kTruckWait, last.x + kTruckWait,
                     first.y + kTruckLift);
  }
}

// A plan's points line takes a grown press area only while its card is shown full size: the closed stack
// draws its cards at a fifth of their size, where the grown area would cover the whole card and take the
// stack's own press (which opens it).
class GrowsWhileFullSize : public engine::Component {
 protected:
  void Update(float /*dt*/) override {
    const engine::Object* stack = GetObject().Parent();
    while (stack && !stack->GetComponent<PlansCardController>()) stack = stack->Parent();
    SelectableItem* item = GetComponent<SelectableItem>();
    if (!stack || !item) return;
    const float own = Rect().LossyScale().x, base = stack->Rect().LossyScale().x;
    const bool full = base > 0 && own >= 0.99f * base;
    if (item->GrowsPressArea() != full) item->SetGrowsPressArea(full);
  }
};

// A press on `element` reaches the current step through the controller: the element gets a selectable item
// (and, when nothing on it takes presses yet, a clear picture that does) and the behaviour `B`.
template <typename B>
B& Selectable(engine::Object& element, GameStateController& flow) {
  // Only the object's first picture or text is hit-tested: where that one lets presses through, a clear
  // area over the element catches them and hands them up to it.
  const engine::Graphic* graphic = element.Rect().GetGraphic();
  if (!graphic) {
    element.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
  } else if (!graphic->RaycastTarget()) {
    engine::Object& area = element.AddChild("Press Area");
    area.Rect().StretchToParent();
    area.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
  }
  if (!element.GetComponent<SelectableItem>()) element.AddComponent<SelectableItem>();
  auto& behaviour = element.AddComponent<B>();
  behaviour.GameStateController = &flow;
  return behaviour;
}

engine::Sprite SpriteOf(const engine::Ref<engine::Image>& image) {
  const engine::Image* i = image.Get();
  return i ? i->GetSprite() : engine::Sprite{};
}

// The components of `all` that are views of kind T, in their order.
template <typename T>
std::vector<T*> OfKind(const std::vector<engine::Component*>& all) {
  std::vector<T*> out;
  for (engine::Component* c : all)
    if (T* t = engine::ComponentCast<T>(c)) out.push_back(t);
  return out;
}

// Every score element the player ticks on paper answers a press on the screen, on whatever map shows it.
void AttachSelectionBehaviours(SheetScene& scene) {
  if (!scene.Flow) return;
  GameStateController& flow = *scene.Flow;
  engine::Object& map = *scene.Map;
  const engine::Sprite empty = map.Context().Resources().LoadSprite("Sprites/SelectionBoxEmpty");
  // The sheet walked once for the seven kinds of view below (what they add is of none of those kinds): a
  // walk of the whole sheet costs more than sorting what it found.
  const std::vector<engine::Component*> all = map.GetComponentsInChildren<engine::Component>(true);

  for (LandscaperController* view : OfKind<LandscaperController>(all))
    Selectable<LandscaperSelectionBehaviour>(view->GetObject(), flow).Model = view->Model();
  for (RealEstateTypeContoller* view : OfKind<RealEstateTypeContoller>(all))
    Selectable<RealEstateSelectionBehaviour>(view->GetObject(), flow).Model = view->Model();
  for (BulletController* view : OfKind<BulletController>(all)) {
    auto& behaviour = Selectable<BulletSelectionBehaviour>(view->GetObject(), flow);
    behaviour.Model = view->Model();
    behaviour.Empty = SpriteOf(view->AvailableImage);
    behaviour.UsedBullet = SpriteOf(view->UsedImage);
  }
  // Nothing, struck, kept: the order of the models' indices.
  for (CreamConeBonusCheckController* view : OfKind<CreamConeBonusCheckController>(all)) {
    auto& behaviour = Selectable<CreamConeBonusSelectionBehaviour>(view->GetObject(), flow);
    behaviour.Model = view->Model();
    behaviour.Options = {empty, SpriteOf(view->StrokeImage), SpriteOf(view->SelectionImage)};
  }
  for (TreatsBonusCheckController* view : OfKind<TreatsBonusCheckController>(all)) {
    auto& behaviour = Selectable<TreatsBonusSelectionBehaviour>(view->GetObject(), flow);
    behaviour.Model = view->Model();
    behaviour.TargetIndex = view->TargetIndex;
    behaviour.Options = {empty, SpriteOf(view->StrokeImage), SpriteOf(view->SelectionImage)};
  }
  for (TricksBonusController* view : OfKind<TricksBonusController>(all))
    Selectable<TricksBonusSelectionBehaviour>(view->GetObject(), flow).Model = view->Model();
  // A plan's points, on its card: the rest of the card still opens and closes the stack.
  for (PlanCardController* view : OfKind<PlanCardController>(all)) {
    PlanCardModel* plan = view->Model();
    engine::Text* max = view->MaxPoints.Get();
    engine::Object* card = max ? max->GetObject().Parent() : nullptr;
    if (!plan || !card) continue;
    // The whole width of the card's points line.
    const engine::RectTransform& line = max->Rect();
    engine::Object& element = card->AddChild("Points");
    element.Rect().SetAnchors(line.AnchorMin(), line.AnchorMax());
    element.Rect().SetSizeDelta({card->Rect().Width(), line.Height()});
    element.Rect().SetAnchoredPosition({0, line.AnchoredPosition().y});
    Selectable<PlanSelectionBehaviour>(element, flow).Score = plan->Score;
    element.AddComponent<GrowsWhileFullSize>();
  }
}

}  // namespace

void AttachScoreViews(SheetScene& scene, const std::filesystem::path& layoutDir) {
  PlayerModel& player = *scene.Player;
  GameConfigurationModel& configuration = *scene.Configuration;

  // The board, where the screen kept a place for it. The temp-agency and refusal boards that the steps slide
  // in are the map's own, always shown, so the board builds no copies of them.
  ScoreBoardLayout boardLayout = LoadScoreBoardLayout(layoutDir);
  boardLayout.HasStepBoards = false;
  engine::Object* placeholder = scene.ScoreBoard;
  if (!placeholder || !placeholder->Parent())
    throw SheetLayoutError("the screen has no place for the score board");
  engine::Object& area = *placeholder->Parent();
  const int place = placeholder->SiblingIndex();
  const ScoreBoardViews views = BuildScoreBoard(area, player, configuration, boardLayout, scene.Localization);
  views.Overlay->SetSiblingIndex(place);
  views.Board->GetObject().SetSiblingIndex(place + 1);
  area.GetScene().Destroy(*placeholder);
  scene.ScoreBoard = &views.Board->GetObject();
  // The screen lays out the closed square's place and the area the open board fills; the board follows them.
  if (scene.Screen) {
    engine::Object& closed = area.AddChild("ScoreBoardPlace");
    engine::Object& open = area.AddChild("ScoreBoardOpenPlace");
    scene.Screen->ScoreBoard = &closed;
    scene.Screen->ScoreBoardOpen = &open;
    scene.Screen->Relayout();
    views.Board->ClosedPlace = &closed;
    views.Board->OpenPlace = &open;
  }
  if (scene.Flow) scene.Flow->GlobalScoreBoard = views.Board;
  // The map's temp-agency board edits through the holders inside the score board.
  if (scene.Flow)
    if (TempAgencyBoardController* agency = scene.Flow->TempAgencyBoard.Get()) {
      agency->TempAgencyTempChecksController = views.TempsHolder;
      agency->TempAgencyScoreChecksController = views.ScoreBoxesHolder;
    }

  const ScoreSheetLayout sheetLayout = LoadScoreSheetLayout(layoutDir);
  engine::Object& map = *scene.Map;
  AttachParks(scene, sheetLayout);
  if (auto* realEstate = map.GetComponentInChildren<RealEstateBoardController>(true))
    AttachRealEstateViews(realEstate->GetObject(), player, configuration, sheetLayout);
  BuildVariantViews(map, player, configuration, sheetLayout);
  AttachTrucks(scene);
  BuildPlanStack(map, *player.Plans, sheetLayout);

  // The title field writes the town's name into the sheet, which saves it.
  if (auto* title = map.GetComponentInChildren<CityTitleController>(true))
    if (engine::Object* name = player.GetObject().Find(CityTitleModel::ObjectName))
      title->CityTitleModel = name->GetComponent<CityTitleModel>();

  AttachSelectionBehaviours(scene);
}

}  // namespace brelvin
