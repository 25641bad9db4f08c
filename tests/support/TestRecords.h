#pragma once

namespace brelvin {
class RecordRegistry;
}
namespace engine {
class AppContext;
}

namespace testing_support {

// The save records of this test program, registered once before its first test as the app does at start-up
// (RecordsEnvironment.cpp defines both, in every program that links the test_records objects): for the save
// services and parsers a test makes on its own.
brelvin::RecordRegistry& TestRecords();

// Registers the same records in an app's own registry, for a test that builds a sheet in its scene: what the
// app does once when it starts.
void RegisterTestRecords(engine::AppContext& context);

}  // namespace testing_support
