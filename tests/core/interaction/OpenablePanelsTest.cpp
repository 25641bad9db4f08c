/*
 * Checks panels that open and close: the shared base through a small test panel, then the help
 * page, the menu and a menu item. Opening or closing changes state, content, overlay and sibling
 * order at once, while size, position and opacity move over time through animators that the test
 * wires in. So the tests check the first group right after the call and the second after advancing
 * the clock. A panel without animators still opens, but keeps its size and position.
 */
#include "core/interaction/HelpController.h"
#include "core/interaction/MenuController.h"
#include "core/interaction/MenuItemController.h"
#include "core/interaction/OpenableControllerBase.h"
#include "core/interaction/PointerHandler.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace brelvin {
namespace {

using engine::Vec2;

// Gives fixed end points and counts the hooks. The closed size is not overridden, so it comes from
// the base, and the tests expect 70 by 70.
class TestPanel : public OpenableControllerBase<ModelBase> {
 public:
  bool failBeforeOpen = false;
  int beforeOpen = 0, beforeClose = 0;

 protected:
  Vec2 GetClosedPosition() const override { return {10, 10}; }
  Vec2 GetOpenedPosition() const override { return {100, 50}; }
  Vec2 GetOpenedSize() const override { return {300, 200}; }
  // Counts before it may throw, so a failed attempt is counted as well.
  void BeforeOpen() override {
    ++beforeOpen;
    if (failBeforeOpen) throw std::runtime_error("no room");
  }
  void BeforeClose() override { ++beforeClose; }
};

class OpenablePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& overlay = canvas.AddChild("Overlay");
    overlay.Rect().StretchToParent();
    overlay.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.3f});
    overlayHandler = &overlay.AddComponent<PointerHandler>();
    overlay.SetActive(false);
    panelObject = &canvas.AddChild("Panel");
    // Puts the panel in the middle: overlay 0, panel 1, sibling 2. Opening moves it to index 2 and
    // closing must bring it back to 1, which would not show if it were already last.
    canvas.AddChild("Sibling");
    panelObject->Rect().SetAnchors({0, 0}, {0, 0});
    panelObject->Rect().SetPivot({0, 0});
    panelObject->Rect().SetSizeDelta({70, 70});
    content = &panelObject->AddChild("Content");
    content->AddComponent<engine::CanvasGroup>();
    content->SetActive(false);
    panel = &panelObject->AddComponent<TestPanel>();
    // The panel is given its overlay and content before the first frame, so they are in place when
    // it starts.
    panel->Overlay = overlayHandler;
    panel->Content = content;
    app.Frame();
  }
  // Wires the three animators. Size and position use the same animator type on the same object, so
  // each is told apart by its target property and handed to the panel through its own pointer.
  void AddAnimators() {
    auto& size = panelObject->AddComponent<Vector2PropertyAnimator>();
    size.SetTargetProperty("RectTransform", "SizeDelta");
    auto& position = panelObject->AddComponent<Vector2PropertyAnimator>();
    position.SetTargetProperty("RectTransform", "AnchoredPosition");
    auto& opacity = content->AddComponent<FloatPropertyAnimator>();
    opacity.SetTargetProperty("CanvasGroup", "Alpha");
    size.SetDurationInSeconds(0.2f);
    position.SetDurationInSeconds(0.2f);
    opacity.SetDurationInSeconds(0.2f);
    panel->SizeAnimator = &size;
    panel->PositionAnimator = &position;
    panel->ContentOpacityAnimator = &opacity;
  }
  float ContentAlpha() const { return content->GetComponent<engine::CanvasGroup>()->Alpha(); }

  testing_support::HeadlessApp app;
  PointerHandler* overlayHandler = nullptr;
  engine::Object* panelObject = nullptr;
  engine::Object* content = nullptr;
  TestPanel* panel = nullptr;
};

TEST_F(OpenablePanelTest, OpensAboveItsSiblingsWithItsOverlayAndFadesItsContentIn) {
  AddAnimators();
  app.Frame();
  panel->Open();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(content->ActiveSelf());
  EXPECT_EQ(ContentAlpha(), 0);
  EXPECT_EQ(panelObject->SiblingIndex(), 2) << "drawn above its siblings";
  EXPECT_TRUE(overlayHandler->GetObject().ActiveSelf());
  // Just short of the 0.1 s wait. The fade then takes 0.2 s and ends at 0.3 s, well within the
  // 0.49 s reached by the next advance.
  app.Advance(0.09);
  EXPECT_EQ(ContentAlpha(), 0) << "the content waits 0.1 s before fading in";
  app.Advance(0.4);
  EXPECT_NEAR(ContentAlpha(), 1, 1e-5);
  EXPECT_EQ(panelObject->Rect().SizeDelta(), (Vec2{300, 200}));
  EXPECT_EQ(panelObject->Rect().AnchoredPosition(), (Vec2{100, 50}));

  panel->Close();
  // Content and overlay vanish inside the Close call, while the panel shrinks and moves back over
  // the following 0.2 s.
  EXPECT_FALSE(content->ActiveSelf());
  EXPECT_FALSE(overlayHandler->GetObject().ActiveSelf());
  EXPECT_EQ(panelObject->SiblingIndex(), 1) << "back in its place";
  app.Advance(0.4);
  EXPECT_EQ(panelObject->Rect().SizeDelta(), (Vec2{70, 70}));
  EXPECT_EQ(panelObject->Rect().AnchoredPosition(), (Vec2{10, 10}));
}

TEST_F(OpenablePanelTest, ToggleTryOpenAndTryClose) {
  panel->Toggle();
  EXPECT_TRUE(panel->IsOpen());
  // TryOpen does nothing on an open panel, so the hook count stays at 1. TryClose mirrors this on
  // a closed one.
  panel->TryOpen();
  EXPECT_EQ(panel->beforeOpen, 1) << "already open";
  panel->Toggle();
  EXPECT_FALSE(panel->IsOpen());
  panel->TryClose();
  EXPECT_EQ(panel->beforeClose, 1) << "already closed";
  EXPECT_EQ(panelObject->SiblingIndex(), 1);
  EXPECT_FALSE(content->ActiveSelf());
}

TEST_F(OpenablePanelTest, APressOnTheOverlayClosesThePanelOnce) {
  panel->Open();
  app.Frame();
  app.Click("Canvas/Overlay");
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(panel->beforeClose, 1);
  EXPECT_EQ(overlayHandler->PointerDown.HandlerCount(), 0u) << "the listener went with the close";
  // Closing hid the overlay, so it is shown again by hand to take a second click. The count of 1
  // proves that the panel no longer reacts to it.
  overlayHandler->GetObject().SetActive(true);
  app.Click("Canvas/Overlay");
  EXPECT_EQ(panel->beforeClose, 1);
}

TEST_F(OpenablePanelTest, WithoutAnimatorsOnlyTheContentOverlayAndOrderChange) {
  panel->Open();
  // Long enough for a 0.1 s wait and a 0.2 s fade, so a change of size or opacity would have shown
  // by now.
  app.Advance(0.3);
  EXPECT_EQ(panelObject->Rect().SizeDelta(), (Vec2{70, 70}));
  EXPECT_EQ(ContentAlpha(), 1) << "nothing fades without an opacity animator";
  EXPECT_EQ(panelObject->SiblingIndex(), 2);
}

TEST_F(OpenablePanelTest, AFailingOpenIsLoggedAndGoesNoFurther) {
  panel->failBeforeOpen = true;
  // The exception stops inside Open and is logged with its text. The panel stays closed, which
  // shows that BeforeOpen runs before the open state is set.
  EXPECT_NO_THROW(panel->Open());
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "no room"));
}

class HelpAndMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    parent = &canvas.AddChild("Parent");
    parent->Rect().SetSizeDelta({1000, 1600});
    app.Frame();
  }
  // Builds a panel anchored and pivoted at the parent's top left corner, so positions count right
  // and down, with y negative. The animators keep their default duration, which the 0.5 s advances
  // in the tests have to cover.
  template <typename T>
  T& Panel(const char* name) {
    auto& o = parent->AddChild(name);
    o.Rect().SetAnchors({0, 1}, {0, 1});
    o.Rect().SetPivot({0, 1});
    auto& size = o.AddComponent<Vector2PropertyAnimator>();
    size.SetTargetProperty("RectTransform", "SizeDelta");
    auto& position = o.AddComponent<Vector2PropertyAnimator>();
    position.SetTargetProperty("RectTransform", "AnchoredPosition");
    auto& panel = o.AddComponent<T>();
    panel.SizeAnimator = &size;
    panel.PositionAnimator = &position;
    return panel;
  }
  // Static because it is called to initialise app, before the fixture's later members exist. The
  // screen is larger than the 1000 by 1600 parent.
  static testing_support::HeadlessApp::Options Screen() {
    testing_support::HeadlessApp::Options options;
    options.screen = {1200, 1800};
    return options;
  }
  testing_support::HeadlessApp app{Screen()};
  engine::Object* parent = nullptr;
};

TEST_F(HelpAndMenuTest, TheHelpPageOpensCentredAndFitsItsContentInside) {
  auto& help = Panel<HelpController>("Help");
  auto& content = help.GetObject().AddChild("Content");
  help.ContentRect = &content.Rect();
  help.ClosedPosition = {900, -20};
  auto& version = help.GetObject().AddChild("Version").AddComponent<engine::Text>();
  help.VersionText = &version;
  // The version text is filled in by this frame, not when the field is assigned.
  app.Frame();
  EXPECT_EQ(version.GetText(), "v" + std::string(engine::Platform::Version()));
  // This check holds only as long as the platform's version begins with 0.
  EXPECT_EQ(version.GetText().substr(0, 2), "v0") << "no space after the v";

  help.Open();
  // Checked before any time passes, so the content already has its final size, 14 narrower and 27
  // lower than the open panel.
  EXPECT_EQ(content.Rect().SizeDelta(), (Vec2{786, 1093})) << "sized before the panel grows";
  app.Advance(0.5);
  EXPECT_EQ(help.Rect().SizeDelta(), (Vec2{800, 1120}));
  // Centred in the 1000 by 1600 parent: (1000 - 800) / 2 = 100 from the left and (1600 - 1120) / 2
  // = 240 from the top.
  EXPECT_EQ(help.Rect().AnchoredPosition(), (Vec2{100, -240}));
  help.Close();
  app.Advance(0.5);
  // The help page closes to nothing, unlike the menu below, which stays visible as a 70 by 70
  // square.
  EXPECT_EQ(help.Rect().SizeDelta(), (Vec2{0, 0}));
  EXPECT_EQ(help.Rect().AnchoredPosition(), (Vec2{900, -20}));
}

TEST_F(HelpAndMenuTest, TheMenuOpensToItsSizeAndClosesToAButtonSquare) {
  auto& menu = Panel<MenuController>("Menu");
  menu.ClosedPosition = {20, -20};
  menu.OpenedPosition = {20, -100};
  // The opened size is set as a field here, whereas the help page works out its own from the
  // parent.
  menu.OpenedSize = {400, 600};
  app.Frame();
  menu.Open();
  app.Advance(0.5);
  EXPECT_EQ(menu.Rect().SizeDelta(), (Vec2{400, 600}));
  menu.Close();
  app.Advance(0.5);
  EXPECT_EQ(menu.Rect().SizeDelta(), (Vec2{70, 70}));
  EXPECT_EQ(menu.Rect().AnchoredPosition(), (Vec2{20, -20}));
}

TEST_F(HelpAndMenuTest, AMenuItemSlidesOutAndBack) {
  auto& o = parent->AddChild("Item");
  auto& size = o.AddComponent<Vector2PropertyAnimator>();
  size.SetTargetProperty("RectTransform", "SizeDelta");
  auto& position = o.AddComponent<Vector2PropertyAnimator>();
  position.SetTargetProperty("RectTransform", "AnchoredPosition");
  // The item has its own pair of end points instead of an opened and a closed state. Expand
  // animates to the target values and Shrink back to the initial ones, so all four must be set
  // before use.
  auto& item = o.AddComponent<MenuItemController>();
  item.SizeAnimator = &size;
  item.PositionAnimator = &position;
  item.InitialPosition = {0, 0};
  item.TargetPosition = {0, -120};
  item.InitialSize = {60, 60};
  item.TargetSize = {300, 80};
  app.Frame();
  item.Expand();
  app.Advance(0.5);
  EXPECT_EQ(o.Rect().AnchoredPosition(), (Vec2{0, -120}));
  EXPECT_EQ(o.Rect().SizeDelta(), (Vec2{300, 80}));
  item.Shrink();
  app.Advance(0.5);
  EXPECT_EQ(o.Rect().SizeDelta(), (Vec2{60, 60}));
}

}  // namespace
}  // namespace brelvin
