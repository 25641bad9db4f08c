#include "core/persistence/RecordRegistry.h"
#include "game/GameRecords.h"

#include <gtest/gtest.h>

namespace {

// The app registers every save record once when it starts; this test program does the same before its first
// test.
class RecordsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { brelvin::RegisterGameRecords(brelvin::RecordRegistry::Instance()); }
};

[[maybe_unused]] const ::testing::Environment* const kRecords =
    ::testing::AddGlobalTestEnvironment(new RecordsEnvironment);

}  // namespace
