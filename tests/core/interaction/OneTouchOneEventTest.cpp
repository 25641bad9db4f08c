/*
 * Checks that one physical press, drag or release gives one event, although several paths could
 * report it. Three selectable elements count their selections through a handler list and through
 * an observable, and a subscription counts the global releases. Each test plays mouse or finger
 * input through the headless application and compares the counts.
 */
#include "core/interaction/GlobalPointerUpEvent.h"
#include "core/interaction/PointerHandler.h"
#include "engine/AppContext.h"
#include "tests/core/interaction/SelectionScene.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace brelvin {
namespace {

using engine::Vec2;
using testing::SelectionScene;

// Three elements side by side, each counting the selection events it raises through both of its outlets,
// and the global release stream counted too.
class OneTouchOneEvent : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B", "C"}) {
      // The index comes from the number of items already stored, so the elements land at x = 100,
      // 200 and 300.
      SelectableItem& item = s.AddElement(name, {100 + 100.0f * static_cast<float>(items.size()), 400});
      items.push_back(&item);
      // The name is captured as a pointer. It points to a string literal, which lasts for the
      // whole program, so it stays valid after the loop.
      item.Selected.Add([this, name](SelectableItem&) { ++raised[name]; });
      subs.push_back(
          item.SelectedObservable().Subscribe([this, name](const SelectionEventData&) { ++pushed[name]; }));
    }
    // The event is optional: it is present when an element reported the release and empty when
    // none did. The two counters keep these cases apart.
    subs.push_back(GlobalPointerUpEvent::OnPointerUpObservable(s.app->Context())
                       .Subscribe([this](const std::optional<engine::PointerEventData>& e) {
                         ++releases;
                         if (e) ++releasesWithData;
                       }));
    s.app->Frame();
  }
  // Gives the centre of an element by its index, 0 to 2. The index is not checked.
  Vec2 At(int i) { return s.app->CenterOf(s.PathOf(*items[static_cast<std::size_t>(i)])); }
  // Adds up the counts of all elements. A total of 1 together with a 1 for "B" proves that neither
  // neighbour was selected.
  int Total(const std::map<std::string, int>& counts) const {
    int n = 0;
    for (const auto& [name, count] : counts) n += count;
    return n;
  }

  SelectionScene s;
  std::vector<SelectableItem*> items;
  std::vector<engine::rx::Subscription> subs;
  std::map<std::string, int> raised, pushed;
  int releases = 0, releasesWithData = 0;
};

TEST_F(OneTouchOneEvent, OnePressIsOneSelectionAndOneReleaseIsOneRelease) {
  struct Case {
    const char* what;
    bool touch;
  };
  // Mouse and finger run against the same scene, so the counters are cleared at the start of each
  // pass.
  for (const Case c : {Case{"mouse", false}, Case{"finger", true}}) {
    SCOPED_TRACE(c.what);
    raised.clear();
    pushed.clear();
    releases = releasesWithData = 0;
    if (c.touch) {
      s.app->Platform().TouchDown(0, At(1));
      s.app->Frame();
    } else {
      s.app->PressAt(At(1));
    }
    EXPECT_EQ(raised["B"], 1) << "the press's own enter is no second press";
    EXPECT_EQ(pushed["B"], 1);
    EXPECT_EQ(Total(raised), 1);
    EXPECT_EQ(releases, 0);
    if (c.touch) {
      // Uses finger id 0 again, the same as the down, so that the two halves belong to one touch.
      s.app->Platform().TouchUp(0, At(1));
      s.app->Frame();
    } else {
      s.app->ReleaseAt(At(1));
    }
    EXPECT_EQ(releases, 1) << "the element's report and the frame handler's are one release";
    EXPECT_EQ(releasesWithData, 1) << "reported by the element, with its event";
    EXPECT_EQ(Total(pushed), 1);
  }
}

TEST_F(OneTouchOneEvent, ADragEnteringThreeElementsSelectsEachOnce) {
  // From the background left of the first element to the right of the last one, in small steps.
  const Vec2 from{At(0).x - 70, At(0).y};
  const Vec2 to{At(2).x + 20, At(2).y};
  // The press lands on the background, so each selection must come from the held pointer entering
  // an element. The total of 3 rules out a second selection while it moves on within one.
  s.app->DragFromTo(from, to, 12);
  EXPECT_EQ(raised["A"], 1);
  EXPECT_EQ(raised["B"], 1);
  EXPECT_EQ(raised["C"], 1);
  EXPECT_EQ(Total(raised), 3);
  EXPECT_EQ(Total(pushed), 3);
  EXPECT_EQ(releases, 1) << "one release at the end of the drag";
}

TEST_F(OneTouchOneEvent, AReleaseNoElementReportsIsOneAbsentRelease) {
  // Over the background, and from a pointer handler that reports its release itself.
  s.app->PressAt({400, 750});
  s.app->ReleaseAt({400, 750});
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(releasesWithData, 0);

  auto& pad = s.sheet->AddChild("Pad");
  pad.Rect().SetAnchors({0, 0}, {0, 0});
  pad.Rect().SetSizeDelta({60, 60});
  pad.Rect().SetAnchoredPosition({100, 650});
  pad.AddComponent<engine::Image>();
  // With this flag the handler reports the release itself, so its click counts as a release with
  // data although the pad is not a selectable element.
  pad.AddComponent<PointerHandler>().GenerateGlobalSelectableOpenEvent = true;
  s.app->Frame();
  // Clears the release over the background, so that the checks below count the click on the pad
  // alone.
  releases = releasesWithData = 0;
  s.app->Click(s.PathOf(pad.Rect()));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(releasesWithData, 1);
}

}  // namespace
}  // namespace brelvin
