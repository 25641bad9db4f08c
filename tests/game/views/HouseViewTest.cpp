/*
 * Binds a house view to a LocationModel, changes the house and compares the drawn elements with
 * what that state should show. The table cases share one house: each selects its map, cleans the
 * house, builds a new view, applies its changes and checks the drawing twice, once after the
 * change stream and once after binding again. The other tests cover garlands between neighbours,
 * views that lack some elements, undoing a temporary number, switching the overlay and the stream
 * of picks. A house keeps its state when a view is destroyed, so the looping tests put back what
 * they changed before the next round.
 */
#include "game/sheet/LocationController.h"
#include "tests/game/views/ViewsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using brelvin::LocationModel;
using brelvin::MapType;

class HouseView : public views_test::ViewsTest {};

// The house at street 0, position 2 has a pool spot in the app's layout; the others marks are set here.
constexpr int kRow = 0;
// The pool cases depend on this position: they need a house whose layout has a pool spot, and
// Clean marks the spot again after a case has taken it away.
constexpr int kIndex = 2;

// One row of the table: the map to select, the changes to make on a cleaned house, and the drawing
// expected afterwards. The number, its alpha, the bunker text and the egg text are compared in
// every case, so an empty string there means the text must be empty, not that it goes unchecked.
struct HouseCase {
  const char* name;
  MapType map;
  // Receives the house after the view is bound to it, so each setter called here also exercises
  // the view's reaction to a change.
  std::function<void(LocationModel&)> arrange;
  // Keyed by the name of the scene object. An element left out is not checked, so a case that adds
  // a rule about another element has to list it.
  std::map<std::string, bool> shown;  // only the elements a case is about
  std::string number;
  float numberAlpha;
  std::string bunker = "";
  std::string eggs = "";
};

// Back to a plain empty house with a pool spot, whatever an earlier case marked on it.
void Clean(LocationModel& house) {
  // The number, the temporary flag, the bis marks and the chosen trick or treat have no line of
  // their own below, so the cases count on this call to clear them. A new case that sets some
  // other property needs a matching line here, or its mark leaks into the cases after it.
  house.ResetData();
  house.SetIsInfested(false);
  house.SetIsRoundabout(false);
  house.SetHasBarricade(false);
  house.SetHasBunker(false);
  house.SetHasTrickOrTreat(false);
  house.SetIceCreamScoopCount(0);
  house.SetIceCreamCollected(false);
  house.SetIceCreamMissed(false);
  house.SetTotalEggCount(0);
  house.SetHasPool(true);
  house.SetIsPoolValid(false);
  // Allowed but not selectable is the neutral pair: an empty house then shows neither the
  // forbidden mark nor the overlay unless a case asks for one.
  house.SetIsAllowed(true);
  house.SetCanSelect(false);
}

// Sets the two flags that decide how a house without a number looks. It does not remove a number,
// so it relies on Clean having run first.
void Empty(LocationModel& house, bool allowed, bool canSelect) {
  house.SetIsAllowed(allowed);
  house.SetCanSelect(canSelect);
}

const std::vector<HouseCase>& HouseCases() {
  // Built on the first call and kept for the program's life, so the reference handed out stays
  // valid. The lambdas capture nothing and get their house as an argument, which lets one table
  // serve whichever house a test picks.
  static const std::vector<HouseCase> cases = {
      {"an empty house being given a number shows its empty box faded",
       MapType::Standard,
       [](LocationModel& h) { h.SetIsTemporary(true); },
       {{"Num", true}},
       "",
       0.5f},
      {"a temporary number is faded",
       MapType::Standard,
       [](LocationModel& h) {
         // No number may be written yet when this runs, so the view passes through the faded empty
         // box of the case above before it reaches the faded 7.
         h.SetIsTemporary(true);
         h.SetStreetNumber(7);
       },
       {{"Num", true}, {"ForbiddenImage", false}},
       "7",
       0.5f},
      {"a written number, even where no longer allowed, hides the forbidden mark",
       MapType::Standard,
       [](LocationModel& h) {
         // The house is forbidden while still empty and numbered afterwards, so the second change
         // has to take the forbidden mark away again, not merely avoid drawing it.
         h.SetIsAllowed(false);
         h.SetStreetNumber(12);
       },
       {{"Num", true}, {"ForbiddenImage", false}},
       "12",
       1.0f},
      {"an empty house that may not take the number is marked forbidden",
       MapType::Standard,
       [](LocationModel& h) { Empty(h, false, false); },
       {{"Num", false}, {"ForbiddenImage", true}, {"Overlay", false}},
       "",
       1.0f},
      {"an empty selectable house shows its overlay",
       MapType::Standard,
       [](LocationModel& h) { Empty(h, true, true); },
       {{"Num", false}, {"ForbiddenImage", false}, {"Overlay", true}},
       "",
       1.0f},
      {"an infested selectable house on the zombie map shows no overlay",
       MapType::Zombie,
       [](LocationModel& h) {
         // Selectable and allowed would normally bring up the overlay. The next case repeats the
         // same state on the Standard map and expects the overlay, so the map alone makes the
         // difference.
         h.SetIsInfested(true);
         Empty(h, true, true);
       },
       {{"Overlay", false}, {"InfestedImage", true}},
       "",
       1.0f},
      {"the same infested house on another map shows its overlay",
       MapType::Standard,
       [](LocationModel& h) {
         h.SetIsInfested(true);
         Empty(h, true, true);
       },
       {{"Overlay", true}, {"InfestedImage", true}},
       "",
       1.0f},
      {"a numbered pool spot without its pool is struck",
       MapType::Standard,
       [](LocationModel& h) { h.SetStreetNumber(4); },
       {{"InvalidPool", true}, {"ValidPool", false}},
       "4",
       1.0f},
      {"a built pool is shown",
       MapType::Standard,
       [](LocationModel& h) {
         h.SetStreetNumber(4);
         h.SetIsPoolValid(true);
       },
       {{"InvalidPool", false}, {"ValidPool", true}},
       "4",
       1.0f},
      {"an empty pool spot shows neither pool mark",
       MapType::Standard,
       [](LocationModel&) {},
       {{"InvalidPool", false}, {"ValidPool", false}},
       "",
       1.0f},
      {"a house without a pool spot shows no pool even when marked valid",
       MapType::Standard,
       [](LocationModel& h) {
         // The pool is marked valid on purpose: without a spot, neither the number nor the valid
         // flag may bring up a pool mark.
         h.SetHasPool(false);
         h.SetStreetNumber(4);
         h.SetIsPoolValid(true);
       },
       {{"InvalidPool", false}, {"ValidPool", false}},
       "4",
       1.0f},
      {"a numbered bunker shows the number in its capacity",
       MapType::Doomsday,
       [](LocationModel& h) {
         // On a bunker the number appears twice, in the usual number text and in the capacity
         // text, hence the two expected values of 5.
         h.SetHasBunker(true);
         h.SetStreetNumber(5);
       },
       {},
       "5",
       1.0f,
       "5"},
      {"an empty bunker shows no capacity",
       MapType::Doomsday,
       [](LocationModel& h) { h.SetHasBunker(true); },
       {},
       "",
       1.0f,
       ""},
      {"roundabout and barricade marks",
       MapType::Zombie,
       [](LocationModel& h) {
         h.SetIsRoundabout(true);
         h.SetHasBarricade(true);
       },
       {{"Roundabout", true}, {"Barricade", true}, {"InfestedImage", false}},
       "",
       1.0f},
      {"collected scoops",
       MapType::IceCreamTruck,
       [](LocationModel& h) {
         h.SetIceCreamScoopCount(2);
         h.SetIceCreamCollected(true);
       },
       {{"IceCreamCollectedImage", true}, {"IceCreamMissedImage", false}},
       "",
       1.0f},
      {"missed scoops",
       MapType::IceCreamTruck,
       [](LocationModel& h) {
         h.SetIceCreamScoopCount(1);
         h.SetIceCreamMissed(true);
       },
       {{"IceCreamCollectedImage", false}, {"IceCreamMissedImage", true}},
       "",
       1.0f},
      {"ice-cream marks need scoops on the house",
       MapType::IceCreamTruck,
       [](LocationModel& h) {
         // Both the collected and the missed flag are set, so only the scoop count of 0 keeps the
         // two images hidden.
         h.SetIceCreamScoopCount(0);
         h.SetIceCreamCollected(true);
         h.SetIceCreamMissed(true);
       },
       {{"IceCreamCollectedImage", false}, {"IceCreamMissedImage", false}},
       "",
       1.0f},
      {"a bis number with its penalty waived",
       MapType::Standard,
       [](LocationModel& h) {
         h.SetStreetNumber(6);
         h.SetIsBis(true);
         h.SetBisPenaltyFree(true);
       },
       {{"Bis", true}, {"BisPenaltyFreeImage", true}},
       "6",
       1.0f},
      {"bis marks wait for the number",
       MapType::Standard,
       [](LocationModel& h) {
         // The same two flags as in the case above, but without a number, so both marks must stay
         // hidden.
         h.SetIsBis(true);
         h.SetBisPenaltyFree(true);
       },
       {{"Bis", false}, {"BisPenaltyFreeImage", false}},
       "",
       1.0f},
      {"a treat strikes out the trick",
       MapType::Halloween,
       [](LocationModel& h) {
         h.SetHasTrickOrTreat(true);
         h.SetStreetNumber(3);
         // Index 1 is the treat and index 0 the trick; the stroke goes over the one not chosen.
         // Here 1 gives TrickStroke on and TreatStroke off.
         h.SetSelectedIndex(1);
       },
       {{"TrickStroke", true}, {"TreatStroke", false}},
       "3",
       1.0f},
      {"a trick strikes out the treat",
       MapType::Halloween,
       [](LocationModel& h) {
         h.SetHasTrickOrTreat(true);
         h.SetStreetNumber(3);
         h.SetSelectedIndex(0);
       },
       {{"TrickStroke", false}, {"TreatStroke", true}},
       "3",
       1.0f},
      {"no trick-or-treat spot, no stroke",
       MapType::Halloween,
       [](LocationModel& h) {
         h.SetHasTrickOrTreat(false);
         h.SetStreetNumber(3);
         h.SetSelectedIndex(1);
       },
       {{"TrickStroke", false}, {"TreatStroke", false}},
       "3",
       1.0f},
      {"no stroke before the number",
       MapType::Halloween,
       [](LocationModel& h) {
         h.SetHasTrickOrTreat(true);
         // The trick is already chosen, so what holds back the stroke over the treat is the
         // missing number.
         h.SetSelectedIndex(0);
       },
       {{"TrickStroke", false}, {"TreatStroke", false}},
       "",
       1.0f},
      {"a number that keeps every egg counts them",
       MapType::EasterEggHunt,
       [](LocationModel& h) {
         // With 3 eggs on the house the number 8 keeps them all and the text reads 3x. The next
         // case leaves the same 3 eggs but writes 5, which keeps none, so both the icon and the
         // text disappear.
         h.SetTotalEggCount(3);
         h.SetStreetNumber(8);
       },
       {{"CollectedEggsIcon", true}},
       "8",
       1.0f,
       "",
       "3x"},
      {"a number that keeps no egg shows none",
       MapType::EasterEggHunt,
       [](LocationModel& h) {
         h.SetTotalEggCount(3);
         h.SetStreetNumber(5);
       },
       {{"CollectedEggsIcon", false}},
       "5",
       1.0f,
       "",
       ""},
  };
  return cases;
}

// Compares the whole drawing of one case. It is called twice per case with the same expectations,
// and the last argument only tells the two apart in a failure message.
void ExpectDrawn(const engine::Object& view, const brelvin::LocationController& controller,
                 const HouseCase& c, const char* when) {
  SCOPED_TRACE(std::string(c.name) + " (" + when + ")");
  for (const auto& [element, shown] : c.shown) {
    const engine::Object* found = view.Find(element);
    // A missing element ends this helper only, since a fatal assertion returns from the function
    // it stands in; the calling loop goes on to the next step. Without it the line below would
    // read through a null pointer.
    ASSERT_NE(found, nullptr) << element;
    EXPECT_EQ(found->ActiveSelf(), shown) << element;
  }
  EXPECT_EQ(controller.StreetNumberText->GetText(), c.number);
  EXPECT_FLOAT_EQ(controller.NumCanvasGroup->Alpha(), c.numberAlpha);
  EXPECT_EQ(controller.BunkerCapacity->GetText(), c.bunker);
  EXPECT_EQ(controller.CollectedEggsCountText->GetText(), c.eggs);
}

// Checks that both ways of drawing agree. A mark updated only by the change stream would pass the
// first check and could fail the second, and one drawn only on binding the other way round.
TEST_F(HouseView, DrawsEachStateOfTheHouseOnChangeAndInFull) {
  for (const HouseCase& c : HouseCases()) {
    SelectMap(c.map);
    LocationModel& house = House(kRow, kIndex);
    // The house was changed by the case before, so it is cleaned before the new view is bound and
    // the first drawing starts from the neutral state.
    Clean(house);
    auto& view = views_test::BuildHouseView(*sheet, "House");
    view.SetModel(&house);
    c.arrange(house);  // drawn through the model's change stream
    ExpectDrawn(view.GetObject(), view, c, "on change");
    view.SetModel(&house);  // and the same again drawn from scratch
    ExpectDrawn(view.GetObject(), view, c, "in full");
    app.Scene().Destroy(view.GetObject());
    // Destroyed objects go at the end of a frame, so one frame is run to be rid of this view
    // before the next case builds another with the same name and binds the same house.
    app.Frame();
  }
}

// The garland appears when the next house has the same number or one more: 4 then 4 and 4 then 5
// join, 4 then 6 leaves a gap. The value -1 stands for a house without a number, so 4 then -1 has
// nothing to join.
TEST_F(HouseView, AGarlandJoinsAHouseToANextNumberThatFollowsOn) {
  SelectMap(MapType::Winter);
  struct Case {
    int here, next;
    bool garland;
  } cases[] = {{4, 4, true}, {4, 5, true}, {4, 6, false}, {4, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.here << " then " << c.next);
    auto& view = views_test::BuildHouseView(*sheet, "House");
    view.SetModel(&House(1, 3));
    // The neighbour gets its number first, so the change on the bound house is drawn with both
    // numbers in place.
    House(1, 4).SetStreetNumber(c.next);
    House(1, 3).SetStreetNumber(c.here);
    EXPECT_EQ(Shown(view.GetObject(), "GardlandImage"), c.garland);
    // Both houses are emptied again, because the next pair uses the same two positions and would
    // otherwise start from these numbers.
    House(1, 3).SetStreetNumber(-1);
    House(1, 4).SetStreetNumber(-1);
    app.Scene().Destroy(view.GetObject());
    app.Frame();
  }
}

TEST_F(HouseView, DrawsNothingWithoutItsNumberElements) {
  // Without the overlay, the number text or the number box the view cannot say what the house holds, so it
  // leaves every element as the scene laid it out.
  for (const char* missing : {"Overlay", "StreetNumberText", "Num"}) {
    SCOPED_TRACE(missing);
    auto& view = views_test::BuildHouseView(*sheet, "House");
    if (std::string(missing) == "Overlay") view.Overlay = nullptr;
    if (std::string(missing) == "StreetNumberText") view.StreetNumberText = nullptr;
    if (std::string(missing) == "Num") view.Num = nullptr;
    // Switched off by hand so there is a known starting point: drawing the roundabout house would
    // switch it on, and its staying off shows that the view drew nothing.
    view.Roundabout->SetActive(false);
    LocationModel& house = House(2, 0);
    house.SetIsRoundabout(true);
    view.SetModel(&house);
    EXPECT_FALSE(Shown(view.GetObject(), "Roundabout"));
    // The same house serves the next missing element, so its mark is taken back before the view
    // goes.
    house.SetIsRoundabout(false);
    app.Scene().Destroy(view.GetObject());
    app.Frame();
  }
}

// Unlike the three elements above, these may be null without stopping the drawing. House 2 on
// street 0 has a pool spot, so a number without a pool must still bring up InvalidPool even though
// ValidPool is gone.
TEST_F(HouseView, AViewWithoutItsOptionalMarksStillDrawsTheNumber) {
  auto& view = views_test::BuildHouseView(*sheet, "House");
  view.ForbiddenImage = nullptr;
  view.NumCanvasGroup = nullptr;
  view.BunkerCapacity = nullptr;
  view.CollectedEggsCountText = nullptr;
  view.ValidPool = nullptr;
  view.SetModel(&House(0, 2));
  House(0, 2).SetStreetNumber(9);
  EXPECT_EQ(view.StreetNumberText->GetText(), "9");
  EXPECT_TRUE(Shown(view.GetObject(), "InvalidPool"));
}

TEST_F(HouseView, ResetLocationUndoesAnUnconfirmedNumber) {
  auto& view = views_test::BuildHouseView(*sheet, "House");
  LocationModel& house = House(1, 1);
  view.SetModel(&house);
  // The number is marked temporary before it is written, the state ResetLocation is expected to
  // undo: number back to -1, flag cleared, text empty and alpha back from faded to full.
  house.SetIsTemporary(true);
  house.SetStreetNumber(11);
  ASSERT_EQ(view.StreetNumberText->GetText(), "11");
  view.ResetLocation();
  EXPECT_EQ(house.StreetNumber(), -1);
  EXPECT_FALSE(house.IsTemporary());
  EXPECT_EQ(view.StreetNumberText->GetText(), "");
  EXPECT_FALSE(Shown(view.GetObject(), "Num"));
  EXPECT_FLOAT_EQ(view.NumCanvasGroup->Alpha(), 1.0f);
  // With no model bound the call must return without touching a house.
  view.SetModel(nullptr);
  view.ResetLocation();  // nothing to undo without a house
}

// A pool tried with a number on one house and taken back leaves no counted pool on the empty house.
TEST_F(HouseView, ResetLocationTakesThePoolBuiltWithTheNumber) {
  auto& view = views_test::BuildHouseView(*sheet, "House");
  LocationModel& house = House(0, 2);
  // Without a pool spot the valid mark would never be drawn, and the final check would pass for
  // the wrong reason.
  ASSERT_TRUE(house.HasPool());
  view.SetModel(&house);
  // The pool is marked before the number and the temporary flag, so the reset must clear a flag
  // that was set ahead of the number it belongs with.
  house.SetIsPoolValid(true);
  house.SetStreetNumber(4);
  house.SetIsTemporary(true);
  ASSERT_TRUE(Shown(view.GetObject(), "ValidPool"));
  view.ResetLocation();
  EXPECT_FALSE(house.IsPoolValid());
  EXPECT_FALSE(Shown(view.GetObject(), "ValidPool"));
}

// No house is bound here, so the two calls must act on the overlay directly instead of going
// through a model.
TEST_F(HouseView, SelectionCanBeSwitchedOffAndOnThroughTheOverlay) {
  auto& view = views_test::BuildHouseView(*sheet, "House");
  view.DisableSelection();
  EXPECT_FALSE(Shown(view.GetObject(), "Overlay"));
  view.EnableSelection();
  EXPECT_TRUE(Shown(view.GetObject(), "Overlay"));
  view.Overlay = nullptr;
  view.DisableSelection();  // a view without an overlay has nothing to switch
}

TEST_F(HouseView, SelectedReachesTheStreamUntilItsSubscriptionEnds) {
  auto& view = views_test::BuildHouseView(*sheet, "House");
  std::vector<brelvin::LocationController*> picked;
  auto sub =
      view.SelectedObservable().Subscribe([&](brelvin::LocationController* v) { picked.push_back(v); });
  // Subscribing to the stream adds one handler to the event, and disposing must take that handler
  // away; the counts before and after pin down both halves.
  EXPECT_EQ(view.Selected.HandlerCount(), 1u);
  view.Selected.Raise(view);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0], &view);
  sub.Dispose();
  EXPECT_EQ(view.Selected.HandlerCount(), 0u) << "the stream leaves no listener behind";
  view.Selected.Raise(view);
  EXPECT_EQ(picked.size(), 1u);
  // The view never raises it by itself: a change of its house is not a pick.
  auto again =
      view.SelectedObservable().Subscribe([&](brelvin::LocationController* v) { picked.push_back(v); });
  view.SetModel(&House(0, 0));
  House(0, 0).SetStreetNumber(3);
  EXPECT_EQ(picked.size(), 1u);
  // A subscription that outlives its view ends quietly.
  app.Scene().Destroy(view.GetObject());
  app.Frame();
  // The view and its event are already gone at this point, so disposing must not reach back into
  // them.
  again.Dispose();
}

}  // namespace
