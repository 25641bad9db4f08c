/*
 * Checks that a field table attached to a plain data struct drives both writing and strict reading
 * of its JSON form. The fixture registers the struct with the shared registry before each test.
 * One test then sends a filled record out and back, and the other feeds in texts that each break a
 * single rule of the table.
 */
#include "core/persistence/RecordField.h"
#include "core/persistence/RecordRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using brelvin::Json;
using brelvin::RecordRegistry;
using brelvin::SaveFormatError;

struct TableData : brelvin::IData {
  std::int32_t Count = 0;
  bool Flag = false;
  std::optional<bool> Maybe;
  std::vector<std::int32_t> Sizes;
  std::vector<bool> Marks;
};

brelvin::RecordFields<TableData> Fields() {
  namespace f = brelvin::fields;
  // The bounds on Count are inclusive: 9 is read, while 10 and -1 are refused. Marks must hold
  // exactly two elements, so a list of one is refused.
  return {f::Int("Count", &TableData::Count, 0, 9), f::Bool("Flag", &TableData::Flag),
          f::NullableBool("Maybe", &TableData::Maybe),
          f::IntArray("Sizes", &TableData::Sizes, /*nonEmpty=*/true, /*minElement=*/1),
          f::BoolArray("Marks", &TableData::Marks, 2)};
}

class RecordFieldTest : public ::testing::Test {
 protected:
  // Runs before each test, so the same type is registered again in the singleton when both tests
  // share a process.
  void SetUp() override {
    RecordRegistry::Instance().Register<TableData>("TableData", "BrelvinTest", Fields());
  }
};

// One table gives both directions: the writer puts "Id" and then every field in table order, and the reader
// takes back exactly what was written.
TEST_F(RecordFieldTest, TheWriterAndTheReaderWalkTheSameTableInOrder) {
  TableData record;
  record.Id = "T-1";
  record.Count = 4;
  record.Flag = true;
  record.Sizes = {3, 1};
  record.Marks = {false, true};
  const Json written = RecordRegistry::Instance().Write(record);
  // Comparing the dumped text also pins the member order. Maybe was never set and is still
  // written, as null.
  EXPECT_EQ(
      written.dump(),
      R"({"_type":"TableData, BrelvinTest","Id":"T-1","Count":4,"Flag":true,"Maybe":null,"Sizes":[3,1],)"
      R"("Marks":[false,true]})");
  const auto back = RecordRegistry::Instance().Read(written);
  // A cast to a reference throws on a wrong type, which fails the test. The reference is valid
  // only while back lives.
  const auto& typed = dynamic_cast<const TableData&>(*back);
  EXPECT_EQ(typed.Id, "T-1");
  EXPECT_EQ(typed.Count, 4);
  EXPECT_TRUE(typed.Flag);
  EXPECT_EQ(typed.Maybe, std::nullopt);
  EXPECT_EQ(typed.Sizes, (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(typed.Marks, (std::vector<bool>{false, true}));
  EXPECT_EQ(RecordRegistry::Instance().Write(typed).dump(), written.dump());
}

TEST_F(RecordFieldTest, TheReaderRefusesWhatTheTableDoesNotAccept) {
  const std::string good = R"("_type":"TableData, BrelvinTest","Id":"T-1")";
  // Each case departs from an acceptable record in one field only, so a refusal can be put down to
  // that field.
  const struct {
    const char* what;
    std::string members;
  } cases[] = {
      {"a count above its range", R"(,"Count":10,"Flag":true,"Maybe":true,"Sizes":[1],"Marks":[true,true])"},
      {"a count below its range", R"(,"Count":-1,"Flag":true,"Maybe":true,"Sizes":[1],"Marks":[true,true])"},
      {"a missing field", R"(,"Count":1,"Maybe":true,"Sizes":[1],"Marks":[true,true])"},
      {"an empty list that may not be",
       R"(,"Count":1,"Flag":true,"Maybe":true,"Sizes":[],"Marks":[true,true])"},
      {"an element below its least",
       R"(,"Count":1,"Flag":true,"Maybe":true,"Sizes":[0],"Marks":[true,true])"},
      {"a list of another length", R"(,"Count":1,"Flag":true,"Maybe":true,"Sizes":[1],"Marks":[true])"},
      {"a field of another kind", R"(,"Count":1,"Flag":1,"Maybe":true,"Sizes":[1],"Marks":[true,true])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(RecordRegistry::Instance().Read(Json::parse("{" + good + c.members + "}")), SaveFormatError);
  }
  // Shows that the shared prefix is acceptable, without which the refusals above would prove
  // nothing. Count 9 and the element 1 sit right on their limits.
  EXPECT_NO_THROW(RecordRegistry::Instance().Read(Json::parse(
      "{" + good + R"(,"Count":9,"Flag":false,"Maybe":false,"Sizes":[1],"Marks":[true,false]})")));
}

}  // namespace
