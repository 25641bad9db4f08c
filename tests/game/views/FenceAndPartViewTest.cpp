/*
 * Checks that the fence and estate part views draw what their models say: which images are shown,
 * and at what opacity. The models belong to the sheet, while each test builds its own view and
 * attaches it with SetModel; after that, changing a mark on the model must be enough to change the
 * picture. ResetFence is tested the other way round, as a call on the view that changes the model.
 */
#include "game/sheet/FenceController.h"
#include "game/sheet/HousingEstatePartController.h"
#include "tests/game/views/ViewsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using brelvin::FenceModel;
using brelvin::HousingEstatePartModel;
using brelvin::MapType;

class FenceView : public views_test::ViewsTest {
 protected:
  // A fence in the middle of the top street, back to open, allowed, not selectable.
  FenceModel& CleanFence() {
    // The cases share this one model, so every mark a case may set has to be put back here. A new
    // mark used in a case needs its reset added too.
    FenceModel& fence = *House(0, 4).Fence();
    fence.SetIsInfested(false);
    fence.SetIsRoundabout(false);
    fence.SetIsSet(false);
    fence.SetIsTemporary(false);
    fence.SetIsAllowed(true);
    fence.SetCanSelect(false);
    return fence;
  }
};

struct FenceCase {
  const char* name;
  MapType map;
  // Runs on a clean fence that already has its view attached; the fields below are what the view
  // must then show.
  std::function<void(FenceModel&)> arrange;
  bool image, forbidden, overlay;
  float alpha;
};

TEST_F(FenceView, DrawsEachStateOfTheFence) {
  const std::vector<FenceCase> cases = {
      {"an open fence", MapType::Standard, [](FenceModel&) {}, false, false, false, 1.0f},
      {"a drawn fence", MapType::Standard, [](FenceModel& f) { f.SetIsSet(true); }, true, false, false, 1.0f},
      {"a fence being drawn is faded", MapType::Standard,
       [](FenceModel& f) {
         f.SetIsTemporary(true);
         f.SetIsSet(true);
       },
       true, false, false, 0.5f},
      {"a roundabout closes it", MapType::Standard, [](FenceModel& f) { f.SetIsRoundabout(true); }, true,
       false, false, 1.0f},
      {"infestation closes it", MapType::Zombie, [](FenceModel& f) { f.SetIsInfested(true); }, true, false,
       false, 1.0f},
      {"a fence that may not be drawn", MapType::Standard, [](FenceModel& f) { f.SetIsAllowed(false); },
       false, true, false, 1.0f},
      {"a selectable fence", MapType::Standard, [](FenceModel& f) { f.SetCanSelect(true); }, false, false,
       true, 1.0f},
      {"an infested selectable fence on the zombie map", MapType::Zombie,
       [](FenceModel& f) {
         // This row and the next set the same marks and differ only in the map: the zombie map
         // hides the overlay of an infested fence, the standard map shows it.
         f.SetIsInfested(true);
         f.SetCanSelect(true);
       },
       true, false, false, 1.0f},
      {"the same fence on another map", MapType::Standard,
       [](FenceModel& f) {
         f.SetIsInfested(true);
         f.SetCanSelect(true);
       },
       true, false, true, 1.0f},
  };
  for (const FenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SelectMap(c.map);
    // The fence is cleaned after the map is selected, so the case starts from known marks whatever
    // the change of map did to them.
    FenceModel& fence = CleanFence();
    auto& view = views_test::BuildFenceView(*sheet, "Fence");
    view.SetModel(&fence);
    c.arrange(fence);
    // The first pass sees what the model's changes alone made the view draw. SetModel at its end
    // draws the fence afresh, and the second pass expects the same picture.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "on change" : "in full");
      EXPECT_EQ(Shown(view.GetObject(), "FenceImage"), c.image);
      EXPECT_EQ(Shown(view.GetObject(), "ForbiddenImage"), c.forbidden);
      EXPECT_EQ(Shown(view.GetObject(), "Overlay"), c.overlay);
      EXPECT_FLOAT_EQ(view.FenceCanvasGroup->Alpha(), c.alpha);
      view.SetModel(&fence);
    }
    // The old view has to go before the next case builds another one on the same fence.
    app.Scene().Destroy(view.GetObject());
    app.Frame();
  }
}

TEST_F(FenceView, DrawsNothingWithoutItsImageOrOpacity) {
  for (bool withoutImage : {true, false}) {
    auto& view = views_test::BuildFenceView(*sheet, "Fence");
    if (withoutImage)
      view.FenceImage = nullptr;
    else
      view.FenceCanvasGroup = nullptr;
    // The overlay is switched off by hand and the fence made selectable, so any drawing would
    // switch it on; that it stays off shows the view drew nothing.
    view.Overlay->SetActive(false);
    FenceModel& fence = CleanFence();
    fence.SetCanSelect(true);
    view.SetModel(&fence);
    EXPECT_FALSE(Shown(view.GetObject(), "Overlay")) << (withoutImage ? "no image" : "no opacity group");
    app.Scene().Destroy(view.GetObject());
    app.Frame();
  }
}

TEST_F(FenceView, ResetFenceClearsTheUnconfirmedMarksInOrder) {
  FenceModel& fence = CleanFence();
  auto& view = views_test::BuildFenceView(*sheet, "Fence");
  view.SetModel(&fence);
  fence.SetIsTemporary(true);
  fence.SetIsSet(true);
  ASSERT_TRUE(Shown(view.GetObject(), "FenceImage"));
  // Created after the marks are set, so the names it collects are those of the reset alone.
  sheet_test::Names names(fence);
  view.ResetFence();
  EXPECT_FALSE(fence.IsTemporary());
  EXPECT_FALSE(fence.IsSet());
  EXPECT_FALSE(Shown(view.GetObject(), "FenceImage"));
  EXPECT_FLOAT_EQ(view.FenceCanvasGroup->Alpha(), 1.0f);
  auto at = [&](const std::string& n) {
    return std::find(names.items.begin(), names.items.end(), n) - names.items.begin();
  };
  EXPECT_LT(at("IsTemporary"), at("IsSet"));
  // A name that was not reported gets the index items.size(). This check therefore proves that
  // IsSet was reported, and the one above that IsTemporary was too, before it.
  EXPECT_LT(at("IsSet"), static_cast<long>(names.items.size()));
}

// Taking back the player's temporary fence beside a roundabout leaves the roundabout's closed side closed:
// the estate it cuts does not vanish.
TEST_F(FenceView, ResetFenceKeepsTheSideARoundaboutCloses) {
  FenceModel& fence = CleanFence();
  auto& view = views_test::BuildFenceView(*sheet, "Fence");
  view.SetModel(&fence);
  fence.SetIsRoundabout(true);
  fence.SetIsTemporary(true);
  fence.SetIsSet(true);
  view.ResetFence();
  EXPECT_FALSE(fence.IsTemporary());
  EXPECT_FALSE(fence.IsSet());
  EXPECT_TRUE(fence.IsRoundabout());
  // The player's own mark is gone, but the roundabout alone still counts as closing the fence, so
  // its image stays.
  EXPECT_TRUE(fence.IsSetOrRoundaboutOrInfested());
  EXPECT_TRUE(Shown(view.GetObject(), "FenceImage"));
}

class PartView : public views_test::ViewsTest {};

TEST_F(PartView, DrawsTheClaimFadedWhileTemporaryAndTheOverlayWhenSelectable) {
  struct Case {
    const char* name;
    bool set, temporary, canSelect;
  } cases[] = {{"unclaimed", false, false, false},
               {"claimed", true, false, false},
               {"being claimed", true, true, false},
               {"selectable", false, false, true},
               {"claimed and selectable", true, false, true}};
  HousingEstatePartModel& part = *House(2, 5).HousingEstatePart();
  auto& view = views_test::BuildPartView(*sheet, "Part");
  view.SetModel(&part);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets all three marks, so nothing carries over from the case before and no reset is
    // needed.
    part.Set(c.set);
    part.SetIsTemporary(c.temporary);
    part.SetCanSelect(c.canSelect);
    EXPECT_EQ(Shown(view.GetObject(), "PartImage"), c.set);
    EXPECT_EQ(Shown(view.GetObject(), "Overlay"), c.canSelect);
    EXPECT_FLOAT_EQ(view.PartCanvasGroup->Alpha(), c.temporary ? 0.5f : 1.0f);
  }
  view.PartImage = nullptr;
  // The last case left the overlay on, and a redraw would now hide it. A case added at the end of
  // the table must be selectable too, or the check below fails.
  part.SetCanSelect(false);
  EXPECT_TRUE(Shown(view.GetObject(), "Overlay")) << "without its image the view draws nothing";
}

}  // namespace
