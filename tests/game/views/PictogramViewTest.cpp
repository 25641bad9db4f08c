/*
 * Tests the pictogram that shows the size of a housing estate as a row of house icons. Each test
 * hands the view a number through a new value model and then inspects the size text, the icons
 * under the Locations object and the widths set on the background and the root. Icons are created
 * from a registered prefab, so registration has to come before the first number is shown. Surplus
 * icons are removed at the end of a frame, which is why the tests look only at those not already
 * being destroyed.
 */
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sheet/HousingEstateController.h"
#include "game/sheet/SheetViewPrefabs.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::HousingEstateController;
using brelvin::ValueModel;

class EstatePictogram : public ::testing::Test {
 protected:
  // Builds by hand the few parts the view draws on. The root and the background get different
  // heights, 44 and 40, so a test can tell that each keeps its own while both take the same width.
  void SetUp() override {
    brelvin::SheetViewPrefabs::Register(app.Context().Resources());
    engine::Object& root = app.Scene().CreateObject("Pictogram");
    root.Rect().SetSizeDelta({60, 44});
    view = &root.AddComponent<HousingEstateController>();
    view->Size = &root.AddChild("Size").AddComponent<engine::Text>();
    engine::Object& background = root.AddChild("Background");
    background.Rect().SetSizeDelta({60, 40});
    view->Background = &background.Rect();
    view->Locations = &root.AddChild("Locations");
    app.Frame();
  }
  // Binds a new model each time instead of changing the value in the old one, so the tests also
  // cover moving from one model to another.
  void Show(int value) { view->SetModel(std::make_shared<ValueModel<int>>(value)); }
  engine::Object& Icons() const { return *view->Locations.Get(); }
  // Leaves out icons already marked for destruction, which stay among the children until the frame
  // ends. The order is that of the children, and the tests rely on it to match icons by index.
  std::vector<engine::Object*> LiveIcons() const {
    std::vector<engine::Object*> out;
    for (std::size_t i = 0; i < Icons().ChildCount(); ++i)
      if (!Icons().Child(i).IsDestroying()) out.push_back(&Icons().Child(i));
    return out;
  }

  testing_support::HeadlessApp app;
  HousingEstateController* view = nullptr;
};

// Icons stand 30 apart around the centre, so icon k of n is at 30 x (k - (n - 1) / 2), and the
// width is 30 x n + 15. For n = 2 that gives -15 and 15 on a width of 75; for n = 0 only the 15
// remain.
TEST_F(EstatePictogram, CentresOneIconPerHouseOnABackgroundAsWideAsTheRow) {
  struct Case {
    int value;
    std::vector<float> xs;
    float width;
  } cases[] = {{3, {-30, 0, 30}, 105},
               {1, {0}, 45},
               {2, {-15, 15}, 75},
               {6, {-75, -45, -15, 15, 45, 75}, 195},
               {0, {}, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Show(c.value);
    app.Frame();  // icons no longer needed go at the end of the frame
    EXPECT_EQ(view->Size->GetText(), std::to_string(c.value));
    const auto icons = LiveIcons();
    ASSERT_EQ(icons.size(), c.xs.size());
    for (std::size_t k = 0; k < icons.size(); ++k) {
      EXPECT_EQ(icons[k]->Name(), "Loc " + std::to_string(k));
      EXPECT_FLOAT_EQ(icons[k]->Rect().AnchoredPosition().x, c.xs[k]);
      EXPECT_FLOAT_EQ(icons[k]->Rect().AnchoredPosition().y, 0);
    }
    EXPECT_FLOAT_EQ(view->Background->SizeDelta().x, c.width);
    EXPECT_FLOAT_EQ(view->Background->SizeDelta().y, 40) << "the height is kept";
    EXPECT_FLOAT_EQ(view->GetObject().Rect().SizeDelta().x, c.width);
    EXPECT_FLOAT_EQ(view->GetObject().Rect().SizeDelta().y, 44);
  }
}

// Goes from 5 to 2 to 4 and compares pointers, which shows that the first icons are the same
// objects and not equal copies. Those kept are also moved, since the first of 2 stands at -15 and
// the first of 5 at -60.
TEST_F(EstatePictogram, KeepsTheFirstIconsAndRemovesTheRest) {
  Show(5);
  const auto before = LiveIcons();
  ASSERT_EQ(before.size(), 5u);
  Show(2);
  app.Frame();
  const auto after = LiveIcons();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_FLOAT_EQ(after[0]->Rect().AnchoredPosition().x, -15);
  Show(4);
  const auto grown = LiveIcons();
  ASSERT_EQ(grown.size(), 4u);
  EXPECT_EQ(grown[0], before[0]);
  EXPECT_EQ(grown[3]->Name(), "Loc 3");
  auto* icon = grown[3]->GetComponent<engine::Image>();
  ASSERT_NE(icon, nullptr) << "made from the registered template";
  EXPECT_FALSE(icon->SpriteMissing()) << "its picture is in the assets";
}

// Three icons are shown first, so the negative number must also clear a row already there. The
// text still reads -2, while the width falls back to the 15 of an empty row.
TEST_F(EstatePictogram, ANegativeSizeDrawsNoIconsAndNoNegativeWidth) {
  Show(3);
  Show(-2);
  app.Frame();
  EXPECT_EQ(view->Size->GetText(), "-2");
  EXPECT_TRUE(LiveIcons().empty());
  EXPECT_FLOAT_EQ(view->Background->SizeDelta().x, 15);
}

TEST_F(EstatePictogram, WithoutItsTemplateTheFailureNamesThePath) {
  // Takes away the template that SetUp registered, so the first icon the view needs cannot be
  // made.
  app.Context().Resources().ClearPrefabs();
  try {
    Show(1);
    // Reached only when Show returns normally, so a silent failure to make the icon does not pass
    // as success.
    FAIL() << "an icon was made from nothing";
  } catch (const engine::ResourceNotFound& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/HousingEstateLocation"), std::string::npos) << e.what();
  }
}

}  // namespace
