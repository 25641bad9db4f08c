#include "game/flow/FreeScoreSheetGameStep.h"

#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/localization/ShortDateTime.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/flow/GameStateController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>

namespace brelvin {

namespace {

constexpr std::string_view kFallbackDescription = "Partie démarrée le {0} à {1}.";

void ReplaceAll(std::string& text, std::string_view pattern, const std::string& value) {
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + value.size()))
    text.replace(at, pattern.size(), value);
}

}  // namespace

FreeScoreSheetGameStep::FreeScoreSheetGameStep(GameStateController& controller, bool reset)
    : GameStepBase(controller), _reset(reset) {}

FreeScoreSheetGameStep::~FreeScoreSheetGameStep() {
  for (auto& handler : _selectionHandlers)
    if (handler) handler->Dispose();
}

std::string FreeScoreSheetGameStep::Description() const {
  std::string text = Instruction(DescriptionKey, kFallbackDescription);
  const engine::Platform* platform = Controller().Context().PlatformOrNull();
  const std::string locale = platform ? platform->Locale() : "en";
  ReplaceAll(text, "{0}", FormatShortDate(_startDate, locale));
  ReplaceAll(text, "{1}", FormatShortTime(_startDate, locale));
  return text;
}

void FreeScoreSheetGameStep::Init() {
  GameStateController& controller = Controller();
  SetCanValidate(false);
  ResetCurrentValidation();
  ResetTempFences();
  ResetUnvalidatedLocations();
  controller.CurrentEditedLoc = nullptr;

  PlayerModel* player = controller.LocalPlayer.Get();
  if (!player) {
    engine::Log::Warning("The free score sheet has no player sheet to {}", _reset ? "clear" : "load");
    return;
  }
  PrepareSheet();
  // Loading brings back each house's saved allowed mark over the one just computed.
  if (_reset)
    player->ResetAllData();
  else
    player->LoadAllData();
  if (player->GameInfo) _startDate = player->GameInfo->StartDate;
}

void FreeScoreSheetGameStep::PrepareSheet() {
  PlayerModel* player = Controller().LocalPlayer.Get();
  if (!player || !player->Locations) return;
  const std::vector<LocationModel*> allowed = player->Locations->GetAllowedLocations(0, 16);
  for (LocationRowModel* street : player->Locations->Rows) {
    if (!street) continue;
    for (LocationModel* house : street->Locations) {
      if (!house) continue;
      house->SetIsAllowed(std::find(allowed.begin(), allowed.end(), house) != allowed.end());
      house->SetCanSelect(house->IsAllowed());
      if (FenceModel* fence = house->Fence()) {
        fence->SetCanSelect(house->NextLocation() != nullptr);
        fence->SetIsAllowed(true);
      }
      if (HousingEstatePartModel* part = house->HousingEstatePart()) part->SetCanSelect(false);
    }
  }
}

void FreeScoreSheetGameStep::EnterState() {
  GameStepBase::EnterState();
}

void FreeScoreSheetGameStep::ExitState() {
  RestoreAll(true);
  GameStepBase::ExitState();
  auto handlers = std::move(_selectionHandlers);
  _selectionHandlers.clear();
  for (auto& handler : handlers)
    if (handler) handler->Dispose();
}

void FreeScoreSheetGameStep::RestoreAll(bool closeSelectionIndicator) {
  if (ISelectionHandler* current = CurrentSelection()) {
    // Forgotten first: resetting it may start a new selection elsewhere.
    SetCurrentSelection(nullptr);
    current->Reset();
  }
  for (auto& handler : _selectionHandlers)
    if (handler) handler->Reset();
  ResetCurrentValidation();
  if (!closeSelectionIndicator) return;
  GameStateController& controller = Controller();
  if (SelectionIndicatorController* score = controller.ScoreSelectionIndicator()) (void)score->Close();
  if (SelectionIndicatorController* map = controller.MapSelectionIndicator()) (void)map->Close();
}

IScoreBoard* FreeScoreSheetGameStep::ScoreBoard() const {
  return Controller().ScoreBoard();
}
engine::Object* FreeScoreSheetGameStep::ScoreSelectorPanel() const {
  return Controller().ScoreSelectorPanel();
}
SelectionIndicatorController* FreeScoreSheetGameStep::ScoreSelectionIndicator() const {
  return Controller().ScoreSelectionIndicator();
}
engine::Object* FreeScoreSheetGameStep::MapSelectorPanel() const {
  return Controller().MapSelectorPanel();
}
SelectionIndicatorController* FreeScoreSheetGameStep::MapSelectionIndicator() const {
  return Controller().MapSelectionIndicator();
}

}  // namespace brelvin
