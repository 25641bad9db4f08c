// A save is skipped when its records equal those the file holds, so the comparison must see every member of
// every record kind the sheet saves: two records are equal exactly when they are written as the same bytes.
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"
#include "tests/support/TestRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using brelvin::Json;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Values near `v` of its own kind, and of the kinds a nullable member may hold.
std::vector<Json> Near(const Json& v) {
  std::vector<Json> out;
  if (v.is_boolean()) out.push_back(!v.get<bool>());
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    out.push_back(i + 1);
    out.push_back(i - 1);
  }
  if (v.is_null()) out = {true, false, 0, "x"};
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    out.push_back(s + "x");
    out.push_back(nullptr);
    // A date stays a date with one digit changed.
    for (std::size_t i = s.size(); i-- > 0;)
      if (s[i] >= '0' && s[i] <= '8') {
        std::string t = s;
        ++t[i];
        out.push_back(t);
        break;
      }
  }
  if (v.is_object())
    for (const auto& [key, member] : v.items())
      if (key != "_type")
        for (const Json& changed : Near(member)) {
          Json o = v;
          o[key] = changed;
          out.push_back(o);
        }
  if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i)
      for (const Json& changed : Near(v[i])) {
        Json a = v;
        a[i] = changed;
        out.push_back(a);
      }
    if (!v.empty()) {
      Json shorter = v;
      shorter.erase(shorter.size() - 1);
      out.push_back(shorter);
      Json longer = v;
      longer.push_back(v[0]);
      out.push_back(longer);
    }
  }
  return out;
}

TEST(RecordEquality, EveryMemberOfEveryRecordKindTakesPartInTheComparison) {
  const brelvin::RecordRegistry& registry = testing_support::TestRecords();
  Json save = Json::parse(ReadFile(std::filesystem::path(BRELVIN_SOURCE_DIR) / "fuzz" / "corpus" / "sheet" /
                                   "mid_game_ice_cream.json"));
  // The town's name is typed by the player; no seed holds one.
  save["Data"].push_back(
      Json{{"_type", "CityTitleData, Brelvin"}, {"Id", "CityTitleModel-CityTitle"}, {"Title", "Brelvin"}});
  const auto records = brelvin::PersistenceService::ParseSave(save.dump(), registry);
  ASSERT_GT(records.size(), 200u);

  std::set<std::string> kinds, changedKinds;
  for (const auto& [id, record] : records) {
    SCOPED_TRACE(id);
    const Json written = registry.Write(*record);
    const std::string kind = written["_type"].get<std::string>();
    kinds.insert(kind);
    EXPECT_TRUE(registry.Equal(*record, *registry.Read(written)));
    const auto copy = registry.Clone(*record);
    EXPECT_NE(copy.get(), record.get());
    EXPECT_TRUE(registry.Equal(*record, *copy));

    for (const auto& [key, member] : written.items()) {
      if (key == "_type") continue;
      for (const Json& changed : Near(member)) {
        Json variant = written;
        variant[key] = changed;
        std::shared_ptr<brelvin::IData> other;
        try {
          other = registry.Read(variant);
        } catch (const brelvin::SaveFormatError&) {
          continue;  // not a value this member can hold
        }
        const bool sameBytes = registry.Write(*other).dump() == written.dump();
        EXPECT_EQ(registry.Equal(*record, *other), sameBytes) << key << " = " << changed.dump();
        EXPECT_EQ(registry.Equal(*other, *record), sameBytes) << key << " = " << changed.dump();
        if (!sameBytes) changedKinds.insert(kind);
      }
    }
  }
  // Every kind the sheet writes had a member changed and compared.
  EXPECT_EQ(changedKinds, kinds);
  EXPECT_TRUE(kinds.count("CityTitleData, Brelvin"));
}

// Records of two kinds are never equal, whatever their members.
TEST(RecordEquality, RecordsOfTwoKindsDiffer) {
  const brelvin::RecordRegistry& registry = testing_support::TestRecords();
  const auto fence = registry.Read(Json::parse(
      R"({"_type":"FenceData, Brelvin","Id":"X","IsSet":false,"IsTemporary":false,"IsAllowed":true,)"
      R"("IsRoundabout":false,"IsInfested":false})"));
  const auto part = registry.Read(Json::parse(
      R"({"_type":"HousingEstatePartData, Brelvin","Id":"X","IsSet":false,"IsTemporary":false})"));
  EXPECT_FALSE(registry.Equal(*fence, *part));
  EXPECT_FALSE(registry.Equal(*part, *fence));
  EXPECT_TRUE(registry.Equal(*fence, *fence));
}

}  // namespace
