/*
 * Checks when a view bound to a model redraws, and when it listens to that model. The recording
 * view logs a "setup" for a full draw and a "change" for a redraw after a property change. The
 * tests then vary the order of activating, binding, starting, disabling and destroying. Counting
 * the entries shows both missing draws and doubled subscriptions, since a view subscribed twice
 * would log a change twice.
 */
#include "core/interaction/ControllerBase.h"
#include "core/interaction/ModelControllerBase.h"
#include "core/models/ModelBase.h"
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelvin {
namespace {

// A minimal model with one property. Its setter goes through SetProperty, which stores the value
// and announces the name "Count" to listeners.
class CounterModel : public ModelBase {
 public:
  int Count() const { return _count; }
  void SetCount(int v) { SetProperty(_count, v, std::string("Count")); }

 private:
  int _count = 0;
};

// Records how it is asked to redraw.
class RecordingView : public ModelControllerBase<CounterModel> {
 public:
  std::vector<std::string> draws;
  std::vector<std::string> names;

 protected:
  void Refresh(bool setup) override { draws.push_back(setup ? "setup" : "change"); }
  // Notes the name and then passes the call on. Overriding replaces the base's own handling of the
  // change, so without the forwarding the "change" redraws could be lost.
  void OnModelPropertyChanged(const std::string& name) override {
    names.push_back(name);
    ModelControllerBase<CounterModel>::OnModelPropertyChanged(name);
  }
};

class ControllerBaseTest : public ::testing::Test {
 protected:
  // The view is added to an inactive object, so each test decides when it is enabled. The raw
  // pointers refer to objects the scene owns and must not be used once a test has destroyed them.
  void SetUp() override {
    model = &scene.CreateObject("Model").AddComponent<CounterModel>();
    Frame();  // the model starts (and announces "OnValidate") before any view is there
    viewObject = &scene.CreateObject("View");
    viewObject->SetActive(false);
    view = &viewObject->AddComponent<RecordingView>();
  }
  void Frame() { scene.Update(0.016f); }

  engine::Scene scene;
  CounterModel* model = nullptr;
  engine::Object* viewObject = nullptr;
  RecordingView* view = nullptr;
};

TEST_F(ControllerBaseTest, ALaidOutViewIsDrawnOnceWhenItComesUp) {
  view->SetModel(model);
  EXPECT_TRUE(view->draws.empty()) << "an inactive view only stores its model";
  viewObject->SetActive(true);
  // Two frames let the view's start run and would also expose a draw that came one frame late.
  Frame();
  Frame();
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup"})) << "drawn when enabled, not again at its start";
  model->SetCount(3);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup", "change"}))
      << "one change, one redraw, even after subscribing at enable and start";
}

// A view made on an active object is enabled before its maker could give it anything: its start draws it
// again, now laid out, unless its model was bound in between.
TEST_F(ControllerBaseTest, AViewMadeOnAnActiveObjectIsDrawnByItsStartUnlessBoundBefore) {
  auto& shown = scene.CreateObject("Shown");
  // Both views are enabled inside AddComponent, which gives each its first "setup" with no model.
  // The second comes from the start for the unbound view and from SetModel for the bound one.
  auto& unbound = shown.AddComponent<RecordingView>();
  auto& bound = shown.AddComponent<RecordingView>();
  EXPECT_EQ(unbound.draws, (std::vector<std::string>{"setup"}));
  bound.SetModel(model);
  Frame();
  Frame();
  EXPECT_EQ(unbound.draws, (std::vector<std::string>{"setup", "setup"}));
  EXPECT_EQ(bound.draws, (std::vector<std::string>{"setup", "setup"}))
      << "made, then bound; not again at start";
}

TEST_F(ControllerBaseTest, AModelBoundBeforeTheStartIsDrawnAtOnceNotAgainByTheStartAndAgainWhenReenabled) {
  viewObject->SetActive(true);
  // Drops the draw caused by the activation, so that what follows counts from the binding.
  view->draws.clear();
  view->SetModel(model);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup"}));
  Frame();
  Frame();
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup"}));
  viewObject->SetActive(false);
  viewObject->SetActive(true);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup", "setup"}));
}

TEST_F(ControllerBaseTest, SettingAModelOnAnEnabledViewDrawsAtOnceAndSettingItAgainRedraws) {
  viewObject->SetActive(true);
  // Gets the view's start out of the way first, unlike the test above, so that the draws below can
  // only come from SetModel.
  Frame();
  view->draws.clear();
  view->SetModel(model);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup"}));
  view->SetModel(model);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup", "setup"}));
  model->SetCount(1);
  // One name for one change shows that binding the same model twice did not leave two
  // subscriptions.
  EXPECT_EQ(view->names, (std::vector<std::string>{"Count"}));
}

TEST_F(ControllerBaseTest, AnAbsentModelUnsubscribesAndDrawsNothing) {
  viewObject->SetActive(true);
  view->SetModel(model);
  view->draws.clear();
  // Clearing the model unsubscribes without a draw, so the view keeps showing what it last drew
  // until something else redraws it.
  view->SetModel(nullptr);
  EXPECT_TRUE(view->draws.empty());
  model->SetCount(5);
  EXPECT_TRUE(view->names.empty());
  EXPECT_EQ(view->BaseModel(), nullptr);
}

TEST_F(ControllerBaseTest, ADisabledViewHearsNothingAndRedrawsInFullWhenEnabled) {
  viewObject->SetActive(true);
  view->SetModel(model);
  view->SetEnabled(false);
  view->draws.clear();
  // This change is missed for good as an event. The full "setup" on enabling is what brings the
  // view up to date.
  model->SetCount(2);
  EXPECT_TRUE(view->draws.empty());
  view->SetEnabled(true);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup"}));
  model->SetCount(4);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup", "change"}));
}

TEST_F(ControllerBaseTest, ADestroyedViewLetsGoOfItsModel) {
  viewObject->SetActive(true);
  view->SetModel(model);
  // Confirms that there is a listener to lose; without it the zero below would prove nothing.
  ASSERT_EQ(model->ListenerCount(), 1u);
  scene.Destroy(*viewObject);
  scene.FlushDestroyed();
  EXPECT_EQ(model->ListenerCount(), 0u) << "the destroyed view still listens to its model";
  model->SetCount(9);  // and a change reaches no freed view (the sanitizer would see it)
  EXPECT_EQ(model->Count(), 9);
}

TEST_F(ControllerBaseTest, AModelDestroyedUnderTheViewReadsAsAbsent) {
  viewObject->SetActive(true);
  view->SetModel(model);
  scene.Destroy(model->GetObject());
  scene.FlushDestroyed();
  // The view must not keep a dangling pointer: the destroyed model reads as null. Enabling still
  // draws, so a Refresh has to cope with having no model.
  EXPECT_EQ(view->Model(), nullptr);
  view->draws.clear();
  view->SetEnabled(false);
  view->SetEnabled(true);
  EXPECT_EQ(view->draws, (std::vector<std::string>{"setup"})) << "still drawn, without a model";
}

}  // namespace
}  // namespace brelvin
