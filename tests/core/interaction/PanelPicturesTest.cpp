#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/IAddOrRemoveModel.h"
#include "core/interaction/IValueSelectorModel.h"
#include "core/interaction/ListSelectorController.h"
#include "core/interaction/ListSelectorItemController.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/PopupModel.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "core/interaction/ValidationPanel.h"
#include "core/layout/FitCanvasScaler.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/interaction/SelectionScene.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace brelvin {
namespace {

using engine::Vec2;
using testing::SelectionScene;

// Each panel template drawn on the sheet's paper as the player sees it, written as <template>.png in the
// test artefacts folder (BRELVIN_TEST_ARTIFACTS), so that its look can be checked by eye. The assertions
// only make sure the picture is a picture: the panel drew something of its own over the paper.

struct Counter : IAddOrRemoveModel, IValueSelectorModel {
  void Add() override {}
  void Remove() override {}
  void SetValue(std::int32_t) override {}
  engine::rx::Observable<std::string> PropertyObservable() const override { return _names; }
  PropertyChangedEvent& PropertyChanged() override { return _changed; }
  engine::rx::Subject<std::string> _names;
  PropertyChangedEvent _changed;
};

struct Picture {
  const char* templateName;
  // Binds a model and fills the panel as its creator does; `keep` holds what must outlive the call.
  std::function<void(engine::Object&, std::vector<std::shared_ptr<void>>& keep)> fill;
};

void PrintTo(const Picture& picture, std::ostream* os) {
  *os << picture.templateName;
}

std::shared_ptr<DelegateSelectorModel> IndexModel(int selected) {
  auto value = std::make_shared<int>(selected);
  return std::make_shared<DelegateSelectorModel>([value] { return *value; }, [value](int v) { *value = v; });
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"FilledOrEmptySelectorPanel",
       [](engine::Object& o, auto&) { o.GetComponent<SelectorController>()->SetModel(IndexModel(1)); }},
      {"GenericSelectorPanel",
       [](engine::Object& o, auto&) {
         auto& selector = *o.GetComponent<SelectorController>();
         selector.SetModel(IndexModel(0));
         selector.SetItems(std::vector<std::string>{"Sprites/SelectionBoxEmpty", "Sprites/SelectionBoxFilled",
                                                    "Sprites/SelectionPlus"});
       }},
      {"AddOrRemoveEditionPanel",
       [](engine::Object& o, auto& keep) {
         auto model = std::make_shared<Counter>();
         keep.push_back(model);
         o.GetComponent<AddOrRemoveEditionPanelController>()->SetModel(model.get());
       }},
      {"NumberListSelectorPanel",
       [](engine::Object& o, auto& keep) {
         auto model = std::make_shared<Counter>();
         keep.push_back(model);
         auto& list = *o.GetComponent<ListSelectorController>();
         list.SetModel(model.get());
         std::vector<std::int32_t> items;
         for (int i = 0; i < 20; ++i) items.push_back(i);
         list.SetItems(items, 7);
       }},
      {"TempAgencyNumberListSelectorPanel",
       [](engine::Object& o, auto&) { o.GetComponent<SelectorController>()->SetModel(IndexModel(0)); }},
      {"GenericSelectorItem",
       [](engine::Object& o, auto&) {
         auto& option = *o.GetComponent<SelectorOptionController>();
         option.SourceText = "12";
         option.OnValidate();
       }},
      {"ListSelectorItem",
       [](engine::Object& o, auto&) { o.GetComponent<ListSelectorItemController>()->Content = "8"; }},
      {"Validation", [](engine::Object&, auto&) {}},
  };
  return pictures;
}

class PanelPicturesTest : public ::testing::TestWithParam<Picture> {};

TEST_P(PanelPicturesTest, DrawsOnThePaper) {
  const Picture& picture = GetParam();
  SelectionScene s({360, 200});
  engine::Object& panel = s.app->Context().Resources().Instantiate(
      std::string("Prefabs/") + picture.templateName, *s.step.panels);
  // Centred on the screen, whatever the template's own anchoring.
  panel.Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel.Rect().SetPivot({0.5f, 0.5f});
  panel.Rect().SetAnchoredPosition({0, 0});
  std::vector<std::shared_ptr<void>> keep;
  picture.fill(panel, keep);
  s.app->Advance(0.5);  // every motion and layout settled

  const engine::render::Bitmap bitmap = s.app->Render();
  const auto file = s.app->RenderToPng(
      testing_support::HeadlessApp::ArtifactPath(std::string(picture.templateName) + ".png"));
  EXPECT_TRUE(std::filesystem::exists(file));

  const engine::render::Rgba paper{250, 245, 232, 255};  // the background's colour
  const engine::Rect r = panel.Rect().WorldRect();
  const int x = static_cast<int>(r.x), w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  const int y = 200 - static_cast<int>(r.yMax());  // image rows run top down
  ASSERT_GT(w, 0) << picture.templateName;
  ASSERT_GT(h, 0) << picture.templateName;
  const int drawn = testing_support::CountDiffering(bitmap, x, y, w, h, paper);
  EXPECT_GT(drawn, w * h / 10) << picture.templateName << " drew next to nothing over the paper: " << file;
  EXPECT_EQ(testing_support::CountDiffering(bitmap, 0, 0, 360, 200, paper) -
                testing_support::CountDiffering(bitmap, x, y, w, h, paper),
            0)
      << picture.templateName << " drew outside its own rectangle: " << file;
  EXPECT_GT(testing_support::Measure(bitmap).distinctColors, 8) << picture.templateName;
}

INSTANTIATE_TEST_SUITE_P(Templates, PanelPicturesTest, ::testing::ValuesIn(Pictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           return std::string(info.param.templateName);
                         });

bool panelOverlapsFrame(SelectionScene& s, const engine::Component& panel) {
  const engine::Rect p = panel.Rect().WorldRect();
  const engine::Rect f = s.step.indicator->Rect().WorldRect();
  return p.x < f.xMax() && f.x < p.xMax() && p.y < f.yMax() && f.y < p.yMax();
}

// The whole road of one press, as the player sees it: the frame settled on the element and its selector open
// above it.
TEST(InteractionPicturesTest, ASelectedElementWithItsPanelOpen) {
  SelectionScene s({360, 300});
  // The panel's anchor clears the frame: half the element, the frame's margin and half the panel.
  auto& lower = s.AddElement("Lower", {180, 90}, 110);
  auto& handler = s.AddHandler(lower);
  s.app->Frame();
  s.app->Click(s.PathOf(lower));
  ASSERT_NE(handler.panel, nullptr);
  s.app->Advance(0.5);
  const auto file = s.app->RenderToPng(testing_support::HeadlessApp::ArtifactPath("SelectionWithPanel.png"));
  const engine::render::Bitmap bitmap = s.app->Render();
  const engine::render::Rgba paper{250, 245, 232, 255};
  // The frame drew around the element (its top edge, 17.5 above it), the panel above that.
  EXPECT_GT(testing_support::CountDiffering(bitmap, 120, 300 - 90 - 60, 120, 8, paper), 50) << file;
  EXPECT_FALSE(panelOverlapsFrame(s, *handler.panel)) << file;
  const engine::Rect panel = handler.panel->Rect().WorldRect();
  EXPECT_GT(
      testing_support::CountDiffering(bitmap, static_cast<int>(panel.x), 300 - static_cast<int>(panel.yMax()),
                                      static_cast<int>(panel.width), static_cast<int>(panel.height), paper),
      static_cast<int>(panel.width * panel.height / 10))
      << file;
}

TEST(InteractionPicturesTest, ThePopupAsking) {
  testing_support::HeadlessApp::Options options;
  options.screen = {360, 640};
  testing_support::HeadlessApp app(options);
  auto& canvas = app.Scene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<FitCanvasScaler>();  // 800 units wide, as the app lays itself out
  auto& behind = canvas.AddChild("Sheet");
  behind.Rect().StretchToParent();
  behind.AddComponent<engine::Image>().SetColor({0.98f, 0.96f, 0.91f, 1});
  auto& popup = InteractionPrefabs::BuildPopup(canvas);
  app.Frame();
  auto model = std::make_shared<PopupModel>();
  model->SetTitle("Start a new game?");
  auto answer = popup.Open(model);
  app.Advance(0.5);
  const auto file = app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("Popup.png"));
  const engine::render::Bitmap bitmap = app.Render();
  // The overlay darkens the sheet around the box.
  const engine::render::Rgba paper{250, 245, 232, 255};
  EXPECT_GT(testing_support::CountDiffering(bitmap, 0, 0, 20, 20, paper), 300) << file;
  EXPECT_FALSE(answer.IsCompleted());
}

}  // namespace
}  // namespace brelvin
