/*
 * Drives a modal popup in a headless app and checks what it shows, how it answers and when it
 * leaves the screen. The fixture puts a full-size button behind the popup, and its click counter
 * tells whether a press got past the overlay. A test opens the popup with a model and receives a
 * pending answer, which a button press or a direct SetOk or SetCancel completes; time must be
 * advanced before the end of a motion can be read. The size test builds a fresh app for each
 * screen, and the model test needs no app.
 */
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/PopupModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brelvin {
namespace {

class PopupTest : public ::testing::Test {
 protected:
  // The button is added before the popup, so the popup is the later child of the canvas and can
  // cover it. The frame at the end lays everything out before a test clicks or measures.
  void SetUp() override {
    auto& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& behind = canvas.AddChild("Behind");
    behind.Rect().StretchToParent();
    behind.AddComponent<engine::Image>();
    behind.AddComponent<engine::Button>().OnClick().Add([this] { ++behindClicks; });
    popup = &InteractionPrefabs::BuildPopup(canvas);
    app.Frame();
  }
  std::shared_ptr<PopupModel> TitleOnly(const std::string& title) {
    auto model = std::make_shared<PopupModel>();
    model->SetTitle(title);
    return model;
  }
  // False for a null component and for one hidden by an inactive ancestor, which ActiveSelf on the
  // object alone would miss.
  bool Shown(engine::Component* c) const { return c && c->GetObject().ActiveInHierarchy(); }

  testing_support::HeadlessApp app;
  PopupController* popup = nullptr;
  int behindClicks = 0;
};

TEST_F(PopupTest, AModelWithATitleShowsTheDefaultBox) {
  auto answer = popup->Open(TitleOnly("Quit the game?"));
  app.Frame();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->TitleText->GetText(), "Quit the game?");
  EXPECT_TRUE(Shown(popup->ValidateButton.Get()));
  EXPECT_TRUE(Shown(popup->CancelButton.Get()));
  EXPECT_TRUE(Shown(popup->Background.Get()));
  EXPECT_FALSE(popup->LoadingIndicator->ActiveSelf());
  EXPECT_FALSE(Shown(popup->ContentImage.Get()));
  // Sized to what it shows: the title's one line and the buttons' row, with the padding around and between.
  const auto parent = popup->PopupRectTransform->ParentRect()->Size();
  const auto box = popup->PopupRectTransform->Size();
  const float titleHeight = popup->TitleText->Rect().Size().y;
  const float buttonHeight = popup->ValidateButton->Rect().Size().y;
  EXPECT_NEAR(box.y, 2 * popup->Padding + titleHeight + popup->Spacing + buttonHeight, 1e-3);
  // 0.6 is the height share a new model starts with, as the model test at the end shows, so a box
  // that just took that share of its parent would fail here.
  EXPECT_LT(box.y, parent.y * 0.6f) << "no longer a tall card";
  EXPECT_LE(box.x, parent.x);
  EXPECT_FALSE(answer.IsCompleted());
}

TEST_F(PopupTest, ValidateAnswersOkOnceAndThePopupGoesAwayAfterItsAnimation) {
  auto answer = popup->Open(TitleOnly("Restart?"));
  app.Advance(0.3);
  app.Click("Canvas/Popup/Box/Validate");
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), ModalResponse::Ok);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->Overlay->Enabled()) << "the overlay lets go at once";
  EXPECT_TRUE(popup->Popup->ActiveSelf()) << "the box plays its way out first";
  popup->SetCancel();
  EXPECT_EQ(answer.Result(), ModalResponse::Ok) << "a second answer changes nothing";
  app.Advance(0.3);
  EXPECT_FALSE(popup->Popup->ActiveSelf());
}

TEST_F(PopupTest, CancelAfterCloseStillAnswers) {
  auto answer = popup->Open(TitleOnly("Restart?"));
  // Close on its own leaves the answer pending; the caller gets a result from the SetCancel that
  // follows, which still works on a closed popup.
  popup->Close();
  EXPECT_FALSE(answer.IsCompleted());
  popup->SetCancel();
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), ModalResponse::Cancel);
}

TEST_F(PopupTest, TheOverlayTakesThePressesMeantForWhatIsBehind) {
  app.Click("Canvas/Behind");
  EXPECT_EQ(behindClicks, 1);
  popup->Open(TitleOnly("Busy"));
  app.Frame();
  // The button behind fills the canvas, so this press near the corner would raise the count to 2
  // if the overlay let it through.
  app.PressAt({20, 20});
  app.ReleaseAt({20, 20});
  EXPECT_EQ(behindClicks, 1);
  popup->SetOk();
  app.Advance(0.3);
  app.Click("Canvas/Behind");
  EXPECT_EQ(behindClicks, 2);
}

TEST_F(PopupTest, TheBusyBoxFollowsItsModel) {
  auto model = std::make_shared<PopupModel>();
  model->SetShowActionButtons(false);
  model->SetIsLoading(true);
  model->SetLoadingText("Preparing the picture");
  popup->Open(model);
  EXPECT_TRUE(popup->LoadingIndicator->ActiveSelf());
  EXPECT_FALSE(Shown(popup->ValidateButton.Get()));
  EXPECT_EQ(popup->LoadingText->GetText(), "Preparing the picture");
  // The popup keeps listening to the model after Open, so this write reaches the indicator with no
  // frame in between.
  model->SetIsLoading(false);
  EXPECT_FALSE(popup->LoadingIndicator->ActiveSelf()) << "hidden at once";
}

TEST_F(PopupTest, OpeningAgainWhileItDisappearsKeepsItOnScreen) {
  auto first = popup->Open(TitleOnly("One"));
  app.Advance(0.3);
  popup->SetOk();
  app.Advance(0.05);
  // Only 0.05 seconds of the way out have played, so the first closing is still under way. Its end
  // must not hide the second showing, and the 0.5 seconds below run well past the point where it
  // would have.
  auto second = popup->Open(TitleOnly("Two"));
  app.Advance(0.5);
  EXPECT_TRUE(popup->Popup->ActiveSelf());
  EXPECT_TRUE(popup->Overlay->Enabled());
  EXPECT_EQ(popup->TitleText->GetText(), "Two");
  EXPECT_FALSE(second.IsCompleted());
}

// Each Open hands out its own answer and SetOk completes the latest one. The first stays pending
// here, so code waiting on it would not resume.
TEST_F(PopupTest, AnEarlierUnansweredShowingIsNeverAnswered) {
  auto first = popup->Open(TitleOnly("One"));
  auto second = popup->Open(TitleOnly("Two"));
  popup->SetOk();
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
}

// The box at phone and laptop sizes, with a short and a long question: inside the screen, its whole title
// shown above the buttons, the buttons finger-sized and the text large enough to read.
TEST(PopupSizeTest, ReadsWellAtEverySize) {
  struct Case {
    engine::ScreenSize screen;
    const char* title;
    const char* cancelWord = nullptr;
  };
  const std::vector<Case> cases = {
      {{640, 360}, "Quit the app?"},
      {{640, 360},
       "Commencer une nouvelle partie\xc2\xa0? La feuille en cours sera effac\xc3\xa9"
       "e."},
      {{360, 640},
       "Commencer une nouvelle partie\xc2\xa0? La feuille en cours sera effac\xc3\xa9"
       "e."},
      {{1280, 720}, "Start a new game? The current sheet will be cleared."},
      {{2400, 1080}, "Start a new game? The current sheet will be cleared.", "Annuler"},
      {{640, 360}, "Quit the app?", "Recommencer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height << " " << c.title);
    testing_support::HeadlessApp::Options options;
    options.screen = c.screen;
    testing_support::HeadlessApp app(options);
    auto& canvas = app.Scene().CreateObject("Canvas");
    // 800 units across, as the app lays itself out.
    canvas.AddComponent<engine::Canvas>().SetScaleFactor(static_cast<float>(c.screen.width) / 800);
    auto& popup = InteractionPrefabs::BuildPopup(canvas);
    app.Frame();
    // Without string tables the template's own words stand; a long one shows that the buttons make room.
    if (c.cancelWord) popup.CancelLabel->SetText(c.cancelWord);
    auto model = std::make_shared<PopupModel>();
    model->SetTitle(std::string(c.title));
    auto answer = popup.Open(model);
    app.Advance(0.5);
    // The index from &c - cases.data() keeps the file names apart, since three cases share
    // 640x360. It works because the loop takes c by reference; a copy would not lie inside the
    // vector.
    const auto file = app.RenderToPng(testing_support::HeadlessApp::ArtifactPath(
        "Popup-" + std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + "-" +
        std::to_string(&c - cases.data()) + ".png"));
    SCOPED_TRACE(file.string());
    const engine::Rect screen{0, 0, static_cast<float>(c.screen.width), static_cast<float>(c.screen.height)};
    // Touching edges count as inside, with half a pixel of slack for rounding: an inner edge at
    // -0.4 passes against an outer edge at 0, one at -0.6 does not.
    const auto inside = [](engine::Rect outer, engine::Rect inner) {
      return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
             inner.yMax() <= outer.yMax() + 0.5f;
    };
    const engine::Rect box = popup.PopupRectTransform->WorldRect();
    EXPECT_TRUE(inside(screen, box));
    const engine::Rect title = popup.TitleText->Rect().WorldRect();
    EXPECT_TRUE(inside(box, title));
    const engine::Vec2 needed =
        popup.TitleText->Measure(popup.TitleText->GetText(), popup.TitleText->FontSize(),
                                 popup.TitleText->Bold(), popup.TitleText->Rect().Size().x);
    EXPECT_GE(popup.TitleText->Rect().Size().y + 0.5f, needed.y) << "no line of the title is cut";
    // Font sizes are in canvas units, so they are scaled to pixels first. At 640 pixels across the
    // canvas factor is 640 / 800 = 0.8, and with no other scaling 20 pixels take at least 25
    // units; at 360 it is 0.45 and they take about 44.5.
    const float pixelsPerUnit = popup.TitleText->Rect().LossyScale().x;
    EXPECT_GE(popup.TitleText->FontSize() * pixelsPerUnit, 20) << "the title is large enough to read";
    for (engine::Button* button : {popup.ValidateButton.Get(), popup.CancelButton.Get()}) {
      const engine::Rect r = button->Rect().WorldRect();
      EXPECT_TRUE(inside(box, r));
      // World y grows upwards: yMax is the button's top edge and title.y the title's bottom.
      EXPECT_LE(r.yMax(), title.y) << "below the title";
      EXPECT_GE(r.height, 48);
      EXPECT_GE(r.width, 48);
    }
    // Each button's word fits inside its label, and the buttons, widened for it, still do not meet.
    for (engine::Text* label : {popup.ValidateLabel.Get(), popup.CancelLabel.Get()}) {
      const float word = label->Measure(label->GetText(), label->FontSize(), label->Bold(), 0).x;
      EXPECT_LE(word, label->Rect().Size().x + 0.5f) << "\"" << label->GetText() << "\" is cut";
    }
    EXPECT_LT(popup.CancelButton->Rect().WorldRect().xMax(), popup.ValidateButton->Rect().WorldRect().x);
    EXPECT_LT(box.height, screen.height * 0.9f);
    EXPECT_FALSE(answer.IsCompleted());
  }
}

// The ten calls give six names. A second SetTitle with the same text is announced again, while
// SetIsLoading(false), a height share of 0.6 and SetShowActionButtons(true) stay silent because a
// new model already holds those values.
TEST(PopupModelTest, TitleAnnouncesEveryWriteTheOthersOnlyChanges) {
  PopupModel model;
  std::vector<std::string> names;
  auto sub = model.PropertyObservable().Subscribe([&](const std::string& n) { names.push_back(n); });
  model.SetTitle(std::string("A"));
  model.SetTitle(std::string("A"));
  model.SetIsLoading(false);
  model.SetIsLoading(true);
  model.SetParentHeightFraction(0.6f);
  model.SetParentHeightFraction(0.8f);
  model.SetShowActionButtons(true);
  model.SetHasBackground(false);
  model.SetLoadingText("");
  model.SetLoadingText("wait");
  EXPECT_EQ(names, (std::vector<std::string>{"Title", "Title", "IsLoading", "ParentHeightFraction",
                                             "HasBackground", "LoadingText"}));
  EXPECT_EQ(model.ParentWidthFraction(), 0.6f);
  EXPECT_FALSE(model.ContentSprite().IsValid());
}

}  // namespace
}  // namespace brelvin
