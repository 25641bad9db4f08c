#include "core/persistence/CoreRecords.h"
#include "core/persistence/RecordRegistry.h"

#include <gtest/gtest.h>

namespace {

// The app registers the framework's save records once when it starts; this test program does the same before
// its first test.
class RecordsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { brelvin::RegisterCoreRecords(brelvin::RecordRegistry::Instance()); }
};

[[maybe_unused]] const ::testing::Environment* const kRecords =
    ::testing::AddGlobalTestEnvironment(new RecordsEnvironment);

}  // namespace
