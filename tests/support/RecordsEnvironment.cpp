#include "core/persistence/RecordRegistry.h"
#include "game/GameRecords.h"
#include "tests/support/TestRecords.h"

#include <gtest/gtest.h>

namespace testing_support {

brelvin::RecordRegistry& TestRecords() {
  static brelvin::RecordRegistry registry;
  return registry;
}

void RegisterTestRecords(engine::AppContext& context) {
  brelvin::RegisterGameRecords(brelvin::RecordRegistry::Of(context));
}

}  // namespace testing_support

namespace {

// The app registers every save record once when it starts; this test program does the same before its first
// test.
class RecordsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { brelvin::RegisterGameRecords(testing_support::TestRecords()); }
};

[[maybe_unused]] const ::testing::Environment* const kRecords =
    ::testing::AddGlobalTestEnvironment(new RecordsEnvironment);

}  // namespace
