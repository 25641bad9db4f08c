#include "UiTestScene.h"

#include "engine/rx/Subscription.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollSnap.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kEps = 1e-3f;

// A 300-wide viewport centred on an 800 x 800 screen, over five 100-wide pages laid out in a row. The content
// hangs from the viewport's centre by its left edge, so page k is centred when the content sits at
// -50 - 100 k.
class ScrollSnapTest : public ui_test::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    viewport = &canvasObject->AddChild("Viewport");
    viewport->Rect().SetSizeDelta({300, 100});
    viewport->AddComponent<engine::Image>();  // the surface that takes the drags
    viewport->AddComponent<engine::RectMask>();
    engine::Object& c = viewport->AddChild("Content");
    content = &c.Rect();
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 100});
    auto& row = c.AddComponent<engine::HorizontalLayoutGroup>();
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    c.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) c.AddChild("Page " + std::to_string(i)).Rect().SetSizeDelta({100, 100});
    snap = &viewport->AddComponent<engine::ScrollSnap>();
    snap->SetContent(content);
    subs.push_back(snap->OnSelectionChangeStarted().Subscribe([this](int p) { started.push_back(p); }));
    subs.push_back(snap->OnPageChanged().Subscribe([this](int p) { changed.push_back(p); }));
    subs.push_back(snap->OnSelectionChangeEnded().Subscribe([this](int p) { ended.push_back(p); }));
  }

  float ContentX() const { return content->AnchoredPosition().x; }
  static float Centred(int page) { return -50.0f - 100.0f * static_cast<float>(page); }

  engine::Object* viewport = nullptr;
  engine::RectTransform* content = nullptr;
  engine::ScrollSnap* snap = nullptr;
  std::vector<engine::rx::Subscription> subs;
  std::vector<int> started, changed, ended;
};

TEST_F(ScrollSnapTest, OpensOnItsStartingPageWithoutReportingAChange) {
  snap->SetStartingPage(2);
  Frame(0.016f);
  EXPECT_NEAR(ContentX(), Centred(2), kEps);
  EXPECT_EQ(snap->CurrentPage(), 2);
  EXPECT_THAT(changed, IsEmpty());
}

TEST_F(ScrollSnapTest, ADragReportsItsStartEachPageAndItsEndThenGlidesToTheNearestPage) {
  Frame(0.016f);
  ASSERT_NEAR(ContentX(), Centred(0), kEps);

  Down({400, 400});
  Move({390, 400});  // the threshold: the drag starts and moves 10
  Move({330, 400});  // 70 to the left: page 1 is now the nearest
  EXPECT_THAT(started, ElementsAre(0));
  EXPECT_THAT(changed, ElementsAre(1));
  EXPECT_NEAR(ContentX(), Centred(0) - 70, kEps);
  Move({240, 400});  // 160 in all: page 2 is nearer than page 1
  EXPECT_THAT(changed, ElementsAre(1, 2));
  Move({290, 400});  // back to 110: page 1 again
  EXPECT_THAT(changed, ElementsAre(1, 2, 1));
  Up({290, 400});
  EXPECT_THAT(ended, ElementsAre(1));
  EXPECT_TRUE(snap->IsAnimating());

  Frame(0.1f);
  const float midway = ContentX();
  EXPECT_GT(midway, Centred(0) - 110);
  EXPECT_LT(midway, Centred(1));
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_NEAR(ContentX(), Centred(1), kEps);
  EXPECT_FALSE(snap->IsAnimating());
  EXPECT_THAT(changed, ElementsAre(1, 2, 1)) << "the glide stays on the page the release chose";
}

TEST_F(ScrollSnapTest, TheStripStopsAtItsEnds) {
  Frame(0.016f);
  Down({400, 400});
  Move({420, 400});
  Move({600, 400});  // far to the right of the first page
  EXPECT_NEAR(ContentX(), Centred(0), kEps);
  Up({600, 400});
  EXPECT_THAT(ended, ElementsAre(0));
  EXPECT_THAT(changed, IsEmpty());
}

TEST_F(ScrollSnapTest, GoToPageJumpsOrGlidesAndReportsThePage) {
  Frame(0.016f);
  snap->GoToPage(3, false);
  EXPECT_NEAR(ContentX(), Centred(3), kEps);
  snap->GoToPage(9, true);  // clamped to the last page
  EXPECT_EQ(snap->CurrentPage(), 4);
  EXPECT_NEAR(ContentX(), Centred(3), kEps) << "a glide moves on the frames that follow";
  for (int i = 0; i < 20; ++i) Frame(0.02f);
  EXPECT_NEAR(ContentX(), Centred(4), kEps);
  EXPECT_THAT(changed, ElementsAre(3, 4));
}

TEST_F(ScrollSnapTest, PagesAddedAfterTheStartingPageIsSetAreHonouredBeforeTheFrameIsDrawn) {
  Frame(0.016f);
  for (int i = 0; i < 5; ++i) scene.Destroy(content->GetObject().Child(static_cast<std::size_t>(i)));
  scene.FlushDestroyed();
  snap->SetStartingPage(6);
  for (int i = 0; i < 8; ++i)
    content->GetObject().AddChild("New " + std::to_string(i)).Rect().SetSizeDelta({100, 100});
  Frame(0.016f);
  EXPECT_NEAR(ContentX(), Centred(6), kEps);
  EXPECT_EQ(snap->CurrentPage(), 6);
}

}  // namespace
