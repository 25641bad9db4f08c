/*
 * Delivers items through subjects, operators and events, and pins down what happens when a
 * subscription ends or a subject dies in the middle of a delivery. Items go straight from OnNext
 * to the subscribers, except behind Throttle and Debounce, which arm timers on the scheduler.
 * Advance moves that clock frame by frame, so no test waits for real time.
 */
#include "engine/async/Scheduler.h"
#include "engine/rx/Rx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::async::Scheduler;
using engine::rx::BehaviorSubject;
using engine::rx::Subject;
using engine::rx::Subscription;

class Rx : public testing::Test {
 protected:
  Scheduler scheduler;
  // Advances the game clock by `seconds` in frames of `step`, running continuations as the frame loop does.
  void Advance(double seconds, double step = 0.01) {
    // Rounding may leave ten steps of 0.01 just under 0.1; the allowance keeps Advance(0.1) from
    // running an eleventh frame.
    for (double t = 0; t + 1e-9 < seconds; t += step) {
      scheduler.BeginFrame(static_cast<float>(step));
      scheduler.RunContinuations();
    }
  }
};

TEST_F(Rx, SubscribersReceiveItemsInOrderUntilDisposed) {
  Subject<std::string> s;
  std::vector<std::string> got;
  {
    auto sub = s.Subscribe([&](const std::string& v) { got.push_back(v); });
    s.OnNext("a");
    s.OnNext("b");
  }
  s.OnNext("c");
  EXPECT_THAT(got, testing::ElementsAre("a", "b"));
  EXPECT_FALSE(s.HasObservers());
}

TEST_F(Rx, DisposingDuringDeliveryIsSafeForSelfAndOthers) {
  Subject<int> s;
  std::vector<std::string> got;
  Subscription first, second, late;
  first = s.Subscribe([&](int v) {
    got.push_back("first " + std::to_string(v));
    // The callback still uses a capture after ending its own subscription, so delivery must keep
    // it alive until it returns. The second listener is ended before its turn and misses even item
    // 1.
    first.Dispose();
    second.Dispose();
  });
  second = s.Subscribe([&](int v) { got.push_back("second " + std::to_string(v)); });
  auto third = s.Subscribe([&](int v) {
    got.push_back("third " + std::to_string(v));
    // subscribing while delivering: joins for the next item only
    if (!late.IsActive()) late = s.Subscribe([&](int w) { got.push_back("late " + std::to_string(w)); });
  });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_THAT(got, testing::ElementsAre("first 1", "third 1", "third 2", "late 2"));
}

TEST_F(Rx, OperatorsComposeLazily) {
  Subject<int> a, b;
  std::vector<int> got;
  auto merged = engine::rx::Merge<int>({a, b})
                    .Where([](int v) { return v != 0; })
                    .Select([](int v) { return v * 10; })
                    .DistinctUntilChanged();
  a.OnNext(9);  // nobody subscribed yet: lost, the source is hot
  auto sub = merged.Subscribe([&](int v) { got.push_back(v); });
  // 1 gives 10; the 1 from b gives 10 again and is dropped, as repeats are judged after the merge;
  // 0 is filtered out; 2 gives 20.
  a.OnNext(1);
  b.OnNext(1);
  b.OnNext(0);
  a.OnNext(2);
  EXPECT_THAT(got, testing::ElementsAre(10, 20));
  EXPECT_TRUE(engine::rx::Merge<int>({}).NeverEmits());
}

TEST_F(Rx, ThrottleEmitsTheLastItemOnceAfterTheBurstIsQuiet) {
  Subject<std::string> s;
  std::vector<std::pair<double, std::string>> got;
  auto sub = s.AsObservable().Throttle(0.2, scheduler).Subscribe([&](const std::string& v) {
    got.push_back({scheduler.Time(), v});
  });
  s.OnNext("a");
  Advance(0.1);
  // This restarts the 0.2 s wait at 0.1, moving the due time from 0.2 to 0.3. The tolerance below
  // is one 0.01 frame plus rounding.
  s.OnNext("b");
  Advance(0.15);
  EXPECT_TRUE(got.empty()) << "0.15 s after the last item is still inside the window";
  Advance(0.1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].second, "b");
  EXPECT_NEAR(got[0].first, 0.3, 0.011);
  Advance(1);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(Rx, DisposedThrottleNeverFires) {
  Subject<int> s;
  int calls = 0;
  auto sub = s.AsObservable().Debounce(0.2, scheduler).Subscribe([&](int) { ++calls; });
  s.OnNext(1);
  // The timer is armed at this point and must not stay behind in the scheduler.
  sub.Dispose();
  Advance(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(scheduler.ArmedTimerCount(), 0u);
}

TEST_F(Rx, ThrottleFirstLetsTheFirstItemThrough) {
  Subject<int> s;
  std::vector<int> got;
  auto sub = s.AsObservable().ThrottleFirst(0.3, scheduler).Subscribe([&](int v) { got.push_back(v); });
  s.OnNext(1);
  // Dropped, not delayed: it falls inside the 0.3 s that 1 opened, while 3 comes at 0.31.
  s.OnNext(2);
  Advance(0.31);
  s.OnNext(3);
  EXPECT_THAT(got, testing::ElementsAre(1, 3));
}

TEST_F(Rx, BehaviorSubjectReplaysItsLatestValue) {
  BehaviorSubject<bool> s(false);
  std::vector<bool> got;
  s.OnNext(true);
  auto sub = s.Subscribe([&](bool v) { got.push_back(v); });
  s.OnNext(false);
  EXPECT_THAT(got, testing::ElementsAre(true, false));
}

TEST_F(Rx, EventHandlersRunInOrderAndCanBeRemoved) {
  engine::rx::Event<const std::string&> ev;
  std::vector<std::string> got;
  auto t1 = ev.Add([&](const std::string& v) { got.push_back("1" + v); });
  // The token is discarded and the handler stays, unlike a Subscription, which ends its listening
  // when destroyed.
  ev.Add([&](const std::string& v) { got.push_back("2" + v); });
  ev.Raise("x");
  ev.Remove(t1);
  ev.Raise("y");
  EXPECT_THAT(got, testing::ElementsAre("1x", "2x", "2y"));
}

// A listener whose captures own another subscription to the same subject: releasing those captures ends the
// other subscription from inside the release.
TEST_F(Rx, ReleasingAListenerThatOwnsAnotherSubscriptionIsSafe) {
  for (const bool fromInsideDelivery : {false, true}) {
    SCOPED_TRACE(fromInsideDelivery ? "disposed while delivering" : "disposed outside delivery");
    Subject<int> s;
    std::vector<std::string> got;
    auto other = std::make_shared<Subscription>(
        s.Subscribe([&](int v) { got.push_back("other " + std::to_string(v)); }));
    Subscription owner;
    // The other subscription is captured by copy, so the listener shares its ownership; owner is
    // captured by reference, as it is assigned from this very call.
    owner = s.Subscribe([&, other, fromInsideDelivery](int v) {
      got.push_back("owner " + std::to_string(v));
      if (fromInsideDelivery) owner.Dispose();
    });
    other.reset();  // the owner's captures are now the only holder of the other subscription
    // Outlives both other listeners, hence the final count of 1.
    Subscription trigger = s.Subscribe([](int) {});
    if (fromInsideDelivery) {
      s.OnNext(1);
    } else {
      s.OnNext(1);
      owner.Dispose();
    }
    s.OnNext(2);
    EXPECT_THAT(got, testing::ElementsAre("other 1", "owner 1"));
    EXPECT_EQ(s.ObserverCount(), 1u);
  }
}

TEST_F(Rx, ABehaviorSubjectFreedByAListenerFinishesTheDeliveryItStarted) {
  auto s = std::make_unique<BehaviorSubject<std::string>>("initial value, long enough to live on the heap");
  std::vector<std::string> got;
  // Subscribing replays the initial value at once; the prefix test keeps that replay from freeing
  // the subject.
  auto first = s->Subscribe([&](const std::string& v) {
    got.push_back(v);
    if (v.starts_with("next")) s.reset();
  });
  auto second = s->Subscribe([&](const std::string& v) { got.push_back(v); });
  got.clear();
  // The first listener destroys the subject before the second has its turn, so the delivery must
  // not depend on storage inside the subject.
  s->OnNext("next value, long enough to live on the heap as well");
  EXPECT_THAT(got, testing::ElementsAre("next value, long enough to live on the heap as well",
                                        "next value, long enough to live on the heap as well"));
}

TEST_F(Rx, AZeroDebounceWhoseSubscriberFeedsTheSourceWaitsForTheNextFrame) {
  Subject<int> s;
  std::vector<int> got;
  auto sub = s.AsObservable().Throttle(0, scheduler).Subscribe([&](int v) {
    got.push_back(v);
    // Were the new item delivered in the same frame, this bound would end the chain, so the test
    // would fail rather than loop forever.
    if (v < 1000) s.OnNext(v + 1);  // re-arms the timer for "now"
  });
  s.OnNext(0);
  Advance(0.01);
  EXPECT_THAT(got, testing::ElementsAre(0));
  Advance(0.01);
  EXPECT_THAT(got, testing::ElementsAre(0, 1));
}

}  // namespace
