/*
 * Builds a small headless game around the game state controller, so that tests can start it, press
 * its buttons and watch how it treats a step. FlowScene creates the app, the player's models, the
 * views and the controls in its constructor and wires them to the controller without running a
 * frame; StartGame then runs the frames in which the controller starts. ProbeStep logs the
 * controller's calls and the instruction at those moments, and TestScoreBoard counts how often it
 * was closed. The raw pointers FlowScene exposes lead into the app's scene and end with it.
 */
#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerUpGlobalHandler.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/localization/LocalizationManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerSheetFactory.h"
#include "game/flow/ActionBarController.h"
#include "game/flow/GameStateController.h"
#include "game/flow/GameStepBase.h"
#include "game/flow/TopButtonController.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/game/views/ViewsFixture.h"
#include "tests/support/HeadlessApp.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flow_test {

// A score board that only opens and closes.
class TestScoreBoard : public engine::Component, public brelvin::IScoreBoard {
 public:
  bool IsOpening() const override { return false; }
  bool IsOpen() const override { return open; }
  // Counts every call, also on a board that is already closed, so a test can tell a second close
  // from none.
  void Close() override {
    open = false;
    ++closes;
  }
  bool open = false;
  int closes = 0;
};

// A step whose flags and instruction are chosen by the test, and which tells what the controller did to it.
class ProbeStep : public brelvin::GameStepBase {
 public:
  struct Flags {
    bool skippable = false;
    bool canUndo = false;
    bool mustValidate = false;
    bool canRestart = false;
  };
  // The flags are copied once and stay fixed for the step's life. A field left out of Flags is
  // false, so Flags{} describes a step that allows and asks for nothing.
  ProbeStep(brelvin::GameStateController& controller, Flags flags, std::string description)
      : GameStepBase(controller), _flags(flags), _description(std::move(description)) {}

  bool Skippable() const override { return _flags.skippable; }
  bool CanUndo() const override { return _flags.canUndo; }
  bool MustValidate() const override { return _flags.mustValidate; }
  bool CanRestart() const override { return _flags.canRestart; }
  std::string Description() const override { return _description; }

  // The instruction is read before onInit runs, so it is the line the controller held on entry to
  // Init, whatever the callback then changes. An empty onInit is skipped.
  void Init() override {
    Record("Init");
    instructionAtInit = Controller().CurrentInstruction();
    if (onInit) onInit(*this);
  }
  void EnterState() override {
    Record("EnterState");
    instructionAtEnter = Controller().CurrentInstruction();
  }
  void ExitState() override { Record("ExitState"); }

  using GameStepBase::BuildValidationPanel;
  using GameStepBase::ResetCurrentLoc;

  std::vector<std::string> calls;
  // Where the calls are also written, for a step the test does not keep.
  std::shared_ptr<std::vector<std::string>> journal;
  std::string instructionAtInit;
  std::string instructionAtEnter;
  int validations = 0;
  std::function<void(ProbeStep&)> onInit;

 protected:
  void OnValidateButtonClick() override { ++validations; }

 private:
  // The step's own list dies with the step, while the shared journal lives as long as someone
  // holds its pointer. Both get the calls in the same order; without a journal only the list is
  // written.
  void Record(const char* call) {
    calls.push_back(call);
    if (journal) journal->push_back(call);
  }
  Flags _flags;
  std::string _description;
};

// A landscape screen at canvas scale 1 with what the game state controller drives: the player's sheet of
// models, three streets of house views (each with its fence view) bound to it, the action bar with its four
// buttons wired to the controller, the instruction line, the popup, both selection frames and panel parents,
// a background and a score board. The string tables are the app's, in the language asked for.
class FlowScene {
 public:
  static constexpr float kHouseSize = 48;

  explicit FlowScene(std::string language = "en",
                     std::optional<std::filesystem::path> dataDir = std::nullopt) {
    testing_support::HeadlessApp::Options options;
    options.screen = {800, 450};
    options.language = std::move(language);
    options.dataDir = std::move(dataDir);
    app = std::make_unique<testing_support::HeadlessApp>(options);
    // Drops the instance an earlier scene in this process may have left, before this scene adds
    // its own manager below.
    brelvin::LocalizationManager::ResetInstance();
    brelvin::InteractionPrefabs::Register(app->Context().Resources());
    auto& scene = app->Scene();
    scene.CreateObject("Localization").AddComponent<brelvin::LocalizationManager>();

    engine::Object& game = scene.CreateObject("Game");
    player = &brelvin::BuildPlayerSheet(game, sheet_test::Layout());
    // The folder is set before any frame runs, so it is in place when the controller starts.
    player->SetDataFolder(app->DataPath());

    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<brelvin::PointerUpGlobalHandler>();
    engine::Object& background = canvas->AddChild("Background");
    background.Rect().StretchToParent();
    background.AddComponent<engine::Image>().SetColor({0.98f, 0.96f, 0.91f, 1});
    auto& backgroundHandler = background.AddComponent<brelvin::PointerHandler>();

    // BuildStreets reads the player's rows and BuildActionBar writes into the controller, so the
    // player must exist before the first and the controller before the second.
    BuildStreets();
    engine::Object& flow = canvas->AddChild("Flow");
    controller = &flow.AddComponent<brelvin::GameStateController>();
    BuildActionBar();

    engine::Object& instruction = canvas->AddChild("Instruction");
    instruction.Rect().SetAnchors({0, 0}, {1, 0});
    instruction.Rect().SetPivot({0.5f, 0});
    instruction.Rect().SetSizeDelta({0, 40});
    instructionText = &instruction.AddComponent<engine::Text>();
    controller->BindInstructionText(*instructionText);

    engine::Object& mapPanels = canvas->AddChild("MapPanels");
    mapPanels.Rect().StretchToParent();
    engine::Object& scorePanels = canvas->AddChild("ScorePanels");
    scorePanels.Rect().StretchToParent();
    engine::Object& board = canvas->AddChild("ScoreBoard");
    scoreBoard = &board.AddComponent<TestScoreBoard>();

    // Everything below is assigned before a frame runs, so the controller's start, which StartGame
    // brings about, finds none of these fields still null.
    controller->LocalPlayer = player;
    controller->BackgroundPointerHandler = &backgroundHandler;
    controller->GlobalScoreBoard = scoreBoard;
    controller->_mapSelectorPanel = &mapPanels;
    controller->_scoreSelectorPanel = &scorePanels;
    controller->_mapSelectionIndicator = &brelvin::InteractionPrefabs::BuildSelectionIndicator(*canvas);
    controller->_scoreSelectionIndicator = &brelvin::InteractionPrefabs::BuildSelectionIndicator(*canvas);
    popup = &brelvin::InteractionPrefabs::BuildPopup(*canvas);
    controller->PopupController = popup;
  }
  ~FlowScene() {
    // The scene goes first, because its components may still use the localization instance while
    // they are destroyed. Resetting afterwards leaves nothing for the next scene to pick up.
    app.reset();
    brelvin::LocalizationManager::ResetInstance();
  }

  brelvin::LocationModel& House(int street, int index) const {
    return *player->Locations->Rows[static_cast<std::size_t>(street)]->GetLocation(index);
  }
  brelvin::LocationController& HouseView(int street, int index) const {
    return *houseViews[static_cast<std::size_t>(street)][static_cast<std::size_t>(index)];
  }
  std::string HousePath(int street, int index) const { return HouseView(street, index).GetObject().Path(); }
  // Where a button of the bar stands, in the bar's anchored units.
  float ButtonY(const char* name) const {
    // The name must be a child of the bar, as the result of Find is used unchecked. Until the bar
    // slides a button, the value is ActionBarController::HiddenY.
    return canvas->Find(std::string("ActionBar/") + name)->Rect().AnchoredPosition().y;
  }
  std::string ButtonPath(const char* name) const { return std::string("Canvas/ActionBar/") + name; }

  // Start-up, then the frame after it in which the first step comes, then the bar's slides.
  void StartGame() {
    app->Frames(2);
    app->Advance(0.4);
  }

  // Owns the scene; the raw pointers below, including those in houseViews, are invalid once it is
  // reset.
  std::unique_ptr<testing_support::HeadlessApp> app;
  brelvin::PlayerModel* player = nullptr;
  engine::Object* canvas = nullptr;
  brelvin::GameStateController* controller = nullptr;
  brelvin::ActionBarController* bar = nullptr;
  brelvin::PopupController* popup = nullptr;
  TestScoreBoard* scoreBoard = nullptr;
  engine::Text* instructionText = nullptr;
  std::vector<std::vector<brelvin::LocationController*>> houseViews;

 private:
  void BuildStreets() {
    engine::Object& sheet = canvas->AddChild("Sheet");
    sheet.Rect().StretchToParent();
    const auto& rows = player->Locations->Rows;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
      engine::Object& street = sheet.AddChild("Street " + std::to_string(r));
      street.Rect().SetAnchors({0, 1}, {0, 1});
      street.Rect().SetPivot({0, 1});
      street.Rect().SetSizeDelta({700, kHouseSize});
      // Streets hang from the top of the 450-unit screen at 70, 190 and 310. The first clears the
      // 60-unit bar, and the last ends at 310 + 48 = 358, above the instruction line that starts
      // at 410.
      street.Rect().SetAnchoredPosition({20, -70 - static_cast<float>(r) * 120});
      auto& row = street.AddComponent<brelvin::LocationRowController>();
      houseViews.emplace_back();
      for (std::size_t i = 0; i < rows[r]->Locations.Count(); ++i) {
        auto& view = views_test::BuildHouseView(street, "House " + std::to_string(i));
        view.Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
        view.Rect().SetSizeDelta({kHouseSize, kHouseSize});
        // House centres lie 48 + 6 = 54 apart, with the first half a house in: house 0 at 24,
        // house 3 at 24 + 3 * 54 = 186.
        view.Rect().SetAnchoredPosition({kHouseSize / 2 + static_cast<float>(i) * (kHouseSize + 6), 0});
        view.Fence = &views_test::BuildFenceView(view.GetObject(), "Fence");
        houseViews.back().push_back(&view);
      }
      // The loop gives no view a model of its own. The row gets its model once all its house views
      // exist as children, so it has the whole street to bind.
      row.SetModel(rows[r]);
      row.OnValidate();
    }
  }

  engine::Object& BarButton(engine::Object& parent, const char* name, float x) {
    engine::Object& o = parent.AddChild(name);
    o.Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    o.Rect().SetPivot({0.5f, 1});
    o.Rect().SetSizeDelta({64, 48});
    o.Rect().SetAnchoredPosition({x, brelvin::ActionBarController::HiddenY});
    o.AddComponent<engine::Image>().SetColor({0.2f, 0.3f, 0.5f, 1});
    o.AddComponent<engine::Button>();
    return o;
  }

  void BuildActionBar() {
    engine::Object& barObject = canvas->AddChild("ActionBar");
    barObject.Rect().SetAnchors({0, 1}, {1, 1});
    barObject.Rect().SetPivot({0.5f, 1});
    barObject.Rect().SetSizeDelta({0, 60});
    bar = &barObject.AddComponent<brelvin::ActionBarController>();
    engine::Object& skip = BarButton(barObject, "Skip", -240);
    engine::Object& undo = BarButton(barObject, "Undo", -120);
    engine::Object& validate = BarButton(barObject, "Validate", 120);
    engine::Object& restart = BarButton(barObject, "Restart", 240);
    // Restart gets a slide of its own here, while the other three get a TopButtonController
    // further down.
    auto& restartSlide = restart.AddComponent<brelvin::Vector2PropertyAnimator>();
    restartSlide.SetTargetProperty("RectTransform", "AnchoredPosition");
    // Only y is animated, so the button keeps its x of 240 while it slides.
    restartSlide.SetMemberActive("x", false);
    restartSlide.SetDurationInSeconds(brelvin::ActionBarController::SlideSeconds);
    bar->SkipButton = &skip;
    bar->UndoButton = &undo;
    bar->ValidateButton = &validate;
    bar->RestartButton = &restart;
    controller->ActionBar = bar;
    controller->SkipButton = &skip.AddComponent<brelvin::TopButtonController>();
    controller->UndoButton = &undo.AddComponent<brelvin::TopButtonController>();
    controller->ValidateButton = &validate.AddComponent<brelvin::TopButtonController>();
    // Comes last, because the bar and the three button controllers have to be set before they can
    // be bound.
    controller->BindActionBarButtons();
  }
};

}  // namespace flow_test
