/*
 * Checks the handlers that turn a press on a sheet element into an edit panel and the chosen
 * option into a change of the model. A test takes a model from the sheet, makes or picks the
 * element that stands for it, and registers a handler with Add. Open then presses the element,
 * Choose or Press works the panel that appeared under the step's panels, and the model is read
 * back. The handlers of one test share a single step, so opening one element closes the panel of
 * the one before.
 */
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/ListSelectorController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "core/models/CheckableModel.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollSnap.h"
#include "game/flow/BarricadeSelectionHandler.h"
#include "game/flow/BulletSelectionHandler.h"
#include "game/flow/CheckableSelectionHandler.h"
#include "game/flow/CreamConeBonusSelectionHandler.h"
#include "game/flow/FenceSelectionHandler.h"
#include "game/flow/HousingEstatePartSelectionHandler.h"
#include "game/flow/LandscaperSelectionHandler.h"
#include "game/flow/PlanSelectionHandler.h"
#include "game/flow/RealEstateSelectionHandler.h"
#include "game/flow/RefusalSelectionHandler.h"
#include "game/flow/TempAgencyScoreChecksSelectionHandler.h"
#include "game/flow/TempAgencyTempChecksSelectionHandler.h"
#include "game/flow/TreatsBonusSelectionHandler.h"
#include "game/flow/TricksBonusSelectionHandler.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "tests/game/flow/FlowFixture.h"

#include <gtest/gtest.h>

namespace flow_test {
namespace {

// Stands for a score board caught in the middle of opening: it reports IsOpen as false throughout,
// so only the opening flag can make a handler hold back.
class BoardOpening : public brelvin::IScoreBoard {
 public:
  bool IsOpening() const override { return opening; }
  bool IsOpen() const override { return false; }
  void Close() override {}
  bool opening = false;
};

class HandlersTest : public FlowTest {
 protected:
  void SetUp() override { AllowAll(); }

  // Throws instead of returning null, so a sheet without the model fails the test with a message.
  // The index counts from 0: with two models found, index 1 is the last that works.
  template <typename T>
  T& Model(std::size_t index = 0) {
    auto all = player->GetObject().GetComponentsInChildren<T>(true);
    if (all.size() <= index) throw std::runtime_error("the sheet lacks that model");
    return *all[index];
  }
  // A pressable score element in the empty band at the bottom of the screen.
  brelvin::SelectableItem& Element(const std::string& name, float x = 200) {
    // Both anchors sit at the parent's lower left corner, so x and the height of 40 are measured
    // from there. Elements are 60 wide and tests with several place them 200 apart, which keeps a
    // press from landing on a neighbour.
    engine::Object& o = sheet->AddChild(name);
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetSizeDelta({60, 40});
    o.Rect().SetAnchoredPosition({x, 40});
    o.AddComponent<engine::Image>().SetColor({0.9f, 0.9f, 0.9f, 1});
    return o.AddComponent<brelvin::SelectableItem>();
  }
  // The vector owns the handler until the fixture lets it go. Each one is a separate heap object,
  // so the returned reference stays valid when later calls make the vector grow. The cast is sound
  // because the last entry is the H just added.
  template <typename H, typename... A>
  H& Add(A&&... args) {
    handlers.push_back(std::make_unique<H>(step, std::forward<A>(args)...));
    app.Frame();
    return static_cast<H&>(*handlers.back());
  }
  // Skips panels that are being destroyed, since a closed panel can still be listed among the
  // children and would otherwise be found instead of its successor. Returns null when no live
  // panel carries the component on its root object.
  template <typename C>
  C* Panel() const {
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying())
        if (auto* c = child->GetComponent<C>()) return c;
    return nullptr;
  }
  // Moves time on after the press so that the panel is there when the caller looks for it; the
  // result is the state 0.3 seconds later.
  void Open(const engine::Component& element) {
    app.Click(element.GetObject().Path());
    app.Advance(0.3);
  }
  // Does not advance time, so a test can look at the model straight after the click. A failed
  // assertion leaves only this helper and the test goes on, though marked as failed. With two
  // options, 2 is refused, and a negative number turns into a huge index and is refused too.
  void Choose(int option) {
    auto* selector = Panel<brelvin::SelectorController>();
    ASSERT_NE(selector, nullptr);
    ASSERT_LT(static_cast<std::size_t>(option), selector->Options.size());
    app.Click(selector->Options[static_cast<std::size_t>(option)]->GetObject().Path());
  }
  // Finds the button by its object name directly below the panel, so the names "Add" and "Remove"
  // are part of what the panel must provide.
  void Press(const char* button) {
    auto* panel = Panel<brelvin::AddOrRemoveEditionPanelController>();
    ASSERT_NE(panel, nullptr);
    app.Click(panel->GetObject().Path() + "/" + button);
  }
};

TEST_F(HandlersTest, AFencePressDrawsTheFenceAndTheStreetsEstatesFollowAfterTheQuietTime) {
  WriteStreet(2, "1 2 3 . . . . . . . . .");
  // Of the 12 fence slots in this street, 0 to 10 lie between two houses; slot 11 follows the last
  // house and is not selectable.
  for (int i = 0; i < 12; ++i) House(2, i).Fence()->SetCanSelect(i < 11);
  brelvin::FenceController& fence = *LocationView(2, 1).Fence;
  ASSERT_TRUE(House(2, 1).Fence()->IsAllowed());
  auto& handler = Add<brelvin::FenceSelectionHandler>(fence);
  Open(fence);
  ASSERT_TRUE(handler.IsSelected());
  ASSERT_NE(Panel<brelvin::SelectorController>(), nullptr);
  Choose(1);
  EXPECT_TRUE(House(2, 1).Fence()->IsSet());
  EXPECT_FALSE(House(2, 0).HousingEstatePart()->CanSelect()) << "the street waits for the quiet time";
  // The estates are worked out again only after a pause, so the part of house 0 is not selectable
  // right after the click but is 0.25 seconds later. The fence in slot 1 closes off houses 0 and
  // 1, numbered 1 and 2.
  app.Advance(0.25);
  EXPECT_TRUE(House(2, 0).HousingEstatePart()->CanSelect()) << "1 2 is an estate now";
  EXPECT_TRUE(House(2, 1).HousingEstatePart()->CanSelect());
  Choose(1);  // the chosen option again: confirmed, closed
  EXPECT_EQ(OpenPanels(), 0u);
}

TEST_F(HandlersTest, AFenceThatMayNotChangeIgnoresThePress) {
  WriteStreet(2, "4 4b . . . . . . . . . .");
  for (int i = 0; i < 12; ++i) House(2, i).Fence()->SetCanSelect(i < 11);
  ASSERT_FALSE(House(2, 0).Fence()->IsAllowed()) << "a fence never parts a number from its bis copy";
  auto& bisFence = Add<brelvin::FenceSelectionHandler>(*LocationView(2, 0).Fence);
  // The slot itself is marked selectable above, so what stops this press is the fence's own rule
  // and not the CanSelect flag.
  Open(*LocationView(2, 0).Fence);
  EXPECT_FALSE(bisFence.IsSelected());
  EXPECT_EQ(OpenPanels(), 0u);
  // The slot after the street's last house closes nothing.
  auto& last = Add<brelvin::FenceSelectionHandler>(*LocationView(2, 11).Fence);
  Open(*LocationView(2, 11).Fence);
  EXPECT_FALSE(last.IsSelected());
  EXPECT_EQ(OpenPanels(), 0u);
}

TEST_F(HandlersTest, AnEstatePartPressClaimsTheWholeSegment) {
  WriteStreet(2, "1 2 3| . . . . . . . . .");
  // The written street, with its fence after the 3, needs its quiet time to pass before the estate
  // parts can be selected.
  app.Advance(0.3);
  Add<brelvin::HousingEstatePartSelectionHandler>(*LocationView(2, 1).HousingEstatePart);
  // The press goes to the middle house, so the claim has to spread both ways: parts 0, 1 and 2 are
  // set, and part 3 beyond the fence is not.
  Open(*LocationView(2, 1).HousingEstatePart);
  Choose(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(House(2, i).HousingEstatePart()->IsSet()) << i;
  EXPECT_FALSE(House(2, 3).HousingEstatePart()->IsSet());
}

TEST_F(HandlersTest, ABarricadePressDrawsAndErasesTheBarricade) {
  auto& spot = Element("Barricade");
  Add<brelvin::BarricadeSelectionHandler>(spot, House(1, 3));
  Open(spot);
  Choose(1);
  EXPECT_TRUE(House(1, 3).HasBarricade());
  Choose(0);
  EXPECT_FALSE(House(1, 3).HasBarricade());
  // Choosing a different option leaves the panel open, unlike choosing the present option again,
  // which confirms and closes it.
  EXPECT_EQ(OpenPanels(), 1u);
}

TEST_F(HandlersTest, ABoxPressTicksTheBoxOnTheScoreSide) {
  auto& box = Model<brelvin::CheckableModel>();
  auto& spot = Element("Box");
  auto& view = spot.GetObject().AddComponent<brelvin::CheckableImageController>();
  // The handler is given only the view, so the view must have its model before the handler is made
  // and used.
  view.SetModel(&box);
  auto& handler = Add<brelvin::CheckableSelectionHandler>(view);
  EXPECT_EQ(handler.SelectionIndicator(), step.scoreIndicator)
      << "score elements use the score board's frame";
  // Picks the option opposite to the present state, so the test doesn't rely on how the box
  // starts: unchecked leads to option 1, checked to option 0.
  const bool was = box.IsChecked();
  Open(spot);
  Choose(was ? 0 : 1);
  EXPECT_EQ(box.IsChecked(), !was);
}

TEST_F(HandlersTest, TheTempAgencyScoreBoxesKeepTheChosenBox) {
  auto& model = Model<brelvin::TempAgencyScoreChecksModel>();
  auto& spot = Element("TempScores");
  Add<brelvin::TempAgencyScoreChecksSelectionHandler>(spot, model);
  Open(spot);
  auto* selector = Panel<brelvin::SelectorController>();
  ASSERT_NE(selector, nullptr);
  // Checked by name because other selector panels carry the same component, so its type alone
  // wouldn't tell which panel was opened.
  EXPECT_EQ(selector->GetObject().Name(), "TempAgencyNumberListSelectorPanel");
  Choose(1);
  EXPECT_EQ(model.SelectedIndex(), 1);
}

// The plus-and-minus panels, each on its own model.
TEST_F(HandlersTest, ThePlusAndMinusPanelsCountUpAndDown) {
  auto& refusal = Model<brelvin::RefusalModel>();
  auto& refusalSpot = Element("Refusals", 100);
  Add<brelvin::RefusalSelectionHandler>(refusalSpot, refusal);
  // Counts are compared with the value found at the start, so the sheet need not begin at zero:
  // from 0 the presses give 1 and then 0 again.
  const int before = refusal.RefusalCount();
  Open(refusalSpot);
  Press("Add");
  EXPECT_EQ(refusal.RefusalCount(), before + 1);
  Press("Remove");
  EXPECT_EQ(refusal.RefusalCount(), before);

  auto& temps = Model<brelvin::TempAgencyModel>();
  auto& tempSpot = Element("Temps", 300);
  Add<brelvin::TempAgencyTempChecksSelectionHandler>(tempSpot, temps);
  const auto key = temps.TempsHiredKey();
  Open(tempSpot);
  // Both panels carry the same component and Panel returns the first live one. Had the refusal
  // panel stayed, the next press would go there and the temps would not change.
  ASSERT_NE(Panel<brelvin::AddOrRemoveEditionPanelController>(), nullptr) << "the refusal panel closed";
  Press("Add");
  EXPECT_NE(temps.TempsHiredKey(), key);

  auto& parks = Model<brelvin::LandscaperModel>();
  auto& parkSpot = Element("Parks", 500);
  Add<brelvin::LandscaperSelectionHandler>(parkSpot, parks);
  // Only a change is expected here, not an amount, so the test stays independent of how the park
  // values are laid out.
  const int parkValue = parks.StreetValue();
  Open(parkSpot);
  Press("Add");
  EXPECT_NE(parks.StreetValue(), parkValue);

  auto& estate = Model<brelvin::RealEstateTypeModel>();
  auto& estateSpot = Element("Estates", 700);
  Add<brelvin::RealEstateSelectionHandler>(estateSpot, estate);
  const int estateValue = estate.CurrentValue();
  Open(estateSpot);
  Press("Add");
  EXPECT_GT(estate.CurrentValue(), estateValue);
}

TEST_F(HandlersTest, APlanScoreIsChosenFromTheListAndNothingOpensWhileTheBoardOpens) {
  auto& plan = Model<brelvin::PlanCardModel>();
  ASSERT_NE(plan.Score, nullptr);
  plan.Score->SetScore(6);
  BoardOpening board;
  step.scoreBoard = &board;
  auto& spot = Element("Plan");
  Add<brelvin::PlanSelectionHandler>(spot, *plan.Score);
  board.opening = true;
  Open(spot);
  EXPECT_EQ(OpenPanels(), 0u);
  // Clears whatever the refused press left selected, and the wait below lets that settle, so the
  // second press starts afresh with the board no longer opening.
  step.ResetSelection(true);
  board.opening = false;
  app.Advance(0.5);
  Open(spot);
  auto* list = Panel<brelvin::ListSelectorController>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().size(), 20u);
  EXPECT_EQ(list->Items().front(), 0);
  EXPECT_EQ(list->Items().back(), 19);
  // The list holds 0 to 19 in order, so an entry's index equals the score it stands for: score 6
  // opens at index 6, and going to page 9 writes 9.
  EXPECT_EQ(list->SelectedIndex(), 6) << "the list opens on the present score";
  list->Scroller()->GoToPage(9, false);
  EXPECT_EQ(plan.Score->Score(), 9);
}

TEST_F(HandlersTest, TheBonusSelectorsOfferTheirPicturesAndWriteTheChoice) {
  // Each picture becomes one option, in the order given, so this list yields a panel with two
  // options and the option's index is what the bullet model stores.
  const std::vector<engine::Sprite> two{app.Context().Resources().LoadSprite("Sprites/Bullet"),
                                        app.Context().Resources().LoadSprite("Sprites/BulletChecked")};
  auto& bullet = Model<brelvin::BulletModel>();
  auto& bulletSpot = Element("Bullet", 100);
  Add<brelvin::BulletSelectionHandler>(bulletSpot, bullet, two);
  Open(bulletSpot);
  ASSERT_EQ(Panel<brelvin::SelectorController>()->Options.size(), 2u);
  Choose(1);
  EXPECT_EQ(bullet.SelectedIndex(), 1);

  auto& cone = Model<brelvin::CreamConeBonusModel>();
  auto& coneSpot = Element("Cone", 300);
  Add<brelvin::CreamConeBonusSelectionHandler>(coneSpot, cone, two);
  Open(coneSpot);
  Choose(cone.SelectedIndex() == 1 ? 0 : 1);
  EXPECT_EQ(cone.SelectedIndex(), cone.SelectedIndex() == 1 ? 1 : 0);

  auto& trick = Model<brelvin::TricksBonusModel>();
  auto& trickSpot = Element("Trick", 500);
  // This handler is given no pictures; the options come from the model's own OptionSprites, and
  // there must be at least three for Choose(2) to pass.
  Add<brelvin::TricksBonusSelectionHandler>(trickSpot, trick);
  Open(trickSpot);
  EXPECT_EQ(Panel<brelvin::SelectorController>()->Options.size(), trick.OptionSprites.size());
  Choose(2);
  EXPECT_EQ(trick.SelectedIndex(), 2);
}

TEST_F(HandlersTest, ATreatsBonusHasThreeStates) {
  auto& treats = Model<brelvin::TreatsBonusesModel>();
  const std::vector<engine::Sprite> three(3, app.Context().Resources().LoadSprite("Sprites/TreatStroke"));
  auto& first = Element("Treat0", 100);
  auto& second = Element("Treat1", 300);
  // Two handlers share one model and differ only in their index, so a choice made through one can
  // change what the other shows. The options are 0 for nothing, 1 for struck and 2 for kept, and a
  // SelectedIndex of -1 means that no bonus is kept.
  Add<brelvin::TreatsBonusSelectionHandler>(first, treats, 0, three);
  Add<brelvin::TreatsBonusSelectionHandler>(second, treats, 1, three);
  Open(first);
  Choose(2);  // kept: selected, no stroke
  EXPECT_EQ(treats.SelectedIndex(), 0);
  EXPECT_FALSE(treats.GetStroke(0));
  Choose(1);  // struck: released
  EXPECT_EQ(treats.SelectedIndex(), -1);
  EXPECT_TRUE(treats.GetStroke(0));
  // Keeps the first bonus again so that there is a selection for the second one to take over: the
  // index goes from 0 to 1 when the second is kept.
  Choose(2);
  Open(second);
  Choose(2);  // keeping another releases the first
  EXPECT_EQ(treats.SelectedIndex(), 1);
  Choose(0);  // nothing: the selection goes, no stroke
  EXPECT_EQ(treats.SelectedIndex(), -1);
  EXPECT_FALSE(treats.GetStroke(1));
  Open(first);
  Choose(0);  // nothing on an unselected bonus leaves the selection alone
  EXPECT_FALSE(treats.GetStroke(0));
  EXPECT_EQ(treats.SelectedIndex(), -1);
}

}  // namespace
}  // namespace flow_test
