/*
 * Runs the free score sheet, which the player fills in any order. Init clears pending edits, loads
 * or resets the player's data and has PrepareSheet decide what may be pressed; EnterState builds
 * the selection handlers and subscribes to the background and the score board. A handler reaches
 * the panels and frames through this step's ISelectionGameStep methods. RestoreAll is the common
 * way back to a sheet with nothing selected, used by ResetSelection, both subscriptions and
 * ExitState.
 */
#include "game/flow/FreeScoreSheetGameStep.h"

#include "core/interaction/CheckableImageController.h"
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/layout/ObjectExtensions.h"
#include "core/localization/ShortDateTime.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/flow/BarricadeSelectionHandler.h"
#include "game/flow/CheckableSelectionHandler.h"
#include "game/flow/FenceSelectionHandler.h"
#include "game/flow/GameStateController.h"
#include "game/flow/HouseSelectionHandler.h"
#include "game/flow/HousingEstatePartSelectionHandler.h"
#include "game/flow/RailController.h"
#include "game/flow/RefusalSelectionHandler.h"
#include "game/flow/TempAgencyScoreChecksSelectionHandler.h"
#include "game/flow/TempAgencyTempChecksSelectionHandler.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameModel.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/HousingEstatePartController.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationConfigurationController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <map>

namespace brelvin {

namespace {

constexpr std::string_view kFallbackDescription = "Partie démarrée le {0} à {1}.";

// The search resumes behind the inserted text, so a value that itself contains the pattern is not
// replaced again. With "24/12/2026" put into "le {0}", the match is at 3 and the next search
// starts at 13.
void ReplaceAll(std::string& text, std::string_view pattern, const std::string& value) {
  for (std::size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + value.size()))
    text.replace(at, pattern.size(), value);
}

}  // namespace

FreeScoreSheetGameStep::FreeScoreSheetGameStep(GameStateController& controller, bool reset)
    : GameStepBase(controller), _reset(reset) {}

// Covers a step destroyed without ExitState; after ExitState the list is already empty, so nothing
// is disposed twice.
FreeScoreSheetGameStep::~FreeScoreSheetGameStep() {
  for (auto& handler : _selectionHandlers)
    if (handler) handler->Dispose();
}

std::string FreeScoreSheetGameStep::Description() const {
  std::string text = Instruction(DescriptionKey, kFallbackDescription);
  const engine::Platform* platform = Controller().Context().PlatformOrNull();
  // The locale affects the date and time formats only; without a platform they use "en" while the
  // fallback sentence stays French.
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
  // With no player sheet the step still starts, but nothing is loaded and _startDate is left as it
  // was.
  if (!player) {
    engine::Log::Warning("The free score sheet has no player sheet to {}", _reset ? "clear" : "load");
    return;
  }
  PrepareSheet();
  if (_reset)
    player->ResetAllData();
  else
    player->LoadAllData();
  // A save taken during a guided step holds that card's allowed marks, and a new game after the end of one
  // must offer every house again: the free sheet judges its houses afresh on what was loaded.
  PrepareSheet();
  _startDate = player->GameInfo->StartDate;
}

// Reads the allowed houses once and then rewrites the flags of the houses, fences and estate
// segments, so it can run again whenever the models have changed. Houses and fences get both
// IsAllowed and CanSelect, since FenceSelectionHandler, for one, demands both.
void FreeScoreSheetGameStep::PrepareSheet() {
  PlayerModel* player = Controller().LocalPlayer.Get();
  if (!player) return;
  // Up to 17: the temp agency's 15 + 2 may go after a 16.
  const std::vector<LocationModel*> allowed =
      player->Locations->GetAllowedLocations(0, LocationModel::HighestStreetNumber);
  for (LocationRowModel* street : player->Locations->Rows) {
    if (!street) continue;
    for (LocationModel* house : street->Locations) {
      if (!house) continue;
      // What the player wrote stays editable through the rail: a number, or a roundabout.
      const bool written = house->HasStreetNumber() || house->IsRoundabout();
      // A house holding 12 stays allowed even when GetAllowedLocations leaves it out, whereas an
      // unwritten house depends on that list alone.
      house->SetIsAllowed(written || std::find(allowed.begin(), allowed.end(), house) != allowed.end());
      house->SetCanSelect(house->IsAllowed());
      if (FenceModel* fence = house->Fence()) {
        // The last house of a street has no next location, so its fence slot cannot be picked.
        fence->SetCanSelect(house->NextLocation() != nullptr);
        fence->SetIsAllowed(true);
      }
      if (HousingEstatePartModel* part = house->HousingEstatePart()) part->SetCanSelect(false);
    }
  }
}

namespace {

// A view laid out without a selectable item gets one: every element of the free sheet answers a press.
SelectableItem& SelectableOn(engine::Object& object) {
  if (auto* item = object.GetComponent<SelectableItem>()) return *item;
  return object.AddComponent<SelectableItem>();
}

template <typename T>
bool Holds(const CheckableModelArray& boxes, const T* box) {
  // Compares addresses, so a box belongs to the list only if it is the very model stored there,
  // not one with the same state.
  for (const CheckableModel* b : boxes)
    if (b == box) return true;
  return false;
}

}  // namespace

// Gathers handlers view by view: houses, fences, estate segments and barricades from the
// controller's locations, then the boxes of the doomsday, temp-agency and refusal boards. A
// missing view or model yields no handler and does not stop the rest.
void FreeScoreSheetGameStep::EnterState() {
  GameStepBase::EnterState();
  GameStateController& controller = Controller();
  PlayerModel* player = controller.LocalPlayer.Get();
  GameConfigurationModel* configuration = controller.GameConfiguration.Get();
  auto keep = [this](auto handler) { _selectionHandlers.push_back(std::move(handler)); };

  // A sheet may lay out its fence and estate views beside the house views rather than below them: they are
  // found by their models, each once.
  std::map<const FenceModel*, FenceController*> fences;
  std::map<const HousingEstatePartModel*, HousingEstatePartController*> parts;
  for (const auto& root : controller.GetScene().Roots()) {
    // emplace keeps the first view met for a model and ignores later ones. Views without a model
    // are left out, so a lookup with a null model finds nothing.
    for (FenceController* fence : ObjectExtensions::FindAll<FenceController>(*root))
      if (fence->Model()) fences.emplace(fence->Model(), fence);
    for (HousingEstatePartController* part : ObjectExtensions::FindAll<HousingEstatePartController>(*root))
      if (part->Model()) parts.emplace(part->Model(), part);
  }
  for (const auto& ref : controller.Locations) {
    LocationController* view = ref.Get();
    LocationModel* model = view ? view->Model() : nullptr;
    if (!model) continue;
    if (HouseController* house = view->House.Get(); house && house->Selectable)
      keep(std::make_unique<HouseSelectionHandler>(*this, *house, player, configuration));
    FenceController* fence = view->Fence.Get();
    // A link that is missing or shows another model gives way to the view found by model; if the
    // map has none, the linked view is kept.
    if (!fence || fence->Model() != model->Fence())
      if (auto it = fences.find(model->Fence()); it != fences.end()) fence = it->second;
    if (fence && fence->Model()) {
      // Must come before the handler is built, because FenceSelectionHandler's constructor throws
      // for a fence without a selectable item.
      if (!fence->Selectable) fence->Selectable = &SelectableOn(fence->GetObject());
      keep(std::make_unique<FenceSelectionHandler>(*this, *fence));
    }
    HousingEstatePartController* part = view->HousingEstatePart.Get();
    if (!part || part->Model() != model->HousingEstatePart())
      if (auto it = parts.find(model->HousingEstatePart()); it != parts.end()) part = it->second;
    if (part && part->Model()) {
      if (!part->Selectable) part->Selectable = &SelectableOn(part->GetObject());
      keep(std::make_unique<HousingEstatePartSelectionHandler>(*this, *part));
    }
    // Only where the map shows the house's barricade spot.
    if (LocationConfigurationController* marks = view->LocationConfiguration.Get())
      if (engine::Object* barricade = marks->Barricade.Get(); barricade && barricade->ActiveInHierarchy())
        keep(std::make_unique<BarricadeSelectionHandler>(*this, SelectableOn(*barricade), *view->Model()));
  }

  if (engine::Object* doomsday = controller.DoomsdayBoard.Get())
    for (CheckableImageController* box : doomsday->GetComponentsInChildren<CheckableImageController>(true))
      if (box->Model()) {
        SelectableOn(box->GetObject());
        keep(std::make_unique<CheckableSelectionHandler>(*this, *box));
      }

  // The temp agency's and the refusals' boxes: a press on a temp box adds or removes temps, on a score box
  // chooses the box kept, on a refusal box adds or removes refusals.
  if (TempAgencyBoardController* board = TempAgencyBoardView(); board && board->Model()) {
    TempAgencyModel& agency = *board->Model();
    for (CheckableImageController* box :
         board->GetObject().GetComponentsInChildren<CheckableImageController>(true)) {
      // A box's model, not its place in the layout, decides which handler it gets; a box in
      // neither list gets none.
      if (Holds(agency.Checks, box->Model()))
        keep(std::make_unique<TempAgencyTempChecksSelectionHandler>(*this, SelectableOn(box->GetObject()),
                                                                    agency));
      else if (Holds(agency.ScoreChecks->ScoreChecks, box->Model()))
        keep(std::make_unique<TempAgencyScoreChecksSelectionHandler>(*this, SelectableOn(box->GetObject()),
                                                                     *agency.ScoreChecks));
    }
  } else {
    engine::Log::Info("The free score sheet found no temp-agency board: its boxes answer no press");
  }
  if (RefusalBoardController* board = RefusalBoardView(); board && board->Model()) {
    for (CheckableImageController* box :
         board->GetObject().GetComponentsInChildren<CheckableImageController>(true))
      if (Holds(board->Model()->RefusalChecks, box->Model()))
        keep(std::make_unique<RefusalSelectionHandler>(*this, SelectableOn(box->GetObject()),
                                                       *board->Model()));
  } else {
    engine::Log::Info("The free score sheet found no refusal board: its boxes answer no press");
  }

  // The callback captures this step by raw pointer, so the token must be kept for ExitState to
  // remove it.
  if (PointerHandler* background = controller.BackgroundPointerHandler.Get())
    _backgroundToken = background->PointerDownEvent.Add([this](PointerHandler&) { RestoreAll(true); });
  // Remembers the handler the token came from, so the removal goes to that one even if the
  // controller's reference changes meanwhile.
  _background = controller.BackgroundPointerHandler.Get();
  // The callback ignores the value, so a closing board restores the sheet just as an opening one
  // does.
  if (IScoreBoard* board = controller.ScoreBoard())
    _scoreBoardOpeningSubscription =
        board->IsOpenObservable().Subscribe([this](const bool&) { RestoreAll(true); });
}

// A view inside the global score board wins over the controller's own; the result can be null,
// which EnterState checks.
TempAgencyBoardController* FreeScoreSheetGameStep::TempAgencyBoardView() const {
  GameStateController& controller = Controller();
  if (engine::Component* board = controller.GlobalScoreBoard.Get())
    if (auto* view = board->GetObject().GetComponentInChildren<TempAgencyBoardController>(true)) return view;
  return controller.TempAgencyBoard.Get();
}

RefusalBoardController* FreeScoreSheetGameStep::RefusalBoardView() const {
  GameStateController& controller = Controller();
  if (engine::Component* board = controller.GlobalScoreBoard.Get())
    if (auto* view = board->GetObject().GetComponentInChildren<RefusalBoardController>(true)) return view;
  return controller.RefusalBoard.Get();
}

// Setting a null model detaches the rail from its house; a current panel without a RailController
// is left alone.
void FreeScoreSheetGameStep::OnResetCurrentValidation() {
  // The rail writes into its house for as long as it has it: a rail left open stops writing.
  if (engine::Component* panel = Controller().CurrentActionPanel.Get())
    if (auto* rail = panel->GetObject().GetComponent<RailController>()) rail->SetModel(nullptr);
}

void FreeScoreSheetGameStep::ExitState() {
  RestoreAll(true);
  // What the player wrote on the free sheet is theirs: a guided turn that starts from here takes back only
  // what it writes itself.
  ValidateLocations();
  GameStepBase::ExitState();
  // The member is emptied before the handlers are disposed, so a RestoreAll triggered by a
  // disposal would loop over an empty list rather than over handlers half torn down.
  auto handlers = std::move(_selectionHandlers);
  _selectionHandlers.clear();
  for (auto& handler : handlers)
    if (handler) handler->Dispose();
  if (PointerHandler* background = _background.Get()) background->PointerDownEvent.Remove(_backgroundToken);
  _background = nullptr;
  _scoreBoardOpeningSubscription.Dispose();
}

void FreeScoreSheetGameStep::RestoreAll(bool closeSelectionIndicator) {
  if (ISelectionHandler* current = CurrentSelection()) {
    // Forgotten first: resetting it may start a new selection elsewhere.
    SetCurrentSelection(nullptr);
    current->Reset();
  }
  // The current handler is reset here again if it is in the list, so Reset has to bear being
  // called twice in a row.
  for (auto& handler : _selectionHandlers)
    if (handler) handler->Reset();
  ResetCurrentValidation();
  // With false the two frames are not closed here, though the selection, the handlers and the
  // validation panel have already been reset.
  if (!closeSelectionIndicator) return;
  GameStateController& controller = Controller();
  if (SelectionIndicatorController* score = controller.ScoreSelectionIndicator()) (void)score->Close();
  if (SelectionIndicatorController* map = controller.MapSelectionIndicator()) (void)map->Close();
}

// This getter and the four below pass on the controller's own objects, so a handler can reach them
// knowing only ISelectionGameStep. RestoreAll treats the two indicators as possibly null.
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
