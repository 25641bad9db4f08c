/*
 * Checks how models and collections announce changes, and how the dictionaries survive being
 * turned into lists and back. A model reports through two channels, a plain event and a
 * subscribable stream, and the tests record both in one list so that their relative order can be
 * compared. Models are created as components of a scene, whose first update starts those not yet
 * wired. The dictionary tests fill or inspect the key and value lists directly, calling the
 * serialisation hooks by hand.
 */
#include "core/models/DictionaryOfStringAndActivableFloat.h"
#include "core/models/DictionaryOfStringAndBool.h"
#include "core/models/ModelBase.h"
#include "core/models/SerializableArray.h"
#include "core/models/ValueModel.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brelvin::ModelBase;
using brelvin::SerializableArray;
using testing::ElementsAre;
using testing::IsEmpty;

// The two setters cover an int and an optional, so that "no change" is tested for absent values
// too. The using-declaration lets the tests call OnAnyChildPropertyChanged through Box.
struct Box : ModelBase {
  int count = 0;
  std::optional<bool> flag;
  void SetCount(int v) { SetProperty(count, v, "Count"); }
  void SetFlag(std::optional<bool> v) { SetProperty(flag, v, "Flag"); }
  using ModelBase::OnAnyChildPropertyChanged;
};

// Records what a model raises on its event and on its stream, in one timeline.
struct Recorder {
  // Both handlers capture this, so a Recorder must stay at its address while it is attached.
  explicit Recorder(brelvin::IModel& model)
      : token(model.PropertyChanged().Add(
            [this](const brelvin::IModel&, const std::string& n) { seen.push_back("event " + n); })),
        sub(model.PropertyObservable().Subscribe(
            [this](const std::string& n) { seen.push_back("stream " + n); })) {}
  // Declared before token and sub: the list exists before a handler can write to it and is
  // destroyed after the subscription has gone.
  std::vector<std::string> seen;
  brelvin::PropertyChangedEvent::Token token;
  engine::rx::Subscription sub;
};

TEST(ModelBase, SetPropertyRaisesOnlyOnARealChangeEventBeforeStream) {
  engine::Scene scene;
  auto& box = scene.CreateObject("Box").AddComponent<Box>();
  Recorder rec(box);
  box.SetCount(0);            // already 0
  box.SetFlag(std::nullopt);  // two absent values are equal
  EXPECT_THAT(rec.seen, IsEmpty());
  box.SetCount(4);
  // Absent to false is a real change: the optional's presence is compared, not only its truth
  // value.
  box.SetFlag(false);
  EXPECT_THAT(rec.seen, ElementsAre("event Count", "stream Count", "event Flag", "stream Flag"));
}

TEST(ModelBase, DisabledNotificationsStillAssignAndExplicitRaisesStillNotify) {
  engine::Scene scene;
  auto& box = scene.CreateObject("Box").AddComponent<Box>();
  Recorder rec(box);
  box.DisableNotifications();
  box.SetCount(7);
  EXPECT_EQ(box.count, 7);
  EXPECT_THAT(rec.seen, IsEmpty());
  // Disabling silences the notification inside SetProperty only; a direct raise still goes out on
  // both channels.
  box.RaisePropertyChanged("Manual");
  EXPECT_THAT(rec.seen, ElementsAre("event Manual", "stream Manual"));
  box.EnableNotifications();
  box.SetCount(8);
  EXPECT_EQ(rec.seen.back(), "stream Count");
}

TEST(ModelBase, RaiseWithoutHandlersStillReachesTheStream) {
  engine::Scene scene;
  auto& box = scene.CreateObject("Box").AddComponent<Box>();
  std::vector<std::string> names;
  // Only the stream is subscribed here; the event has no handler, and that must not cut the raise
  // short.
  auto sub = box.PropertyObservable().Subscribe([&](const std::string& n) { names.push_back(n); });
  box.RaisePropertyChanged("X");
  EXPECT_THAT(names, ElementsAre("X"));
}

TEST(ModelBase, StartRunsOnValidateWhichRaisesItsName) {
  engine::Scene scene;
  auto& box = scene.CreateObject("Box").AddComponent<Box>();
  std::vector<std::string> names;
  auto sub = box.PropertyObservable().Subscribe([&](const std::string& n) { names.push_back(n); });
  scene.Update(0.016f);
  scene.Update(0.016f);  // Start runs once
  EXPECT_THAT(names, ElementsAre("OnValidate"));
}

// A model wired before its first frame (the sheet's builder wires its tree at once) keeps that wiring: its
// start must not wire it again and announce a change nobody made. A quiet wiring announces nothing at all.
struct CountingBox : ModelBase {
  int wirings = 0;

 protected:
  void OnValidate() override {
    ModelBase::OnValidate();
    ++wirings;
  }
};

TEST(ModelBase, AModelWiredBeforeItsStartIsNotWiredAgainAndAQuietWiringRaisesNothing) {
  engine::Scene scene;
  auto& loud = scene.CreateObject("Loud").AddComponent<CountingBox>();
  auto& quiet = scene.CreateObject("Quiet").AddComponent<CountingBox>();
  auto& late = scene.CreateObject("Late").AddComponent<CountingBox>();
  // Attached before any wiring, so each recorder sees everything its model raises from here on.
  Recorder loudRec(loud), quietRec(quiet), lateRec(late);

  loud.Validate();
  quiet.ValidateQuietly();
  EXPECT_TRUE(loud.IsWired());
  EXPECT_TRUE(quiet.IsWired());
  EXPECT_FALSE(late.IsWired());
  EXPECT_THAT(loudRec.seen, ElementsAre("event OnValidate", "stream OnValidate"));
  EXPECT_THAT(quietRec.seen, IsEmpty());

  // The first update starts all three models, the second shows that nothing repeats. Only late
  // still needs wiring, so it alone gains a count and a pair of entries; loud keeps the pair from
  // its own Validate.
  scene.Update(0.016f);
  scene.Update(0.016f);
  EXPECT_EQ(loud.wirings, 1);
  EXPECT_EQ(quiet.wirings, 1);
  EXPECT_EQ(late.wirings, 1) << "a model nobody wired is wired by its start";
  EXPECT_THAT(loudRec.seen, ElementsAre("event OnValidate", "stream OnValidate"));
  EXPECT_THAT(quietRec.seen, IsEmpty());
  EXPECT_THAT(lateRec.seen, ElementsAre("event OnValidate", "stream OnValidate"));

  // A rewiring after the quiet one announces itself again.
  quiet.Validate();
  EXPECT_THAT(quietRec.seen, ElementsAre("event OnValidate", "stream OnValidate"));
}

TEST(ModelBase, ChildStreamFollowsTheArrayAsItWasAndAnEmptyArrayNeverEmits) {
  engine::Scene scene;
  auto& a = scene.CreateObject("A").AddComponent<Box>();
  auto& b = scene.CreateObject("B").AddComponent<Box>();
  SerializableArray<Box*> none;
  // With no children there is nothing to listen to, which the stream can state up front through
  // NeverEmits.
  EXPECT_TRUE(Box::OnAnyChildPropertyChanged(none).NeverEmits());

  SerializableArray<Box*> both{&a, &b};
  std::vector<std::string> names;
  auto sub =
      Box::OnAnyChildPropertyChanged(both).Subscribe([&](const std::string& n) { names.push_back(n); });
  both.RemoveAt(1);  // the stream keeps what the array held at the call
  a.SetCount(1);
  // b has left the array but was in it when the stream was built, so its change is still the
  // second "Count".
  b.SetCount(2);
  EXPECT_THAT(names, ElementsAre("Count", "Count"));
}

TEST(SerializableArray, EveryWriteAnnouncesOnEventThenStreamEvenARemoveOfNothing) {
  SerializableArray<int> array{1, 2};
  std::vector<std::string> seen;
  const auto token = array.CollectionChanged().Add([&] { seen.push_back("event"); });
  auto sub =
      array.CollectionChangedObservable().Subscribe([&](engine::rx::Unit) { seen.push_back("stream"); });
  // 9 is not in the array, so Remove returns false, yet it announces like a successful write.
  EXPECT_FALSE(array.Remove(9));
  ASSERT_THAT(seen, ElementsAre("event", "stream"));
  array.Set(0, 5);
  array.Add(3);
  array.Insert(0, 0);
  array.RemoveAt(1);
  array.CopyFrom(std::vector<int>{7, 8});
  array.Clear();
  // Seven writes with two entries each, counting the failed Remove. The contents go {1,2}, {5,2},
  // {5,2,3}, {0,5,2,3}, {0,2,3}, {7,8} and finally empty.
  EXPECT_EQ(seen.size(), 14u);
  EXPECT_TRUE(array.Empty());
  array.CollectionChanged().Remove(token);
  EXPECT_THROW(array.RemoveAt(0), std::out_of_range);
  // On an empty array index 0 would be the end, the last valid place to insert; 1 lies past it.
  EXPECT_THROW(array.Insert(1, 4), std::out_of_range);
}

TEST(ValueModel, HoldsItsValueAndNeverEmits) {
  brelvin::ValueModel<int> three(3);
  EXPECT_EQ(three.Value(), 3);
  std::vector<std::string> names;
  auto sub = three.PropertyObservable().Subscribe([&](const std::string& n) { names.push_back(n); });
  EXPECT_THAT(names, IsEmpty());
  EXPECT_FALSE(three.PropertyChanged().HasHandlers());
}

TEST(SerializableDictionary, WrittenAndReadBackKeepsItsEntries) {
  brelvin::DictionaryOfStringAndBool written;
  written.Add("a", true);
  written.Add("b", false);
  // Copies the entries into the parallel lists keys and values, which are what gets carried over
  // below.
  written.OnBeforeSerialize();
  ASSERT_EQ(written.keys.size(), 2u);

  brelvin::DictionaryOfStringAndBool read;
  // An entry from before the read must vanish: the lists replace the contents and are not merged
  // into them.
  read.emplace("stale", true);
  read.keys = written.keys;
  read.values = written.values;
  read.OnAfterDeserialize();
  EXPECT_EQ(read.size(), 2u);
  EXPECT_TRUE(read.at("a"));
  EXPECT_FALSE(read.at("b"));
  EXPECT_FALSE(read.contains("stale"));
}

TEST(SerializableDictionary, MismatchedListsFailWithBothCountsAndLeaveItEmpty) {
  brelvin::DictionaryOfStringAndBool d;
  d.emplace("old", true);
  d.keys = {"a", "b"};
  d.values = {true};
  try {
    d.OnAfterDeserialize();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(
        e.what(),
        "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
        "serializable.");
  }
  // The old entry is gone as well, so a failed read does not leave earlier contents behind as if
  // they had been loaded.
  EXPECT_TRUE(d.empty());
}

TEST(SerializableDictionary, ARepeatedKeyFailsAndKeepsTheEntriesBeforeIt) {
  brelvin::DictionaryOfStringAndBool d;
  // Entries go in from left to right: "a" and "b" are stored, the second "a" throws, and "c" is
  // never reached. The first "a" keeps its value true.
  d.keys = {"a", "b", "a", "c"};
  d.values = {true, false, false, true};
  EXPECT_THROW(d.OnAfterDeserialize(), std::invalid_argument);
  EXPECT_EQ(d.size(), 2u);
  EXPECT_TRUE(d.at("a"));
  EXPECT_FALSE(d.contains("c"));
}

TEST(DictionaryOfStringAndActivableFloat, GetActiveOrDefaultByEntryStateAndMissingKeyIsALookupError) {
  brelvin::DictionaryOfStringAndActivableFloat d;
  d.Add("on", brelvin::ActivableFloat(true, 0.25f));
  d.Add("off", brelvin::ActivableFloat(false, 0.75f));
  EXPECT_FLOAT_EQ(d.GetActiveOrDefault("on", 9.0f), 0.25f);
  // An inactive entry yields the caller's 9.0 and not its own 0.75. The fallback does not cover a
  // missing key, which throws.
  EXPECT_FLOAT_EQ(d.GetActiveOrDefault("off", 9.0f), 9.0f);
  EXPECT_THROW(d.GetActiveOrDefault("missing", 9.0f), std::out_of_range);
}

}  // namespace
