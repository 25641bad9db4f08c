// Pictures of the score views for a person to look at (written to the test artifacts folder): the plan stack
// closed, opened and with a card brought to the front, and the real-estate board with a provisional tick.
#include "core/interaction/CheckableImageController.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/ScoreSheetViews.h"
#include "tests/game/scoreviews/ScoreViewsFixture.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each picture test the sheet-sized backdrop and the step that saves an image; the canvas,
// app and player come from the base fixture.
class ScoreViewsPictures : public scoreviews_test::ScoreViewsTest {
 protected:
  // The map is laid out in its own 1400 by 700 units and scaled by 1000/1400, so it covers 1000 by
  // 500 units of the canvas. Children keep using map units. Each call adds another map, so a test
  // calls it once and keeps the reference, which belongs to the canvas.
  engine::Object& Map() {
    engine::Object& map = canvas->AddChild("Map");
    map.Rect().SetSizeDelta({1400, 700});
    map.Rect().SetLocalScale(1000.0f / 1400.0f);
    map.AddComponent<engine::Image>().SetColor({0.96f, 0.94f, 0.88f, 1});
    return map;
  }
  // The check only catches an empty picture: a frame with four colours or fewer fails. It is an
  // EXPECT, so the PNG is still written and can be looked at. Layout mistakes are left to the
  // person viewing the file.
  void Picture(const std::string& name) {
    const auto bitmap = app->Render();
    EXPECT_GT(testing_support::Measure(bitmap).distinctColors, 4) << name << " is blank";
    bitmap.SavePng(testing_support::HeadlessApp::ArtifactPath(name + ".png"));
  }
};

TEST_F(ScoreViewsPictures, ThePlanStackClosedOpenedAndACardBroughtToTheFront) {
  const auto layout = brelvin::LoadScoreSheetLayout(sheet_test::LayoutDir());
  engine::Object& map = Map();
  auto& plans = *player->Plans;
  plans.Cards[0]->Apply(brelvin::PlanCardValue(8, 4, {3, 3, 3}));
  plans.Cards[1]->Apply(brelvin::PlanCardValue(13, 7, {1, 4, 5}));
  plans.Cards[2]->Apply(brelvin::PlanCardValue(6, 3, {2, 5}));
  plans.Cards[1]->SetScoreStatus(brelvin::PlanScoreStatus::Max);
  auto& stack = brelvin::BuildPlanStack(map, plans, layout);
  app->Advance(0.5);
  Picture("plan-stack-closed");
  (void)stack.Open();
  // What Open returns is dropped, so the picture relies on this second of advanced time for the
  // cards to reach their places.
  app->Advance(1);
  Picture("plan-stack-opened");
  (void)stack.Close();
  // The stack gets its second to close before a card is maximised, so the two movements do not
  // overlap in the last picture.
  app->Advance(1);
  (void)stack.PlanCardControllers[1].Get()->Maximize();
  app->Advance(1);
  Picture("plan-stack-card-maximised");
}

TEST_F(ScoreViewsPictures, TheRealEstateBoardWithAProvisionalTick) {
  const auto layout = brelvin::LoadScoreSheetLayout(sheet_test::LayoutDir());
  engine::Object& map = Map();
  engine::Object& board = map.AddChild("Real Estate Board");
  board.Rect().SetSizeDelta({420, 220});
  board.AddComponent<engine::Image>().SetColor({1, 1, 1, 1});
  auto types = player->GetObject().GetComponentsInChildren<brelvin::RealEstateTypeModel>(true);
  for (std::size_t t = 0; t < types.size(); ++t)
    for (std::size_t b = 0; b < types[t]->RealEstateChecks.Count(); ++b) {
      auto* model = types[t]->RealEstateChecks[b];
      engine::Object& box = board.AddChild(model->GetObject().Name());
      // Each estate type is a column, 70 units apart, and its boxes climb in steps of 30 from the
      // lower left. Box 1 of type 2 lands at (-175 + 140, -80 + 30) = (-35, -50).
      box.Rect().SetAnchoredPosition(
          {-175 + 70.0f * static_cast<float>(t), -80 + 30.0f * static_cast<float>(b)});
      box.Rect().SetSizeDelta({28, 28});
      auto& view = box.AddComponent<brelvin::CheckableImageController>();
      engine::Object& background = box.AddChild("Background");
      background.Rect().StretchToParent();
      view.Background = &background.AddComponent<engine::Image>();
      view.Background->SetSprite("Sprites/Box");
      engine::Object& value = box.AddChild("Text");
      value.Rect().StretchToParent();
      view.Text = &value.AddComponent<engine::Text>();
      view.Text->SetFontSize(12);
      view.Text->SetColor({0.1f, 0.15f, 0.2f, 1});
      view.Text->SetAlignment(engine::TextAnchor::MiddleCenter);
      engine::Object& check = box.AddChild("CheckImage");
      check.Rect().StretchToParent();
      view.CheckImage = &check.AddComponent<engine::Image>();
      view.CheckImage->SetSprite("Sprites/BoxChecked");
      // The model is bound last, when Background, Text and CheckImage already point at components
      // the view can draw into.
      view.SetModel(model);
    }
  // Comes after the loop because it is handed the board, not the boxes: they have to stand under
  // it by then.
  brelvin::AttachRealEstateViews(board, *player, Configuration(), layout);
  SelectMap(brelvin::MapType::Zombie);
  // A real tick in one column and a provisional one in the next let the two looks be compared in a
  // single picture.
  types[2]->Add();
  types[3]->SetTemporaryNextAvailable();
  app->Advance(0.5);
  Picture("real-estate-board-provisional-tick");
}

}  // namespace
