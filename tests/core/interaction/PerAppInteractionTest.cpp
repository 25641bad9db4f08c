#include "core/interaction/GlobalPointerUpEvent.h"
#include "core/interaction/PointerLocker.h"
#include "engine/AppContext.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

namespace brelvin {
namespace {

// The pointer lock and the stream of releases belong to one app: locking or releasing in one app leaves a
// second app in the same process as it was.
TEST(PerAppInteraction, ThePointerLockAndTheReleasesAreEachAppsOwn) {
  testing_support::HeadlessApp a;
  testing_support::HeadlessApp b;
  PointerLocker::Instance(a.Context()).Lock();
  EXPECT_TRUE(PointerLocker::Instance(a.Context()).IsLocked());
  EXPECT_FALSE(PointerLocker::Instance(b.Context()).IsLocked());

  int releasesA = 0, releasesB = 0;
  auto subA = GlobalPointerUpEvent::OnPointerUpObservable(a.Context())
                  .Subscribe([&](const std::optional<engine::PointerEventData>&) { ++releasesA; });
  auto subB = GlobalPointerUpEvent::OnPointerUpObservable(b.Context())
                  .Subscribe([&](const std::optional<engine::PointerEventData>&) { ++releasesB; });
  GlobalPointerUpEvent::Add(a.Context(), nullptr);
  EXPECT_EQ(releasesA, 1);
  EXPECT_EQ(releasesB, 0);
}

}  // namespace
}  // namespace brelvin
