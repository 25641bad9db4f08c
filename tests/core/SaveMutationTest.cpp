#include "SaveTestSupport.h"
#include "tests/support/TestRecords.h"

#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"
#include "core/persistence/SaveLoadError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using brelvin::Json;
using brelvin::PersistenceService;
using brelvin::SaveFormatError;
using save_test::Box;

class Mutations : public save_test::SaveFolder {
 protected:
  // A real save written by the service: boxes with negative, zero and large values, every flag both ways.
  std::string RealSave() {
    PersistenceService s(testing_support::TestRecords(), folder);
    s.SetVersion("0.1.0");
    s.AddOrUpdate(Box("CheckableModel-Bis1", -3, true, false, true));
    s.AddOrUpdate(Box("CheckableModel-Pool10", 0, false, true, false));
    s.AddOrUpdate(Box("CheckableModel-Ref\xC3\xA9", 2147483647));
    s.Save();
    std::string bytes = save_test::ReadFile(s.SavePath());
    std::filesystem::remove(s.SavePath());
    return bytes;
  }
};

TEST_F(Mutations, EveryPrefixIsRefusedKeptAsideAndChangesNothing) {
  const std::string save = RealSave();
  for (std::size_t length = 0; length < save.size(); ++length) {
    save_test::WriteFile(File("save.json"), save.substr(0, length));
    PersistenceService s(testing_support::TestRecords(), folder);
    s.AddOrUpdate(Box("CheckableModel-Before", 1));
    ASSERT_THROW(s.Load(), brelvin::SaveLoadError) << "prefix of " << length;
    ASSERT_EQ(s.DataDictionary().size(), 1u);
    const auto aside = Quarantined();
    ASSERT_TRUE(aside.has_value());
    ASSERT_EQ(save_test::ReadFile(*aside), save.substr(0, length));
    std::filesystem::remove(*aside);
  }
  save_test::WriteFile(File("save.json"), save);
  PersistenceService s(testing_support::TestRecords(), folder);
  ASSERT_NO_THROW(s.Load());
  EXPECT_EQ(s.DataDictionary().size(), 3u);
}

// Whatever one byte becomes, the save is either refused with a format error or loaded exactly as the
// changed text says: every record read back writes out as the very object the text holds.
TEST_F(Mutations, EverySingleByteChangeIsRefusedCleanlyOrLoadedExactly) {
  const std::string save = RealSave();
  int loaded = 0;
  for (std::size_t at = 0; at < save.size(); ++at) {
    for (int b = 0; b < 256; ++b) {
      if (static_cast<unsigned char>(save[at]) == b) continue;
      std::string changed = save;
      changed[at] = static_cast<char>(b);
      PersistenceService::DataMap records;
      try {
        records = PersistenceService::ParseSave(changed, testing_support::TestRecords());
      } catch (const SaveFormatError&) {
        continue;
      } catch (const std::exception& e) {
        FAIL() << "byte " << at << " set to " << b << ": " << e.what();
      }
      ++loaded;
      const Json text = Json::parse(changed);
      const Json& data = text.at("Data");
      ASSERT_EQ(data.size(), records.size()) << "byte " << at << " set to " << b;
      for (const Json& element : data) {
        const auto it = records.find(element.at("Id").get<std::string>());
        ASSERT_NE(it, records.end()) << "byte " << at << " set to " << b;
        ASSERT_EQ(testing_support::TestRecords().Write(*it->second), element)
            << "byte " << at << " set to " << b;
      }
    }
  }
  // Digits, flags' letters and id characters can change into other valid saves; some must have loaded.
  EXPECT_GT(loaded, 0);
}

}  // namespace
