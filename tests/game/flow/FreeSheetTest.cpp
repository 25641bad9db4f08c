/*
 * Tests the free sheet step by pressing on the sheet and reading the models, panels and saved
 * games that result. The fixture adds score boards and a game state controller to the flow fixture
 * and gives the controller the same panel parent, so the inherited helpers see what it opens. Its
 * SetUp runs the first frames, in which the controller enters the free sheet. AppRun turns that
 * fixture into an object a test can create twice on one folder: the first run saves and is
 * destroyed, the second loads what it left.
 */
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/ListSelectorController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "core/models/CheckableModel.h"
#include "engine/rx/Subject.h"
#include "engine/ui/ScrollSnap.h"
#include "game/flow/BulletSelectionBehaviour.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/GameStepBase.h"
#include "game/flow/PlanSelectionBehaviour.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "tests/game/flow/FlowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace flow_test {
namespace {

// A score board that opens and closes when told, and says so on its stream.
class OpeningBoard : public engine::Component, public brelvin::IScoreBoard {
 public:
  bool IsOpening() const override { return false; }
  bool IsOpen() const override { return open; }
  void Close() override { Set(false); }
  engine::rx::Observable<bool> IsOpenObservable() const override { return changes; }
  void Set(bool value) {
    // The flag changes before the stream speaks, so a subscriber that asks IsOpen sees the new
    // state. The value is sent even when it equals the old one.
    open = value;
    changes.OnNext(value);
  }
  bool open = false;
  engine::rx::Subject<bool> changes;
};

// A guided step as the turn flow starts one: it takes back every number written since the last validation.
class GuidedStep : public brelvin::GameStepBase {
 public:
  using GameStepBase::GameStepBase;
  std::string Description() const override { return "guided"; }
  void Init() override { ResetUnvalidatedLocations(); }
};

// The flow fixture's sheet driven by the game state controller: it starts on the free sheet, which loads the
// save of `dataDir` (a fresh folder when none is given). A doomsday box, the temp agency's and the refusals'
// boxes sit in the bottom band.
class FreeSheetTest : public FlowTest {
 protected:
  FreeSheetTest() : FreeSheetTest(std::nullopt) {}
  explicit FreeSheetTest(std::optional<std::filesystem::path> dataDir) {
    // Set before the controller exists, because the free sheet loads its save from this folder
    // when it starts.
    player->SetDataFolder(dataDir ? *dataDir : app.DataPath());
    engine::Object& boards = sheet->AddChild("Boards");
    boards.Rect().StretchToParent();
    engine::Object& doomsday = boards.AddChild("Doomsday");
    doomsday.Rect().StretchToParent();
    doomsdayBox = &Box(doomsday, "Box", Model<brelvin::CheckableModel>(), 1120);

    engine::Object& agency = boards.AddChild("TempAgency");
    agency.Rect().StretchToParent();
    auto& agencyModel = Model<brelvin::TempAgencyModel>();
    agency.AddComponent<brelvin::TempAgencyBoardController>().SetModel(&agencyModel);
    tempBox = &Box(agency, "Temp", *agencyModel.Checks[0], 100);
    scoreBox = &Box(agency, "Score", *agencyModel.ScoreChecks->ScoreChecks[0], 200);

    engine::Object& refusals = boards.AddChild("Refusals");
    refusals.Rect().StretchToParent();
    auto& refusalModel = Model<brelvin::RefusalModel>();
    refusals.AddComponent<brelvin::RefusalBoardController>().SetModel(&refusalModel);
    refusalBox = &Box(refusals, "Refusal", *refusalModel.RefusalChecks[0], 300);

    engine::Object& flow = canvas->AddChild("Flow");
    controller = &flow.AddComponent<brelvin::GameStateController>();
    board = &canvas->AddChild("ScoreBoard").AddComponent<OpeningBoard>();
    // No frame runs between creating the controller and the last of these assignments, so its
    // start in SetUp finds all of them in place.
    controller->LocalPlayer = player;
    controller->GameConfiguration = &Configuration();
    controller->GlobalScoreBoard = board;
    controller->DoomsdayBoard = &doomsday;
    controller->TempAgencyBoard = agency.GetComponent<brelvin::TempAgencyBoardController>();
    controller->RefusalBoard = refusals.GetComponent<brelvin::RefusalBoardController>();
    controller->BackgroundPointerHandler =
        app.Find("Canvas/Background").GetComponent<brelvin::PointerHandler>();
    // Map and score selectors share the fixture's one panel parent, so OpenPanels counts both
    // kinds together and a selector left open beside a new one would show up as two.
    controller->_mapSelectorPanel = step.panels;
    controller->_mapSelectionIndicator = step.indicator;
    controller->_scoreSelectorPanel = step.panels;
    controller->_scoreSelectionIndicator = step.scoreIndicator;
  }
  void SetUp() override {
    app.Frames(2);
    app.Advance(0.5);
    ASSERT_NE(FreeSheet(), nullptr);
  }

  brelvin::FreeScoreSheetGameStep* FreeSheet() const {
    // Null whenever the current step is of another type, which is how the tests check that the
    // free sheet was left.
    return dynamic_cast<brelvin::FreeScoreSheetGameStep*>(controller->CurrentStep());
  }
  template <typename T>
  T& Model() {
    // Takes the first T under the player, inactive objects included. At least one must exist,
    // since front() of an empty list is undefined.
    return *player->GetObject().GetComponentsInChildren<T>(true).front();
  }
  brelvin::CheckableImageController& Box(engine::Object& board, const char* name,
                                         brelvin::CheckableModel& model, float x) {
    engine::Object& o = board.AddChild(name);
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetSizeDelta({40, 40});
    // A centre at height 40 puts the box between 20 and 60, below the bottom street's estate
    // brackets, which reach down to 180 - 50 - 12 - 8 = 110.
    o.Rect().SetAnchoredPosition({x, 40});
    o.AddComponent<engine::Image>().SetColor({0.9f, 0.9f, 0.9f, 1});
    auto& view = o.AddComponent<brelvin::CheckableImageController>();
    view.SetModel(&model);
    return view;
  }
  // A press on the paper, in a corner that nothing else covers.
  void PressBackground() {
    app.PressAt({1250, 700});
    app.ReleaseAt({1250, 700});
  }
  void Open(const std::string& path) {
    app.Click(path);
    app.Advance(0.4);
  }
  template <typename C>
  C* Panel() const {
    // A closed panel can still be a child while its destruction is pending, so such children are
    // passed over.
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying())
        if (auto* c = child->GetComponent<C>()) return c;
    return nullptr;
  }

  brelvin::GameStateController* controller = nullptr;
  OpeningBoard* board = nullptr;
  brelvin::CheckableImageController* doomsdayBox = nullptr;
  brelvin::CheckableImageController* tempBox = nullptr;
  brelvin::CheckableImageController* scoreBox = nullptr;
  brelvin::CheckableImageController* refusalBox = nullptr;
};

TEST_F(FreeSheetTest, EveryElementOfTheSheetAnswersAPress) {
  // A house: its rail, which writes at once.
  Open(HousePath(2, 4));
  ASSERT_NE(Rail(), nullptr);
  EXPECT_EQ(Rail()->Model(), &House(2, 4));
  DragStrip(1);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7);

  // A fence: drawn at once.
  Open(LocationView(2, 4).Fence->GetObject().Path());
  // Nothing in the test closed the rail before this press, so a count of one shows that opening
  // the fence's selector ended it.
  ASSERT_EQ(OpenPanels(), 1u);
  auto* fence = Panel<brelvin::SelectorController>();
  ASSERT_NE(fence, nullptr);
  app.Click(fence->Options[1]->GetObject().Path());
  EXPECT_TRUE(House(2, 4).Fence()->IsSet());

  // An estate segment.
  Open(LocationView(1, 2).HousingEstatePart->GetObject().Path());
  ASSERT_NE(Panel<brelvin::SelectorController>(), nullptr);
  app.Click(Panel<brelvin::SelectorController>()->Options[1]->GetObject().Path());
  EXPECT_TRUE(House(1, 2).HousingEstatePart()->IsSet());

  // The boxes of the score tracks.
  const bool ticked = doomsdayBox->Model()->IsChecked();
  Open(doomsdayBox->GetObject().Path());
  ASSERT_NE(Panel<brelvin::SelectorController>(), nullptr);
  app.Click(Panel<brelvin::SelectorController>()->Options[ticked ? 0 : 1]->GetObject().Path());
  EXPECT_EQ(doomsdayBox->Model()->IsChecked(), !ticked);

  auto& refusals = Model<brelvin::RefusalModel>();
  const int before = refusals.RefusalCount();
  Open(refusalBox->GetObject().Path());
  ASSERT_NE(Panel<brelvin::AddOrRemoveEditionPanelController>(), nullptr);
  app.Click(Panel<brelvin::AddOrRemoveEditionPanelController>()->GetObject().Path() + "/Add");
  EXPECT_EQ(refusals.RefusalCount(), before + 1);

  Open(tempBox->GetObject().Path());
  EXPECT_NE(Panel<brelvin::AddOrRemoveEditionPanelController>(), nullptr) << "the temps count up and down";
  Open(scoreBox->GetObject().Path());
  auto* scores = Panel<brelvin::SelectorController>();
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->GetObject().Name(), "TempAgencyNumberListSelectorPanel");
}

TEST_F(FreeSheetTest, TheBackgroundPressClosesTheSelectorAndBothFrames) {
  Open(HousePath(2, 4));
  ASSERT_EQ(OpenPanels(), 1u);
  // Checked before the press, so that finding the frame inactive afterwards means it was closed
  // and not that it never opened.
  ASSERT_TRUE(step.indicator->GetObject().ActiveSelf());
  PressBackground();
  app.Advance(0.6);
  EXPECT_EQ(OpenPanels(), 0u);
  EXPECT_FALSE(step.indicator->GetObject().ActiveSelf());
  EXPECT_FALSE(step.scoreIndicator->GetObject().ActiveSelf());
  EXPECT_EQ(FreeSheet()->CurrentSelection(), nullptr);
}

TEST_F(FreeSheetTest, OpeningOrClosingTheScoreBoardClosesAnySelector) {
  Open(HousePath(2, 4));
  ASSERT_EQ(OpenPanels(), 1u);
  board->Set(true);
  // The selection ends through the value on the board's stream. One frame is enough, because
  // OpenPanels already leaves out a panel that is marked for destruction.
  app.Frame();
  EXPECT_EQ(OpenPanels(), 0u);
  Open(LocationView(2, 4).Fence->GetObject().Path());
  ASSERT_EQ(OpenPanels(), 1u);
  board->Set(false);
  app.Frame();
  EXPECT_EQ(OpenPanels(), 0u);
}

TEST_F(FreeSheetTest, LeavingTheFreeSheetForAGuidedTurnKeepsItsNumbers) {
  Open(HousePath(2, 4));
  DragStrip(1);
  ASSERT_EQ(House(2, 4).StreetNumber(), 7);
  PressBackground();
  (void)controller->MoveToStep(std::make_shared<GuidedStep>(*controller));
  // GuidedStep's Init takes back unvalidated numbers, so the 7 survives only if leaving the free
  // sheet made it count as validated.
  app.Advance(0.5);
  ASSERT_EQ(FreeSheet(), nullptr);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7) << "the guided turn takes back only what it writes";
  // The free sheet's handlers are gone with it.
  Open(HousePath(2, 5));
  EXPECT_EQ(OpenPanels(), 0u);
}

TEST_F(FreeSheetTest, ANewGameMakesEveryHouseAllowedAgain) {
  WriteStreet(0, "1 2 3 4 5 6 7 8 9 10");
  for (int r = 0; r < 3; ++r)
    for (brelvin::LocationModel* house : Street(r).Locations) {
      // Puts the houses in the state a new game has to undo: none allowed, and those with a
      // number, here the ten of the top street, validated.
      house->SetIsAllowed(false);
      house->IsValidated = house->HasStreetNumber();
    }
  (void)controller->MoveToStep(std::make_shared<brelvin::FreeScoreSheetGameStep>(*controller, true));
  app.Advance(0.5);
  for (int r = 0; r < 3; ++r)
    for (brelvin::LocationModel* house : Street(r).Locations) {
      // A house without a number reports -1.
      EXPECT_EQ(house->StreetNumber(), -1);
      EXPECT_TRUE(house->IsAllowed()) << r << "-" << house->Index();
      EXPECT_FALSE(house->IsValidated);
    }
  Open(HousePath(0, 3));
  EXPECT_NE(Rail(), nullptr);
}

// One run of the app on a data folder, as a test builds it by hand.
class AppRun : public FreeSheetTest {
 public:
  // The test framework does not call SetUp on an object a test creates itself, so the constructor
  // does. When it returns, the first frames have run and the save in the folder is loaded.
  explicit AppRun(const std::filesystem::path& dataDir) : FreeSheetTest(dataDir) { FreeSheetTest::SetUp(); }
  // Pure virtual in the framework's base class; the empty body is what lets AppRun be
  // instantiated.
  void TestBody() override {}
  using FreeSheetTest::app;
  using FreeSheetTest::DragStrip;
  using FreeSheetTest::House;
  using FreeSheetTest::HousePath;
  using FreeSheetTest::LocationView;
  using FreeSheetTest::Open;
  using FreeSheetTest::OpenPanels;
  using FreeSheetTest::Panel;
  using FreeSheetTest::player;
  using FreeSheetTest::PressBackground;
  using FreeSheetTest::Rail;
  using FreeSheetTest::RailPath;
  using FreeSheetTest::Street;
  using FreeSheetTest::WriteStreet;
};

TEST(FreeSheetAfterRestart, AGameSavedDuringAGuidedStepOffersEveryHouseWhereANumberFitsAgain) {
  // A folder of this run's own: the artifacts folder is shared by every run of the tests on the machine.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("brelvin-rail-restart-" + std::to_string(std::random_device{}()) +
                       std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  {
    // Lives in its own block so that it is destroyed before the second run starts, which then
    // knows the game only from the folder.
    AppRun first(folder);
    first.WriteStreet(0, "1 . . 4 . . . . . .");
    // The marks a card's placement leaves: only the two houses where that card's number fits.
    for (int i = 0; i < 10; ++i) first.House(0, i).SetIsAllowed(i == 1 || i == 2);
    for (int r = 1; r < 3; ++r)
      for (int i = 0; i < 11; ++i) first.House(r, i).SetIsAllowed(false);
    first.player->SaveAll();
  }
  AppRun second(folder);
  EXPECT_EQ(second.House(0, 3).StreetNumber(), 4);
  EXPECT_TRUE(second.House(0, 5).IsAllowed()) << "a house where a number fits answers again";
  EXPECT_TRUE(second.House(1, 7).IsAllowed());
  EXPECT_TRUE(second.House(0, 3).IsAllowed()) << "a written number stays editable through the rail";
  second.Open(second.HousePath(0, 5));
  ASSERT_NE(second.Rail(), nullptr);
  // House 4 is empty and does not raise the lower bound. The nearest number to the left of house 5
  // is the 4 at house 3, so the rail starts at 5.
  EXPECT_EQ(second.Rail()->Items().front().Number, 5) << "the numbers after the 4";
  std::filesystem::remove_all(folder);
}

// Where a fence may go is the fence's own rule, before a restart and after it: none across a claimed
// estate, none between a number and its bis copy; the outer fences of the estate stay free.
TEST(FreeSheetAfterRestart, AFenceThatMayNotCutAClaimedEstateStaysSoAfterARestart) {
  const auto folder = testing_support::HeadlessApp::ArtifactPath("fence-restart");
  // A save left by an earlier execution would otherwise be loaded by the first run.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Takes the ten fences of the top street as one list, so the state before and after the restart
  // compares in a single check.
  auto allowed = [](AppRun& run) {
    std::vector<bool> out;
    for (int i = 0; i < 10; ++i) out.push_back(run.House(0, i).Fence()->IsAllowed());
    return out;
  };
  std::vector<bool> before;
  {
    AppRun first(folder);
    first.WriteStreet(0, "1 2 3 4 5 6 7 8 9 10");  // a whole street: one estate, the street's ends its fences
    first.WriteStreet(1, "1 3 3b . . . . . . . .");
    first.House(0, 4).HousingEstatePart()->SetIsSet(true);
    first.app.Advance(0.5);
    before = allowed(first);
    // Ten houses have nine fences between them, 0 to 8. The entry for house 9 lies at the street's
    // end and is only compared before and after the restart.
    for (int i = 0; i < 9; ++i)
      EXPECT_FALSE(before[static_cast<std::size_t>(i)]) << "fence after house " << i;
    EXPECT_FALSE(first.House(1, 1).Fence()->IsAllowed()) << "between a 3 and its bis copy";
    first.player->SaveAll();
  }
  AppRun second(folder);
  EXPECT_TRUE(second.House(0, 4).HousingEstatePart()->IsSet());
  EXPECT_EQ(allowed(second), before);
  EXPECT_FALSE(second.House(1, 1).Fence()->IsAllowed());
  // The counter-case: this fence lies between the 1 and the 3, so it shows that loading does not
  // simply forbid every fence.
  EXPECT_TRUE(second.House(1, 0).Fence()->IsAllowed());
  // A press on a fence inside the claimed estate opens nothing.
  second.Open(second.LocationView(0, 4).Fence->GetObject().Path());
  EXPECT_EQ(second.OpenPanels(), 0u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

// A score element with its selectable item and a behaviour, built inactive and woken as the scene does.
template <typename B>
B& ScoreElement(engine::Object& parent, const std::string& name, float x) {
  engine::Object& o = parent.AddChild(name);
  // Inactive from the start, so the behaviour does not wake while its fields are still null. The
  // caller must assign the controller and the model first and only then activate the object.
  o.SetActive(false);
  o.Rect().SetAnchors({0, 0}, {0, 0});
  o.Rect().SetSizeDelta({40, 40});
  o.Rect().SetAnchoredPosition({x, 40});
  o.AddComponent<engine::Image>().SetColor({0.9f, 0.9f, 0.9f, 1});
  o.AddComponent<brelvin::SelectableItem>();
  return o.AddComponent<B>();
}

TEST_F(FreeSheetTest, AScoreElementRegistersItsHandlerWhileItIsShown) {
  auto& plan = Model<brelvin::PlanCardModel>();
  auto& behaviour = ScoreElement<brelvin::PlanSelectionBehaviour>(*sheet, "PlanScore", 500);
  behaviour.GameStateController = controller;
  behaviour.Score = plan.Score;
  engine::Object& element = behaviour.GetObject();
  element.SetActive(true);
  app.Frame();
  // The id belongs to the object and not to its handler, so the same key serves to check that the
  // entry goes and comes back.
  const int id = element.GetInstanceID();
  ASSERT_EQ(controller->SelectionBehaviourDictionary().count(id), 1u);

  Open(element.Path());
  auto* list = Panel<brelvin::ListSelectorController>();
  ASSERT_NE(list, nullptr) << "the press goes through the controller to the free sheet";
  // Page 4 stands for a score of 4, and it is in the model at once: no frame runs before the
  // check.
  list->Scroller()->GoToPage(4, false);
  EXPECT_EQ(plan.Score->Score(), 4);
  PressBackground();
  app.Advance(0.3);
  EXPECT_EQ(OpenPanels(), 0u) << "the free sheet closes a registered handler's panel too";

  element.SetActive(false);
  // No frame runs after hiding, so the entry has to go as part of the deactivation itself. Showing
  // again is given a frame before it is checked.
  EXPECT_EQ(controller->SelectionBehaviourDictionary().count(id), 0u);
  element.SetActive(true);
  app.Frame();
  ASSERT_EQ(controller->SelectionBehaviourDictionary().count(id), 1u) << "a new handler when shown again";
  Open(element.Path());
  EXPECT_NE(Panel<brelvin::ListSelectorController>(), nullptr);
}

TEST_F(FreeSheetTest, ABulletBehaviourOffersItsTwoPictures) {
  auto& bullet = Model<brelvin::BulletModel>();
  auto& behaviour = ScoreElement<brelvin::BulletSelectionBehaviour>(*sheet, "Bullet", 600);
  behaviour.GameStateController = controller;
  behaviour.Model = &bullet;
  behaviour.Empty = app.Context().Resources().LoadSprite("Sprites/Bullet");
  behaviour.UsedBullet = app.Context().Resources().LoadSprite("Sprites/BulletChecked");
  behaviour.GetObject().SetActive(true);
  app.Frame();
  Open(behaviour.GetObject().Path());
  auto* selector = Panel<brelvin::SelectorController>();
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->Options.size(), 2u);
  // The picture and the index go together: the second option shows the used bullet and choosing it
  // stores index 1.
  EXPECT_EQ(selector->Options[1]->SourceSprite, behaviour.UsedBullet);
  app.Click(selector->Options[1]->GetObject().Path());
  EXPECT_EQ(bullet.SelectedIndex(), 1);
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

// Writes `number` into a house by presses alone: a press and a release open its rail, a slow drag brings the
// number to the middle, a tap on it confirms and closes.
void WriteByPresses(AppRun& run, int row, int index, int number) {
  run.Open(run.HousePath(row, index));
  brelvin::RailController* rail = run.Rail();
  ASSERT_NE(rail, nullptr) << row << "-" << index;
  // Stays -1 when the rail does not offer the number, which ends the helper with a message instead
  // of dragging to a wrong entry.
  int target = -1;
  for (std::size_t i = 0; i < rail->Items().size(); ++i)
    if (rail->Items()[i] == brelvin::HouseNumber(number, false, false)) target = static_cast<int>(i);
  ASSERT_GE(target, 0) << number << " is not offered at " << row << "-" << index;
  if (target != rail->SelectedIndex()) {
    // The distance is signed, positive towards later entries. From index 4 to index 6 it is 2,
    // which DragStrip spreads over 2 * 12 = 24 steps so that it does not count as a flick.
    run.DragStrip(target - rail->SelectedIndex());
    run.app.Advance(0.4);
  }
  // A tap on the shown number: the first one writes it if the drag did not, the next confirms.
  run.app.Click(run.RailPath() + "/Strip");
  // The first tap may already have closed the rail. Rail() is null then, and a second click would
  // aim at a strip that is gone.
  if (run.Rail()) {
    run.app.Advance(0.1);
    run.app.Click(run.RailPath() + "/Strip");
  }
  run.app.Advance(0.4);
  ASSERT_EQ(run.House(row, index).StreetNumber(), number);
  ASSERT_EQ(run.Rail(), nullptr);
}

TEST(FreeSheetWholeGame, ASheetFilledByPressesIsSavedAndDrawnIdenticallyAfterARestart) {
  const auto folder = testing_support::HeadlessApp::ArtifactPath("rail-whole-game");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string firstPicture;
  {
    AppRun first(folder);
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < static_cast<int>(first.Street(row).Locations.Count()); ++i) {
        // Numbers rise by one along a street, so each still fits to the right of the last: the top
        // street gets 1 to 10, and house 11 of the bottom street gets 2 + 11 + 1 = 14.
        WriteByPresses(first, row, i, row + i + 1);
        // A failed ASSERT only leaves WriteByPresses, so without this check the loop would go on
        // pressing on a broken sheet.
        if (::testing::Test::HasFatalFailure()) return;
      }
    // A fence after the third house of the top street, by its selector.
    first.Open(first.LocationView(0, 2).Fence->GetObject().Path());
    ASSERT_EQ(first.OpenPanels(), 1u);
    first.app.Click(first.Panel<brelvin::SelectorController>()->Options[1]->GetObject().Path());
    first.PressBackground();
    // The selector and its frame need time to disappear, or they would be in the first picture and
    // not in the second. The second run waits just as long before it is drawn.
    first.app.Advance(1.0);
    EXPECT_TRUE(first.House(0, 2).Fence()->IsSet());
    EXPECT_EQ(first.House(2, 11).StreetNumber(), 14);
    first.player->SaveAll();
    firstPicture = first.app.Render().EncodePng();
    first.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("rail-whole-game-first.png"));
  }
  AppRun second(folder);
  second.app.Advance(1.0);
  EXPECT_EQ(second.House(0, 9).StreetNumber(), 10);
  EXPECT_TRUE(second.House(0, 2).Fence()->IsSet());
  // Written before the comparison and under a name outside the save folder, so both pictures
  // remain to be looked at when they differ.
  second.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("rail-whole-game-second.png"));
  EXPECT_EQ(second.app.Render().EncodePng(), firstPicture) << "the sheet is drawn exactly as it was left";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace flow_test
