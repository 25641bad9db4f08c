/*
 * Checks tickable boxes at three levels: operations on a whole row, a single box with its
 * notifications, reset and saving, and a list that gathers boxes from an object tree. Rows are
 * written as short strings, so a case reads as a before and an after picture. The row operations
 * exist for live models and for plain values; the table runs both on the same input and expects
 * the same picture, while separate tests pin down how their notifications differ.
 */
#include "core/models/CheckableListModel.h"
#include "core/models/CheckableModel.h"
#include "core/models/CheckableModelArrayOps.h"
#include "core/persistence/CoreRecords.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::CheckableModel;
using brelvin::CheckableModelArray;
using brelvin::CheckableValue;
using brelvin::CheckableValueArray;
using testing::ElementsAre;

// A row's state written as a string: x ticked, L locked and free, X locked and ticked, . free.
std::string Draw(const std::vector<CheckableValue>& row) {
  std::string s;
  for (const auto& v : row) s += v.IsLocked ? (v.IsChecked ? 'X' : 'L') : (v.IsChecked ? 'x' : '.');
  return s;
}
// The reverse of Draw: "xL." gives a ticked box, a locked unticked one and a free one. Any other
// character also counts as free. Draw shows only tick and lock, so the number and the third field
// stay at 0 and false here.
std::vector<CheckableValue> Parse(const std::string& drawn) {
  std::vector<CheckableValue> row;
  for (char c : drawn) row.push_back(CheckableValue{0, c == 'x' || c == 'X', false, c == 'L' || c == 'X'});
  return row;
}

class Row : public testing::Test {
 protected:
  // The boxes are components of objects in the fixture's scene and the row holds only pointers to
  // them, so a row must not be used after the scene is gone. Names run Box0, Box1 and so on in row
  // order.
  CheckableModelArray Make(const std::string& drawn) {
    CheckableModelArray row;
    int i = 0;
    for (const auto& v : Parse(drawn)) {
      auto& box = scene.CreateObject("Box" + std::to_string(i++)).AddComponent<CheckableModel>();
      box.Configure(v, false, true);
      row.Add(&box);
    }
    return row;
  }
  // This member hides the free function of the same name, so the call inside needs the `::` to
  // reach it.
  static std::string Draw(const CheckableModelArray& row) {
    std::vector<CheckableValue> values;
    for (auto* box : row) values.push_back(box->CheckableValue());
    return ::Draw(values);
  }
  engine::Scene scene;
};

// `before` and `after` use the notation of Draw. `count` matters only for Count; the other
// operations leave it at 0.
struct RowCase {
  const char* before;
  enum Op { Count, First, Last } op;
  int count;
  const char* after;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case in
// readable form instead of dumping its bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.before << " op " << static_cast<int>(c.op) << " count " << c.count;
}

class RowOps : public Row, public testing::WithParamInterface<RowCase> {};

TEST_P(RowOps, MoveTheRowAsTheTracksNeed) {
  const RowCase& c = GetParam();
  // The models and the plain values must move the same way.
  CheckableModelArray models = Make(c.before);
  CheckableValueArray values(Parse(c.before));
  switch (c.op) {
    case RowCase::Count:
      brelvin::CheckCount(models, c.count);
      brelvin::CheckCount(values, c.count);
      break;
    case RowCase::First:
      brelvin::CheckFirstUnchecked(models);
      brelvin::CheckFirstUnchecked(values);
      break;
    case RowCase::Last:
      brelvin::UncheckLastChecked(models);
      brelvin::UncheckLastChecked(values);
      break;
  }
  EXPECT_EQ(Draw(models), c.after);
  EXPECT_EQ(::Draw(values.ToVector()), c.after);
}

// Count ticks the first `count` boxes and unticks the rest, with a negative count acting like 0;
// locks stay as they are, so "x.L." with 3 becomes "xxX.". First skips locked boxes: "xL." becomes
// "xLx". Last removes the end of the unbroken run of ticks at the start, not the last tick of the
// row: in "x.x" that run is only the first box, which leaves "..x".
INSTANTIATE_TEST_SUITE_P(
    Table, RowOps,
    testing::Values(RowCase{"....", RowCase::Count, 9, "xxxx"},  // more than the row: all ticked
                    RowCase{"xXxX", RowCase::Count, 0, ".L.L"},  // 0 unticks all, locked ones too
                    RowCase{"x.L.", RowCase::Count, 3, "xxX."},  // locks ignored
                    RowCase{"xxx.", RowCase::Count, -2, "...."}, RowCase{"xL.", RowCase::First, 0, "xLx"},
                    RowCase{"xxL", RowCase::First, 0, "xxL"},  // nothing free: nothing changes
                    RowCase{"", RowCase::First, 0, ""}, RowCase{"x.x", RowCase::Last, 0, "..x"},
                    RowCase{".xx", RowCase::Last, 0, ".xx"},  // leading run is empty
                    RowCase{"xxX", RowCase::Last, 0, "xxL"}, RowCase{"", RowCase::Last, 0, ""}));

TEST_F(Row, EveryBoxTouchedRaisesCheckableValueEvenWhenUnchanged) {
  CheckableModelArray row = Make("x..");
  std::vector<std::string> names;
  std::vector<engine::rx::Subscription> subs;
  for (auto* box : row)
    subs.push_back(box->PropertyObservable().Subscribe(
        [&, box](const std::string& n) { names.push_back(box->Name() + " " + n); }));
  // One box is already ticked, so the row is right before the call, yet each box is written and
  // announces itself, in row order.
  brelvin::CheckCount(row, 1);  // no box changes
  EXPECT_THAT(names, ElementsAre("Box0 CheckableValue", "Box1 CheckableValue", "Box2 CheckableValue"));
}

// Unlike the models, the values announce only real writes. The row goes "x..", "xx.", "x.." and
// ends as it began, so the two notifications are the proof that both steps happened.
TEST_F(Row, ValueArrayOpsWriteOnlyTheBoxesTheyChange) {
  CheckableValueArray values(Parse("x.."));
  int changes = 0;
  auto sub = values.CollectionChangedObservable().Subscribe([&](engine::rx::Unit) { ++changes; });
  brelvin::CheckFirstUnchecked(values);
  brelvin::UncheckLastChecked(values);
  EXPECT_EQ(changes, 2);
}

// Every field other than the tick is set to something other than its default, so one that got lost
// in the copy would show.
TEST(CheckableValue, WithIsCheckedChangesOnlyTheTick) {
  const CheckableValue v{-3, false, true, true};
  EXPECT_EQ(v.WithIsChecked(true), (CheckableValue{-3, true, true, true}));
  EXPECT_EQ(v.WithIsChecked(false), v);
}

class Box : public testing::Test {
 protected:
  // Writing and reading a record goes through the shared registry, which must know the core types
  // first. This runs before each test on the same instance, so registering again has to be
  // harmless.
  void SetUp() override { brelvin::RegisterCoreRecords(brelvin::RecordRegistry::Instance()); }
  CheckableModel& MakeBox(const std::string& name, bool persist) {
    auto& box = scene.CreateObject(name).AddComponent<CheckableModel>();
    box.Configure(5, false, false, persist);
    return box;
  }
  engine::Scene scene;
};

// Five events are expected: one from setting the unchanged state, two from the index setters, and
// one each from Check and Uncheck. Any tick is reported as index 1, so the 7 is not kept.
TEST_F(Box, SetterRaisesEveryTimeAndSelectedIndexIsTheTick) {
  auto& box = MakeBox("Pool3", true);
  std::vector<std::string> names;
  auto sub = box.PropertyObservable().Subscribe([&](const std::string& n) { names.push_back(n); });
  box.SetCheckableValue(box.CheckableValue());
  EXPECT_THAT(names, ElementsAre("CheckableValue"));
  box.SetSelectedIndex(7);
  EXPECT_EQ(box.SelectedIndex(), 1);
  EXPECT_TRUE(box.CheckableValue().IsChecked);
  box.SetSelectedIndex(0);
  EXPECT_EQ(box.SelectedIndex(), 0);
  box.Check();
  box.Uncheck();
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(box.CheckableValue().Value, 5);
}

// The box starts unticked and ResetData ticks it, so the reset tick is separate from the starting
// one. Changing ResetValue affects the next reset.
TEST_F(Box, ResetGoesBackToTheResetTickKeepingTheRest) {
  auto& box = scene.CreateObject("First").AddComponent<CheckableModel>();
  box.Configure(CheckableValue{0, false, true, true}, true, true);
  box.ResetData();
  EXPECT_EQ(box.CheckableValue(), (CheckableValue{0, true, true, true}));
  box.ResetValue = false;
  box.ResetData();
  EXPECT_FALSE(box.IsChecked());
}

TEST_F(Box, SavesUnderItsObjectNameAndLoadsTheWholeState) {
  auto& box = MakeBox("Bis2", true);
  box.SetCheckableValue(CheckableValue{-3, true, true, false});
  ASSERT_EQ(box.PersistentId(), "CheckableModel-Bis2");
  auto record = box.SaveTo();
  EXPECT_EQ(record->Id, "CheckableModel-Bis2");
  const auto json = brelvin::RecordRegistry::Instance().Write(*record);
  auto back = brelvin::RecordRegistry::Instance().Read(json);

  // The target starts with other contents and another name, so the expected state can only have
  // come from the record.
  auto& other = MakeBox("Other", true);
  other.LoadFrom(*back);
  EXPECT_EQ(other.CheckableValue(), (CheckableValue{-3, true, true, false}));
}

TEST_F(Box, ABoxThatIsNotSavedHasNoId) {
  auto& box = MakeBox("Scratch", false);
  EXPECT_FALSE(box.PersistentId().has_value());
  EXPECT_TRUE(box.SaveTo()->Id.empty());
}

struct NotABox : brelvin::IData {};

// The id is the right one on purpose: the type of the record must be refused even when its id
// matches the box.
TEST_F(Box, ARecordOfAnotherTypeIsATypeErrorAndChangesNothing) {
  auto& box = MakeBox("Refusal1", true);
  NotABox wrong;
  wrong.Id = "CheckableModel-Refusal1";
  EXPECT_THROW(box.LoadFrom(wrong), brelvin::RecordTypeError);
  EXPECT_THROW(brelvin::PersistentExtension::Load<brelvin::CheckableData>(box, wrong),
               brelvin::RecordTypeError);
  EXPECT_THROW(box.CheckRecord(wrong), brelvin::RecordTypeError);
  EXPECT_EQ(box.CheckableValue().Value, 5);
}

// B sits one level down and must still come between A and C, while the inactive Hidden is left
// out. The subscriber notes the list's size at the moment of the event; 3 shows that the list was
// filled before it was announced, and 0 would mean no event or an empty list.
TEST(CheckableListModel, GathersTheShownBoxesInTreeOrderBeforeAnnouncing) {
  engine::Scene scene;
  auto& root = scene.CreateObject("Track");
  auto& list = root.AddComponent<brelvin::CheckableListModel>();
  auto& a = root.AddChild("A").AddComponent<CheckableModel>();
  auto& group = root.AddChild("Group");
  auto& b = group.AddChild("B").AddComponent<CheckableModel>();
  auto& hidden = group.AddChild("Hidden");
  hidden.AddComponent<CheckableModel>();
  hidden.SetActive(false);
  auto& c = root.AddChild("C").AddComponent<CheckableModel>();

  std::size_t seenOnValidate = 0;
  auto sub = list.PropertyObservable().Subscribe([&](const std::string& n) {
    if (n == "OnValidate") seenOnValidate = list.Checks.Count();
  });
  list.Validate();
  EXPECT_THAT(list.Checks.ToVector(), ElementsAre(&a, &b, &c));
  EXPECT_EQ(seenOnValidate, 3u);
}

}  // namespace
