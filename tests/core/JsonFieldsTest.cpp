/*
 * Checks how single JSON members become C++ values and how whole records are written and read back
 * by their type name. The field tests parse small literals and hand them to one reader at a time,
 * expecting a wrong kind or range to end in SaveFormatError, not in a converted value. The
 * registry test then registers a local record type with a writer and a reader function and sends
 * it through in both directions.
 */
#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordRegistry.h"
#include "tests/support/TestRecords.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using brelvin::Json;
using brelvin::SaveFormatError;
namespace json = brelvin::json;

TEST(JsonFields, IntegersOutsideInt32OrWithAFractionAreRefused) {
  struct Row {
    const char* text;
    bool ok;
    int value;
  };
  // Both int32 limits pass and the numbers one step beyond them fail. 3.0 fails although its value
  // is whole, so the written form counts too. 18446744073709551616 is 2^64, one more than an
  // unsigned 64-bit integer holds, so the parser stores it as a floating-point number.
  for (const Row& r : {Row{"0", true, 0}, Row{"-7", true, -7}, Row{"2147483647", true, INT_MAX},
                       Row{"-2147483648", true, INT_MIN}, Row{"2147483648", false, 0},
                       Row{"-2147483649", false, 0}, Row{"3.9", false, 0}, Row{"3.0", false, 0},
                       Row{"1e20", false, 0}, Row{"18446744073709551616", false, 0}, Row{"true", false, 0},
                       Row{"\"3\"", false, 0}, Row{"null", false, 0}}) {
    // The row's text goes in unquoted to become a raw JSON token; the string row brings its own
    // quotes.
    const Json object = Json::parse(std::string("{\"N\":") + r.text + "}");
    if (r.ok)
      EXPECT_EQ(json::ReadInt(object, "N"), r.value) << r.text;
    else
      EXPECT_THROW(json::ReadInt(object, "N"), SaveFormatError) << r.text;
  }
  EXPECT_THROW(json::ReadIntArray(Json::parse(R"({"A":[1,2.5]})"), "A"), SaveFormatError);
}

TEST(JsonFields, MembersOfTheWrongKindOrMissingAreRefused) {
  const Json o = Json::parse(R"({"B":1,"S":3,"Id":"","N":null,"D":"yesterday","Arr":{},"Obj":[]})");
  EXPECT_THROW(json::ReadBool(o, "B"), SaveFormatError);
  EXPECT_THROW(json::ReadBool(o, "Missing"), SaveFormatError);
  EXPECT_THROW(json::ReadString(o, "S"), SaveFormatError);
  // An explicit null counts as absent for these two readers and does not throw.
  EXPECT_FALSE(json::ReadString(o, "N").has_value());
  EXPECT_FALSE(json::ReadNullableBool(o, "N").has_value());
  EXPECT_THROW(json::ReadId(o), SaveFormatError);  // empty
  EXPECT_THROW(json::ReadDate(o, "D"), SaveFormatError);
  EXPECT_THROW(json::ReadArray(o, "Arr"), SaveFormatError);
  EXPECT_THROW(json::ReadObject(o, "Obj"), SaveFormatError);
  EXPECT_THROW(json::ReadBoolArray(Json::parse(R"({"A":[true,1]})"), "A"), SaveFormatError);
  EXPECT_THROW(json::ReadInt(Json::array(), "N"), SaveFormatError);
}

}  // namespace

namespace {

struct Unregistered : brelvin::IData {};
struct Twice : brelvin::IData {};
void WriteTwice(const Twice& d, Json& j) {
  j["Id"] = d.Id;
}
void ReadTwice(const Json& j, Twice& d) {
  d.Id = json::ReadId(j);
}

TEST(RecordRegistry, WritesTypeFirstAndRefusesWhatItDoesNotKnow) {
  auto& registry = testing_support::TestRecords();
  registry.Register<Twice>("Twice", "BrelvinTest", &WriteTwice, &ReadTwice);
  registry.Register<Twice>("Twice", "BrelvinTest", &WriteTwice, &ReadTwice);  // harmless
  Twice t;
  t.Id = "t";
  // Comparing the dumped text checks member order as well; the read below then gets "_type" in
  // second place and must still find it.
  EXPECT_EQ(registry.Write(t).dump(), R"({"_type":"Twice, BrelvinTest","Id":"t"})");
  EXPECT_EQ(registry.Read(Json::parse(R"({"Id":"t","_type":"Twice, BrelvinTest"})"))->Id, "t");
  EXPECT_THROW(registry.Write(Unregistered{}), SaveFormatError);
  // The part after the comma belongs to the key: "Twice" registered under BrelvinTest is unknown
  // under Brelvin.
  EXPECT_THROW(registry.Read(Json::parse(R"({"_type":"Twice, Brelvin","Id":"t"})")), SaveFormatError);
  EXPECT_THROW(registry.Read(Json::parse(R"({"_type":7,"Id":"t"})")), SaveFormatError);
  EXPECT_THROW(registry.Read(Json::parse(R"("Twice, BrelvinTest")")), SaveFormatError);
}

}  // namespace
