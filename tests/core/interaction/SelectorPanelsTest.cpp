/*
 * Drives the selector panels, the scrolling number list and the checkable box views, then checks
 * what they draw and write. The panel tests create a controller from a prefab under the scene's
 * panel parent and press its objects by path. A choice goes from the press through the controller
 * to the model, and the frame, alphas or scales follow. Animated results are read after a settling
 * time. The box views and the single list item use a bare scene without a running app.
 */
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/CheckableListController.h"
#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/IValueSelectorModel.h"
#include "core/interaction/ListSelectorController.h"
#include "core/interaction/ListSelectorItemController.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/SelectorOptionController.h"
#include "core/interaction/ValidationPanel.h"
#include "core/models/CheckableListModel.h"
#include "core/models/CheckableModel.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "tests/core/interaction/SelectionScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelvin {
namespace {

using engine::Vec2;
using testing::SelectionScene;

// Seconds of simulated time allowed for a glide or a page snap to finish before its end state is
// checked.
constexpr float kSettle = 0.4f;

template <typename T>
T& Instantiate(SelectionScene& s, const char* path) {
  engine::Object& o = s.app->Context().Resources().Instantiate(path, *s.step.panels);
  T* t = o.GetComponent<T>();
  EXPECT_NE(t, nullptr) << path << " carries its controller";
  return *t;
}

// Keeps one generic panel bound to `value`, which starts at 1, so the middle of three options is
// the chosen one. The model is set before a test adds options, so they can be drawn with the
// choice in place.
class SelectorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    selector = &Instantiate<SelectorController>(s, "Prefabs/GenericSelectorPanel");
    selector->SetModel(model);
    closes = 0;
    closeSub = selector->CloseRequest().Subscribe([this](const engine::rx::Unit&) { ++closes; });
  }
  Vec2 OutlinePosition() const { return selector->OutlineSelector->Rect().AnchoredPosition(); }
  Vec2 OutlineSize() const { return selector->OutlineSelector->Rect().SizeDelta(); }
  // Gives the options' opacity in row order: 1 for the chosen one, 0.5 for the rest.
  std::vector<float> Alphas() const {
    std::vector<float> out;
    for (auto& o : selector->Options) out.push_back(o->GetComponent<engine::CanvasGroup>()->Alpha());
    return out;
  }
  std::string OptionPath(int i) const { return s.PathOf(*selector) + "/Options/Item " + std::to_string(i); }

  SelectionScene s;
  int value = 1;
  int raised = 0;
  std::shared_ptr<DelegateSelectorModel> model =
      std::make_shared<DelegateSelectorModel>([this] { return value; }, [this](int v) { value = v; });
  SelectorController* selector = nullptr;
  int closes = 0;
  engine::rx::Subscription closeSub;
};

// The first draw places the frame directly, while a later choice moves it over time. Options are
// 70 apart, so three of them centre on -70, 0 and 70, and the background is 70 * 3 + 40 = 250
// wide.
TEST_F(SelectorControllerTest, DrawsTheChosenOptionAtOnceThenAnimatesChangesAndConfirmsOnASecondPress) {
  selector->SetOptions({{"0", {}}, {"1", {}}, {"2", {}}});
  EXPECT_EQ(OutlinePosition(), (Vec2{0, 0}));
  EXPECT_EQ(OutlineSize(), (Vec2{65, 65}));
  EXPECT_EQ(Alphas(), (std::vector<float>{0.5f, 1, 0.5f}));
  EXPECT_NEAR(selector->Rect().Width(), 70 * 3 + 40, 1e-3) << "the background fits the options";
  s.app->Frame();

  s.app->Click(OptionPath(2));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(closes, 0);
  EXPECT_LT(OutlinePosition().x, 70) << "the frame glides";
  s.app->Advance(kSettle);
  EXPECT_NEAR(OutlinePosition().x, 70, 1e-3);
  EXPECT_EQ(Alphas(), (std::vector<float>{0.5f, 0.5f, 1}));

  s.app->Click(OptionPath(2));
  EXPECT_EQ(closes, 1) << "the option already chosen confirms";
  EXPECT_EQ(value, 2);
}

// Two options of 60 make a row 120 wide with its centre at 60, so option centres at 30 and 90
// become -30 and 30. Passing false moves the frame without animation, which lets the position be
// read at once.
TEST_F(SelectorControllerTest, TheFrameSitsOnTheOptionRelativeToTheRowsCentre) {
  value = 0;
  selector->SetOptions({{"a", {}}, {"b", {}}});
  for (auto& o : selector->Options) o->Rect().SetSizeDelta({60, 60});
  selector->MoveToOption(0, false);
  EXPECT_EQ(OutlinePosition(), (Vec2{-30, 0}));
  selector->MoveToOption(1, false);
  EXPECT_EQ(OutlinePosition(), (Vec2{30, 0}));
}

// Index 7 matches none of the options 0 to 2, so the notification finds no target: the frame stays
// at 0, on option 1, and the alphas keep their values.
TEST_F(SelectorControllerTest, AnIndexNoOptionCarriesLeavesEverythingWhereItIs) {
  selector->SetOptions({{"0", {}}, {"1", {}}, {"2", {}}});
  const auto before = Alphas();
  value = 7;
  model->RaisePropertyChanged("SelectedIndex");
  s.app->Advance(kSettle);
  EXPECT_EQ(OutlinePosition(), (Vec2{0, 0}));
  EXPECT_EQ(Alphas(), before);
}

// What counts is whether the optional text is set, not its length; std::nullopt is what brings up
// the picture.
TEST_F(SelectorControllerTest, OptionsShowTheirTextOrPicture) {
  const auto sprite = s.app->Context().Resources().LoadSprite("Sprites/SelectionBoxFilled");
  selector->SetOptions({{"", {}}, {std::nullopt, sprite}});
  auto& first = *selector->Options[0];
  auto& second = *selector->Options[1];
  EXPECT_TRUE(first.Text->GetObject().ActiveSelf()) << "an empty text is a text";
  EXPECT_FALSE(first.Image->GetObject().ActiveSelf());
  EXPECT_FALSE(second.Text->GetObject().ActiveSelf());
  EXPECT_TRUE(second.Image->GetObject().ActiveSelf());
  EXPECT_EQ(second.Image->GetSprite(), sprite);
}

// The second call reuses the option objects, so press listeners must not pile up. With two of
// them, one click would first choose option 0, then find it already chosen and ask to close,
// making `closes` 1.
TEST_F(SelectorControllerTest, RebuildingTheItemsKeepsOneAnswerPerPress) {
  selector->SetItems(std::vector<std::string>{"Sprites/SelectionBoxEmpty", "Sprites/SelectionBoxFilled"});
  selector->SetItems(std::vector<std::string>{"Sprites/SelectionBoxEmpty", "Sprites/SelectionBoxFilled"});
  s.app->Frame();
  value = 1;
  model->RaisePropertyChanged("SelectedIndex");
  s.app->Click(OptionPath(0));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(closes, 0) << "a second listener on the reused option would have confirmed at once";
  EXPECT_TRUE(selector->Options[1]->Image->GetSprite().IsValid());
}

// Writing 1 over 1 is announced just like writing 0 over 1, so two writes give two names and two
// handler calls. The observable and the event both have to carry the news.
TEST(DelegateSelectorModelTest, AnnouncesEveryWriteEvenWithoutChange) {
  int stored = 1;
  DelegateSelectorModel model([&] { return stored; }, [&](int v) { stored = v; });
  std::vector<std::string> names;
  int handlerCalls = 0;
  auto sub = model.PropertyObservable().Subscribe([&](const std::string& n) { names.push_back(n); });
  model.PropertyChanged().Add([&](const IModel& sender, const std::string&) {
    EXPECT_EQ(&sender, static_cast<const IModel*>(&model));
    ++handlerCalls;
  });
  model.SetSelectedIndex(1);
  model.SetSelectedIndex(0);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(model.SelectedIndex(), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"SelectedIndex", "SelectedIndex"}));
  EXPECT_EQ(handlerCalls, 2);
}

// No SetOptions call here: the prefab brings two options of its own, and their presses must
// already be wired to the model's index.
TEST(FilledOrEmptySelectorPanelTest, ItsOwnOptionsChooseWhenPressed) {
  SelectionScene s;
  auto& selector = Instantiate<SelectorController>(s, "Prefabs/FilledOrEmptySelectorPanel");
  int value = 0;
  selector.SetModel(
      std::make_shared<DelegateSelectorModel>([&] { return value; }, [&](int v) { value = v; }));
  ASSERT_EQ(selector.Options.size(), 2u);
  EXPECT_EQ(selector.Options[1]->Index, 1);
  s.app->Frame();
  s.app->Click(s.PathOf(selector) + "/Options/Item 1");
  EXPECT_EQ(value, 1);
}

TEST(TempAgencyNumberListSelectorPanelTest, OffersTheAgencysThreeScores) {
  SelectionScene s;
  auto& selector = Instantiate<SelectorController>(s, "Prefabs/TempAgencyNumberListSelectorPanel");
  std::vector<std::string> texts;
  for (auto& o : selector.Options) texts.push_back(o->Text->GetText());
  EXPECT_EQ(texts, (std::vector<std::string>{"7", "4", "1"}));
}

// Plays both the plus-and-minus model and the list's value model. It raises neither notification
// itself and keeps repeated values in `written`, so a test sees just what the panel wrote.
struct CountModel : IAddOrRemoveModel, IValueSelectorModel {
  int count = 0;
  std::vector<int> written;
  void Add() override { ++count; }
  void Remove() override { --count; }
  void SetValue(std::int32_t v) override { written.push_back(v); }
  engine::rx::Observable<std::string> PropertyObservable() const override { return _names; }
  PropertyChangedEvent& PropertyChanged() override { return _changed; }
  engine::rx::Subject<std::string> _names;
  PropertyChangedEvent _changed;
};

TEST(AddOrRemoveEditionPanelTest, PlusAndMinusCountAndThePanelStaysOpen) {
  SelectionScene s;
  auto& panel = Instantiate<AddOrRemoveEditionPanelController>(s, "Prefabs/AddOrRemoveEditionPanel");
  CountModel model;
  panel.SetModel(&model);
  int closes = 0;
  auto sub = panel.CloseRequest().Subscribe([&](const engine::rx::Unit&) { ++closes; });
  s.app->Frame();
  const std::string path = s.PathOf(panel);
  s.app->Click(path + "/Add");
  s.app->Click(path + "/Add");
  s.app->Click(path + "/Remove");
  EXPECT_EQ(model.count, 1);
  EXPECT_EQ(closes, 0);
}

TEST(ValidationPanelTest, CarriesItsTwoButtons) {
  SelectionScene s;
  auto& panel = Instantiate<ValidationPanel>(s, "Prefabs/Validation");
  ASSERT_TRUE(panel.ValidationButton);
  ASSERT_TRUE(panel.CancelButton);
  int validated = 0;
  panel.ValidationButton->OnClick().Add([&] { ++validated; });
  s.app->Frame();
  s.app->Click(panel.ValidationButton->GetObject().Path());
  EXPECT_EQ(validated, 1);
}

// Opens the list on the numbers 0 to 19, starting at 5, so an item's index and its number are the
// same.
class ListSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = &Instantiate<ListSelectorController>(s, "Prefabs/NumberListSelectorPanel");
    list->SetModel(&model);
    std::vector<std::int32_t> items;
    for (int i = 0; i < 20; ++i) items.push_back(i);
    list->SetItems(items, 5);
    // Items take their scale and weight during updates, so frames have to pass before they are
    // measured.
    s.app->Frames(2);
  }
  ListSelectorItemController& Item(int i) {
    return *list->ScrollContent->Child(static_cast<std::size_t>(i))
                .GetComponent<ListSelectorItemController>();
  }
  SelectionScene s;
  CountModel model;
  ListSelectorController* list = nullptr;
};

// Opening must not count as a choice: the list scrolls to 5 with `written` still empty. The
// neighbour's scale below 1 shows that size really depends on the distance from the middle.
TEST_F(ListSelectorTest, OpensOnTheStartingNumberWithoutWritingIt) {
  EXPECT_EQ(list->ScrollContent->ChildCount(), 20u);
  EXPECT_EQ(list->ScrollContent->Child(3).Name(), "List item 3");
  EXPECT_EQ(Item(5).Content, "5");
  EXPECT_NEAR(Item(5).CenterWeight(), 1, 1e-3) << "the starting number is in the middle";
  EXPECT_NEAR(Item(5).Layout->Rect().LocalScale().x, 1, 1e-3);
  EXPECT_LT(Item(6).Layout->Rect().LocalScale().x, 1);
  EXPECT_TRUE(model.written.empty());
}

// Drags left by two item widths in eight moves of a quarter width, which takes the list from 5 to
// 7. The index and the model are already at 7 on release; the item reaches the middle after the
// snap.
TEST_F(ListSelectorTest, DraggingWritesEachNewPageAndLocksThePointerMeanwhile) {
  const Vec2 from = s.app->CenterOf(s.PathOf(*list) + "/Viewport");
  const float itemWidth = Item(0).Rect().Width();
  s.app->PressAt(from);
  for (int i = 1; i <= 8; ++i) {
    s.app->MoveTo(from + Vec2{-itemWidth * 2 * static_cast<float>(i) / 8, 0});
    // The lock is checked from the third move on, 0.75 of a width in, leaving room for the first
    // moves to be recognised as a drag.
    if (i > 2) {
      EXPECT_TRUE(PointerLocker::Instance(s.app->Context()).IsLocked()) << "while dragging";
    }
  }
  s.app->ReleaseAt(from + Vec2{-itemWidth * 2, 0});
  EXPECT_FALSE(PointerLocker::Instance(s.app->Context()).IsLocked());
  ASSERT_FALSE(model.written.empty());
  EXPECT_EQ(model.written.back(), 7);
  EXPECT_EQ(list->SelectedIndex(), 7);
  s.app->Advance(kSettle);
  EXPECT_NEAR(Item(7).CenterWeight(), 1, 1e-3);
}

// Valid indices run from 0 to 19. The 20 and the -1 are dropped, not clamped, since clamping would
// have written 19 again or 0.
TEST_F(ListSelectorTest, APageBeyondTheListWritesNothing) {
  list->SetSelectedIndex(19);
  list->SetSelectedIndex(20);
  list->SetSelectedIndex(-1);
  EXPECT_EQ(model.written, (std::vector<int>{19}));
  EXPECT_EQ(list->SelectedIndex(), 19);
}

// Starts a selection change and gives no matching end, so releasing the lock falls to the list's
// destruction. A lock left behind would outlive the panel that took it.
TEST_F(ListSelectorTest, ADestroyedListLetsThePointerGo) {
  list->OnSelectionChangeStart();
  ASSERT_TRUE(PointerLocker::Instance(s.app->Context()).IsLocked());
  s.app->Scene().Destroy(list->GetObject());
  s.app->Frame();
  EXPECT_FALSE(PointerLocker::Instance(s.app->Context()).IsLocked());
  EXPECT_TRUE(model.written.empty()) << "opened and closed without scrolling: nothing written";
}

// Up to 100 units from the centre the weight is 1 - distance / 100 and the scale 0.5 + 0.5 *
// weight; beyond that they stay at 0 and 0.5. A distance of 50 gives 0.5 and 0.75, the same on
// either side.
TEST(ListSelectorItemTest, GrowsAndDarkensTowardsTheCentre) {
  struct Case {
    float distance;
    float scale;
    float weight;
  };
  engine::Scene scene;
  auto& content = scene.CreateObject("Content");
  content.Rect().SetPivot({0, 0.5f});
  content.Rect().SetAnchoredPosition({-300, 0});
  auto& o = content.AddChild("Item");
  auto& text = o.AddComponent<engine::Text>();
  auto& item = o.AddComponent<ListSelectorItemController>();
  item.Layout = &o;
  item.Text = &text;
  item.ActiveColor = {0, 0, 0, 1};
  // Colours are mixed by weight from this one to the active one. At weight 0.5 red is 0.5, green
  // 0.25 and alpha 0.5.
  item.InactiveColor = {1, 0.5f, 0, 0};
  item.Content = "12";
  for (const Case& c :
       std::vector<Case>{{0, 1, 1}, {50, 0.75f, 0.5f}, {-50, 0.75f, 0.5f}, {100, 0.5f, 0}, {180, 0.5f, 0}}) {
    o.Rect().SetAnchoredPosition({300 + c.distance, 0});
    scene.Update(0.016f);
    EXPECT_NEAR(o.Rect().LocalScale().x, c.scale, 1e-5) << c.distance;
    const engine::Color color = text.GetColor();
    EXPECT_NEAR(color.r, 1 - c.weight, 1e-5) << c.distance;
    EXPECT_NEAR(color.g, 0.5f * (1 - c.weight), 1e-5) << c.distance;
    EXPECT_NEAR(color.a, c.weight, 1e-5) << c.distance;
    EXPECT_EQ(text.GetText(), "12");
  }
}

class CheckableViewTest : public ::testing::Test {
 protected:
  struct BoxView {
    CheckableImageController* view;
    engine::Image* check;
    engine::Image* background;
    engine::Text* text;
  };
  BoxView MakeView(engine::Object& parent, const std::string& name) {
    auto& o = parent.AddChild(name);
    auto& view = o.AddComponent<CheckableImageController>();
    auto& check = o.AddChild("Check").AddComponent<engine::Image>();
    auto& background = o.AddChild("Background").AddComponent<engine::Image>();
    auto& text = o.AddChild("Text").AddComponent<engine::Text>();
    view.CheckImage = &check;
    view.Background = &background;
    view.Text = &text;
    return {&view, &check, &background, &text};
  }
  engine::Scene scene;
};

TEST_F(CheckableViewTest, DrawsTheTickTheNumberAndTheBackgroundOfItsBox) {
  auto& root = scene.CreateObject("Track");
  root.SetActive(false);
  auto box = MakeView(root, "Box");
  // Switched on beforehand, so the tick being off later proves that enabling the view redraws it.
  box.check->SetEnabled(true);
  root.SetActive(true);  // drawn when enabled
  EXPECT_FALSE(box.check->Enabled());
  EXPECT_EQ(box.text->GetText(), "0") << "no model: no tick and the number 0";

  auto& model = root.AddChild("Model").AddComponent<CheckableModel>();
  model.Configure(6, /*isLocked=*/false, /*resetValue=*/false, /*mustPersist=*/false);
  box.view->SetModel(&model);
  EXPECT_EQ(box.text->GetText(), "6");
  EXPECT_FALSE(box.check->Enabled());
  // The view is already bound, so the tick has to appear by following the model's change, not
  // through a new SetModel.
  model.Check();
  EXPECT_TRUE(box.check->Enabled());
  EXPECT_TRUE(box.background->GetObject().ActiveSelf());
  model.SetCheckableValue({8, true, false, /*IsLocked=*/true});
  EXPECT_FALSE(box.background->GetObject().ActiveSelf()) << "a locked box shows no background";
}

TEST_F(CheckableViewTest, TheBackgroundFollowsImprovable) {
  auto& root = scene.CreateObject("Track");
  root.SetActive(false);
  auto box = MakeView(root, "Box");
  box.view->ImprovableSprite = scene.Context().Resources().LoadSprite("Sprites/SelectionBoxFilled");
  box.view->NotImprovableSprite = scene.Context().Resources().LoadSprite("Sprites/SelectionBoxEmpty");
  // Set while the object is inactive, because the view draws itself when enabled.
  box.view->Improvable = true;
  root.SetActive(true);
  EXPECT_EQ(box.background->GetSprite(), box.view->ImprovableSprite);
}

// Three boxes meet four views: view i gets box i, and the last view keeps no model. View 2 shows 3
// because box i was configured with i + 1.
TEST_F(CheckableViewTest, AListBindsItsBoxViewsToItsBoxesInOrder) {
  auto& root = scene.CreateObject("Track");
  auto& list = root.AddComponent<CheckableListModel>();
  std::vector<CheckableModel*> boxes;
  for (int i = 0; i < 3; ++i) {
    auto& box = root.AddChild("Box " + std::to_string(i)).AddComponent<CheckableModel>();
    box.Configure(i + 1, false, false, false);
    boxes.push_back(&box);
  }
  auto& views = scene.CreateObject("Views");
  auto& controller = views.AddComponent<CheckableListController>();
  std::vector<BoxView> boxViews;
  for (int i = 0; i < 4; ++i) boxViews.push_back(MakeView(views, "View " + std::to_string(i)));
  list.Validate();
  controller.SetModel(&list);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(boxViews[static_cast<std::size_t>(i)].view->Model(), boxes[static_cast<std::size_t>(i)]);
  EXPECT_EQ(boxViews[3].view->Model(), nullptr) << "a view beyond the boxes is left alone";
  EXPECT_EQ(boxViews[2].text->GetText(), "3");
}

}  // namespace
}  // namespace brelvin
