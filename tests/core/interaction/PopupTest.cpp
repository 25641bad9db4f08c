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
  const auto parent = popup->PopupRectTransform->ParentRect()->Size();
  EXPECT_NEAR(popup->PopupRectTransform->Size().x, parent.x * 0.6f, 1e-3);
  EXPECT_NEAR(popup->PopupRectTransform->Size().y, parent.y * 0.6f, 1e-3);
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
  model->SetIsLoading(false);
  EXPECT_FALSE(popup->LoadingIndicator->ActiveSelf()) << "hidden at once";
}

TEST_F(PopupTest, OpeningAgainWhileItDisappearsKeepsItOnScreen) {
  auto first = popup->Open(TitleOnly("One"));
  app.Advance(0.3);
  popup->SetOk();
  app.Advance(0.05);
  auto second = popup->Open(TitleOnly("Two"));
  app.Advance(0.5);
  EXPECT_TRUE(popup->Popup->ActiveSelf());
  EXPECT_TRUE(popup->Overlay->Enabled());
  EXPECT_EQ(popup->TitleText->GetText(), "Two");
  EXPECT_FALSE(second.IsCompleted());
}

TEST_F(PopupTest, AnEarlierUnansweredShowingIsNeverAnswered) {
  auto first = popup->Open(TitleOnly("One"));
  auto second = popup->Open(TitleOnly("Two"));
  popup->SetOk();
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
}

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
  EXPECT_EQ(names, (std::vector<std::string>{"Title", "Title", "IsLoading", "ParentHeightFraction", "HasBackground",
                                             "LoadingText"}));
  EXPECT_EQ(model.ParentWidthFraction(), 0.6f);
  EXPECT_FALSE(model.ContentSprite().IsValid());
}

}  // namespace
}  // namespace brelvin
