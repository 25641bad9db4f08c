#include "app/ScoreViewsWiring.h"

#include "app/ScreenLayoutController.h"
#include "app/SheetScene.h"
#include "core/interaction/ISelectionHandler.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayerSheetFactory.h"
#include "game/flow/GameStateController.h"
#include "game/scoring/CityTitleController.h"
#include "game/scoring/CityTitleModel.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateBoardController.h"
#include "game/scoring/ScoreBoardBuilder.h"
#include "game/scoring/ScoreSheetViews.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyScoreChecksController.h"
#include "game/scoring/TempAgencyTempChecksController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutFile.h"

#include <string>

namespace brelvin {
namespace {

// The trucks wait this far beyond each end of their street, and drive this far above its houses.
constexpr float kTruckWait = 70;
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
  // The board sizes and places itself: the screen's layout leaves it alone.
  if (scene.Screen) scene.Screen->ScoreBoard = nullptr;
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
  if (player.Plans) BuildPlanStack(map, *player.Plans, sheetLayout);

  // The title field writes the town's name into the sheet, which saves it.
  if (auto* title = map.GetComponentInChildren<CityTitleController>(true))
    if (engine::Object* name = player.GetObject().Find(CityTitleModel::ObjectName))
      title->CityTitleModel = name->GetComponent<CityTitleModel>();
}

}  // namespace brelvin
