/*
 * Tests how a street view shares out the houses of its street among the house views below it.
 * Hidden views are passed over and use up no house, so a view's place among its siblings can
 * differ from the position of the house it gets. The wiring is triggered by OnValidate after the
 * street has been set, and each fence view receives the fence of the same house.
 */
#include "game/sheet/FenceController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowController.h"
#include "tests/game/views/ViewsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StreetView : public views_test::ViewsTest {};

TEST_F(StreetView, HandsEachShownViewTheHouseAndFenceAtItsPosition) {
  brelvin::LocationRowModel& street = Street(1);
  const int houses = static_cast<int>(street.Locations.Count());
  engine::Object& row = sheet->AddChild("Street");
  auto& rowView = row.AddComponent<brelvin::LocationRowController>();
  // One house laid out hidden (a house the layout leaves out of this street's look), and two beyond the
  // street's length.
  std::vector<brelvin::LocationController*> views;
  std::vector<brelvin::FenceController*> fences;
  // Three more views than houses: one is hidden below, which leaves two shown views with no house
  // to take.
  for (int i = 0; i < houses + 3; ++i) {
    auto& view = views_test::BuildHouseView(row, "House " + std::to_string(i));
    // The fence view is a child of the house view's object, which is how it can be paired with
    // that view's house.
    fences.push_back(&views_test::BuildFenceView(view.GetObject(), "Fence"));
    views.push_back(&view);
  }
  views[2]->GetObject().SetActive(false);
  rowView.SetModel(&street);
  rowView.OnValidate();

  // Counts shown views only. With view 2 hidden, views 0 and 1 take houses 0 and 1, and view 3
  // takes house 2.
  int position = 0;
  for (int i = 0; i < houses + 3; ++i) {
    SCOPED_TRACE(i);
    if (i == 2) {
      EXPECT_EQ(views[i]->Model(), nullptr) << "hidden views are skipped";
      EXPECT_EQ(fences[i]->Model(), nullptr);
      continue;
    }
    if (position < houses) {
      EXPECT_EQ(views[i]->Model(), street.Locations[static_cast<std::size_t>(position)]);
      EXPECT_EQ(fences[i]->Model(), street.Locations[static_cast<std::size_t>(position)]->Fence());
    } else {
      EXPECT_EQ(views[i]->Model(), nullptr) << "views beyond the street are left alone";
    }
    ++position;
  }
  // Wired views follow their houses.
  street.GetLocation(0)->SetStreetNumber(13);
  EXPECT_EQ(views[0]->StreetNumberText->GetText(), "13");
}

TEST_F(StreetView, WithoutAStreetNothingIsWired) {
  engine::Object& row = sheet->AddChild("Street");
  auto& rowView = row.AddComponent<brelvin::LocationRowController>();
  auto& view = views_test::BuildHouseView(row, "House");
  rowView.OnValidate();
  EXPECT_EQ(view.Model(), nullptr);
}

}  // namespace
