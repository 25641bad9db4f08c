/*
 * Drives a persistence service against a real folder: saving records, loading them back, falling
 * back to the backup, and handling entries that are not plain files. Most tests fill one service,
 * save, and load through a fresh one, so that what is checked comes from disk and not from memory.
 * Tables of damaged files and of odd directory entries run through one test body each. A recurring
 * rule is that a failed load leaves the service's records and the models as they were, while the
 * refused file is moved aside under another name. The last part loads records into scene models.
 */
#include "SaveTestSupport.h"
#include "tests/support/TestRecords.h"

#include "core/models/CheckableModel.h"
#include "core/persistence/GameSave.h"
#include "core/persistence/IPersistent.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordField.h"
#include "core/persistence/RecordRegistry.h"
#include "core/persistence/SaveLoadError.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using brelvin::CheckableData;
using brelvin::CheckableModel;
using brelvin::CheckableValue;
using brelvin::PersistenceService;
using brelvin::SaveLoadError;
using brelvin::SaveRecoveredError;
using save_test::Box;
using save_test::ReadFile;
using save_test::WriteFile;
using testing::HasSubstr;
using IPersistentList = std::vector<brelvin::IPersistent*>;

// A record type of another module, to stand for a game record reaching a box.
struct OtherData : brelvin::IData {
  int X = 0;
};
// This pair handles Id itself, unlike the field list in CountedFields, which names no Id although
// its records are found by id after a load.
void WriteOther(const OtherData& d, brelvin::Json& j) {
  j["Id"] = d.Id;
  j["X"] = d.X;
}
void ReadOther(const brelvin::Json& j, OtherData& d) {
  d.Id = brelvin::json::ReadId(j);
  d.X = brelvin::json::ReadInt(j, "X");
}

class Persistence : public save_test::SaveFolder {
 protected:
  // Runs before every test, so the same registration is repeated against TestRecords and relies on
  // an identical repeat being accepted.
  void SetUp() override {
    SaveFolder::SetUp();
    testing_support::TestRecords().Register<OtherData>("OtherData", "BrelvinTest", &WriteOther, &ReadOther);
  }
  // Each call gives a new service over the same folder, which acts like a restart of the game. The
  // version is fixed because it is part of the saved text and would otherwise disturb exact
  // comparisons.
  std::unique_ptr<PersistenceService> Service() {
    auto s = std::make_unique<PersistenceService>(testing_support::TestRecords(), folder);
    s->SetVersion("1.2.3");
    return s;
  }
  // The ids and box values of a service's records.
  static std::map<std::string, int> Values(const PersistenceService& s) {
    // A record that is not a box appears as -1000 and is not skipped, so comparing with an
    // expected map also notices foreign records.
    std::map<std::string, int> out;
    for (const auto& [id, r] : s.DataDictionary()) {
      if (const auto* box = dynamic_cast<const CheckableData*>(r.get()))
        out[id] = box->CheckableValue.Value;
      else
        out[id] = -1000;
    }
    return out;
  }
};

// The adjacent literals join into one line without spaces. The comparison is byte for byte, so
// member order and the absence of whitespace are part of the format.
constexpr const char* kSmallSave =
    R"({"_type":"GameSave, BrelvinCore","Version":"1.2.3","Data":[{"_type":"CheckableData, BrelvinCore",)"
    R"("Id":"CheckableModel-Bis1","CheckableValue":{"_type":"CheckableValue, BrelvinCore","Value":-3,)"
    R"("IsChecked":true,"IsTemporary":false,"IsLocked":true}},{"_type":"OtherData, BrelvinTest","Id":"Other-1",)"
    R"("X":7}]})";

TEST_F(Persistence, WritesTheExactLayout) {
  auto sp = Service();
  auto& s = *sp;
  // The flags are checked, temporary and locked in that order, as the IsChecked, IsTemporary and
  // IsLocked members of the expected text show.
  s.AddOrUpdate(Box("CheckableModel-Bis1", -3, true, false, true));
  auto other = std::make_shared<OtherData>();
  other->Id = "Other-1";
  other->X = 7;
  s.AddOrUpdate(other);
  s.Save();
  EXPECT_EQ(ReadFile(s.SavePath()), kSmallSave);
}

TEST_F(Persistence, AnEmptyServiceWritesAnEmptyDataArray) {
  auto sp = Service();
  auto& s = *sp;
  s.Save();
  EXPECT_EQ(ReadFile(s.SavePath()), R"({"_type":"GameSave, BrelvinCore","Version":"1.2.3","Data":[]})");
}

TEST_F(Persistence, SavedRecordsLoadBackEqualAndASecondSaveIsTheSameBytes) {
  auto sp = Service();
  auto& s = *sp;
  // Values run from -50 to 67, and the remainders turn into flags, so the boxes carry many
  // different combinations, negative values included.
  for (int i = 0; i < 40; ++i)
    s.AddOrUpdate(Box("CheckableModel-B" + std::to_string(i), i * 3 - 50, i % 2, i % 3, i % 5));
  // Box 7 held 7 * 3 - 50 = -29. The same id overwrites it with 99, which is why the count below
  // stays at 40.
  s.AddOrUpdate(Box("CheckableModel-B7", 99));  // replaces
  s.Save();
  const std::string first = ReadFile(s.SavePath());

  auto loadedp = Service();
  auto& loaded = *loadedp;
  loaded.Load();
  ASSERT_EQ(loaded.DataDictionary().size(), 40u);
  for (const auto& [id, r] : s.DataDictionary()) {
    const auto& a = dynamic_cast<const CheckableData&>(*r);
    const auto& b = dynamic_cast<const CheckableData&>(*loaded.Find(id));
    EXPECT_EQ(a.CheckableValue, b.CheckableValue) << id;
  }
  EXPECT_EQ(dynamic_cast<const CheckableData&>(*loaded.Find("CheckableModel-B7")).CheckableValue.Value, 99);
  // Nothing has changed since the load, so the file must hold the same bytes afterwards.
  loaded.Save();
  EXPECT_EQ(ReadFile(s.SavePath()), first);
}

// The file's identity: a write replaces it (a new inode through the rename), so an unchanged one was left
// alone.
struct FileIdentity {
  ino_t inode = 0;
  std::int64_t modified = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::filesystem::path& path) {
  // lstat describes the entry itself; stat would follow a link and report its target.
  struct stat st {};
  // A missing file gives the all-zero identity, which differs from that of a file just written.
  if (::lstat(path.c_str(), &st) != 0) return {};
  // Joins seconds and nanoseconds into one number, so 2 s and 5 ns become 2000000005. The cast
  // comes before the multiplication so that it is done in 64 bits.
  return {st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A record whose "Note" counts how often it is written: what a save serialises.
struct CountedData : brelvin::IData {
  std::int32_t N = 0;
  std::optional<std::string> Note;
};
// At namespace scope so that the captureless writer below can reach it. It keeps counting across
// saves, so a test has to reset it before relying on it.
int countedWrites = 0;
brelvin::RecordFields<CountedData> CountedFields() {
  return {
      brelvin::fields::Int("N", &CountedData::N),
      brelvin::fields::Custom(
          "Note", &CountedData::Note,
          [](brelvin::Json& j, const std::string& key, const std::optional<std::string>& note) {
            // Counted before the value is looked at, so an absent note counts as a write too.
            ++countedWrites;
            brelvin::json::WriteString(j, key, note);
          },
          [](const brelvin::Json& j, const std::string& key) { return brelvin::json::ReadString(j, key); })};
}
// Makes a new object on every call, so two equal records never share an address and only a
// comparison of their contents can find them equal.
std::shared_ptr<CountedData> Counted(const std::string& id, int n, std::optional<std::string> note = {}) {
  auto d = std::make_shared<CountedData>();
  d->Id = id;
  d->N = n;
  d->Note = std::move(note);
  return d;
}

// The records a save holds are compared with those the file was written with or loaded from, member by
// member: an unchanged save is not even serialised, and a change of any member, a new record or one changed
// in place is written.
TEST_F(Persistence, AnUnchangedSaveIsNotSerialisedAndEveryChangedMemberIsWritten) {
  testing_support::TestRecords().Register<CountedData>("CountedData", "BrelvinTest", CountedFields());
  countedWrites = 0;
  auto sp = Service();
  auto& s = *sp;
  s.AddOrUpdate(Counted("Counted-1", 1, "a"));
  s.AddOrUpdate(Box("CheckableModel-A", 1));
  EXPECT_TRUE(s.Save()) << "no file yet: a new game is written";
  EXPECT_EQ(countedWrites, 1);
  s.AddOrUpdate(Counted("Counted-1", 1, "a"));  // equal, though another object
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(countedWrites, 1) << "an unchanged save serialises nothing";

  // The second service has written nothing itself; it must take the loaded records as its picture
  // of the file.
  auto loadedp = Service();
  auto& loaded = *loadedp;
  loaded.Load();
  EXPECT_FALSE(loaded.Save()) << "what was loaded is what the file holds";
  EXPECT_EQ(countedWrites, 1);

  struct Step {
    const char* name;
    std::function<void(PersistenceService&)> change;
    int n;  // the value of Counted-1 the file holds afterwards
  };
  // The steps build on one another, because they all act on the same service. The first sets N to
  // 2, so the second changes the note alone; the box step keeps the value 1 and only turns the
  // checked flag on. The last step writes through the pointer from Find without calling
  // AddOrUpdate, so the service can notice it only if its picture of the file does not share that
  // object.
  const Step steps[] = {
      {"an int member", [](PersistenceService& p) { p.AddOrUpdate(Counted("Counted-1", 2, "a")); }, 2},
      {"a string member", [](PersistenceService& p) { p.AddOrUpdate(Counted("Counted-1", 2, "b")); }, 2},
      {"a string member made absent", [](PersistenceService& p) { p.AddOrUpdate(Counted("Counted-1", 2)); },
       2},
      {"a box's nested state", [](PersistenceService& p) { p.AddOrUpdate(Box("CheckableModel-A", 1, true)); },
       2},
      {"a new record", [](PersistenceService& p) { p.AddOrUpdate(Counted("Counted-2", 0)); }, 2},
      {"a record changed in place",
       [](PersistenceService& p) { dynamic_cast<CountedData&>(*p.Find("Counted-1")).N = 7; }, 7},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(loaded);
    EXPECT_TRUE(loaded.Save());
    EXPECT_FALSE(loaded.Save()) << "and once written, it is the file";
    // Reads the file through a service of its own, since the one under test would show the new
    // value whether or not it had reached the disk.
    auto checkp = Service();
    checkp->Load();
    EXPECT_EQ(dynamic_cast<const CountedData&>(*checkp->Find("Counted-1")).N, step.n);
  }
}

TEST_F(Persistence, AnUnchangedSaveWritesNothingAndAnyChangeOrALostFileIsWritten) {
  auto sp = Service();
  auto& s = *sp;
  s.AddOrUpdate(Box("CheckableModel-A", 1));
  EXPECT_TRUE(s.Save());
  // Taken right after the write; comparing it later shows that the unchanged save did not even
  // replace the file with an identical one.
  const FileIdentity written = IdentityOf(s.SavePath());
  EXPECT_FALSE(s.Save()) << "the same records again";
  EXPECT_EQ(IdentityOf(s.SavePath()), written);
  EXPECT_FALSE(std::filesystem::exists(s.BackupPath())) << "nothing was rotated";

  s.AddOrUpdate(Box("CheckableModel-A", 2));
  EXPECT_TRUE(s.Save()) << "a changed value";
  EXPECT_FALSE(s.Save());

  // The file is the player's game: whatever happened to it since, it is written again.
  struct Case {
    const char* name;
    void (*change)(const std::filesystem::path&);
  };
  // The records in memory stay the same in all three cases, so comparing records alone would skip
  // the save. The state of the file on disk has to count as well.
  const Case cases[] = {
      {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
      {"replaced by other bytes of the same length",
       [](const std::filesystem::path& p) {
         // Changes the middle byte to 'x', or to 'y' if it already is 'x', so the text always
         // differs while its length does not. A check of the size alone would miss it.
         std::string text = ReadFile(p);
         text[text.size() / 2] = text[text.size() / 2] == 'x' ? 'y' : 'x';
         // Removing first means the bytes arrive in a newly created file and not by overwriting
         // the one the service wrote.
         std::filesystem::remove(p);
         WriteFile(p, text);
       }},
      {"truncated", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the damage: the save has to bring back exactly these bytes, and the one after
    // it must then find nothing to do.
    const std::string good = ReadFile(s.SavePath());
    c.change(s.SavePath());
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(ReadFile(s.SavePath()), good);
    EXPECT_FALSE(s.Save());
  }

  // What a load read is what the file holds: saving it unchanged writes nothing, a change is written.
  auto loadedp = Service();
  auto& loaded = *loadedp;
  loaded.Load();
  const FileIdentity before = IdentityOf(loaded.SavePath());
  EXPECT_FALSE(loaded.Save());
  EXPECT_EQ(IdentityOf(loaded.SavePath()), before);
  loaded.AddOrUpdate(Box("CheckableModel-B", 5));
  EXPECT_TRUE(loaded.Save());
  auto again = Service();
  again->Load();
  EXPECT_EQ(Values(*again), (std::map<std::string, int>{{"CheckableModel-A", 2}, {"CheckableModel-B", 5}}));

  // Another version, or another folder, is another file to write.
  loaded.SetVersion("1.2.4");
  // The records are the same, but the version is written into the file, so its content would
  // differ.
  EXPECT_TRUE(loaded.Save());
  const auto elsewhere = folder / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  loaded.SetDataFolder(elsewhere);
  // Neither records nor version changed this time. What is known about the file in the old folder
  // must not count for the new one, which is still empty.
  EXPECT_TRUE(loaded.Save());
  EXPECT_TRUE(std::filesystem::exists(elsewhere / PersistenceService::FileName));
}

TEST_F(Persistence, NoFileLoadsNothingAndKeepsTheRecords) {
  auto sp = Service();
  auto& s = *sp;
  s.AddOrUpdate(Box("CheckableModel-A", 1));
  // A missing file with no backup is the normal first start: no error, no records dropped, and
  // nothing created in the folder.
  EXPECT_NO_THROW(s.Load());
  EXPECT_EQ(Values(s), (std::map<std::string, int>{{"CheckableModel-A", 1}}));
  EXPECT_THAT(save_test::FileNames(folder), testing::IsEmpty());
}

TEST_F(Persistence, ARecordWithoutIdIsRefusedBeforeItCanSpoilTheFile) {
  auto sp = Service();
  auto& s = *sp;
  EXPECT_THROW(s.AddOrUpdate(Box("", 1)), std::invalid_argument);
  EXPECT_THROW(s.AddOrUpdate(nullptr), std::invalid_argument);
  // Both refusals happen before anything is stored, so no partial entry stays behind to fail a
  // later save or load.
  EXPECT_TRUE(s.DataDictionary().empty());
}

TEST_F(Persistence, AnIdThatIsNotUtf8DoesNotStopTheGameFromSaving) {
  auto sp = Service();
  auto& s = *sp;
  // The byte FF cannot occur in UTF-8. It is written as the replacement character U+FFFD, whose
  // bytes are EF BF BD, so the record comes back under a different id, while its value and the
  // other record are unharmed.
  s.AddOrUpdate(Box("CheckableModel-\xFF", 1));
  s.AddOrUpdate(Box("CheckableModel-A", 2));
  ASSERT_NO_THROW(s.Save());
  auto loadedp = Service();
  auto& loaded = *loadedp;
  ASSERT_NO_THROW(loaded.Load());
  EXPECT_EQ(Values(loaded),
            (std::map<std::string, int>{{"CheckableModel-A", 2}, {"CheckableModel-\xEF\xBF\xBD", 1}}));
}

TEST_F(Persistence, ServiceWithoutFolderRefusesToSaveOrLoad) {
  // Built without registry and folder. Using it that way is a caller's mistake and raises
  // std::logic_error, not one of the load errors.
  PersistenceService s;
  EXPECT_THROW(s.Save(), std::logic_error);
  EXPECT_THROW(s.Load(), std::logic_error);
}

// ---------------------------------------------------------------------------------------------------------
// Bad input. Each row: the file's bytes, the text its error must hold. The service held a record before;
// it must hold exactly that afterwards, and the file must be kept aside byte for byte.

std::string SaveWith(const std::string& records) {
  // Puts the records in as raw text without escaping, so a row can pass malformed or badly encoded
  // content straight into the file.
  return R"({"_type":"GameSave, BrelvinCore","Version":"1","Data":[)" + records + "]}";
}
// The value is a string and not an int, so that rows can write numbers such as 3.9 or 1e400 that
// an int could not carry.
std::string BoxRecord(const std::string& id, const std::string& value) {
  return R"({"_type":"CheckableData, BrelvinCore","Id":")" + id +
         R"(","CheckableValue":{"_type":"CheckableValue, BrelvinCore","Value":)" + value +
         R"(,"IsChecked":true,"IsTemporary":false,"IsLocked":false}})";
}

struct BadFile {
  const char* name;
  // A function, so that the inputs of several megabytes are built only when their row runs and not
  // while the table is set up.
  std::function<std::string()> bytes;
  const char* error;
  bool throughModels = false;  // the failure shows only against the sheet's models
  // Not a file holding `bytes` but this entry at "save.json" (a link points at a file holding them).
  std::optional<save_test::Odd> odd = std::nullopt;
};

std::vector<BadFile> BadFiles() {
  // The rows capture this by value because they run after BadFiles has returned. Truncated cuts
  // the last 9 characters, "false}}]}", so its text stops right after "IsLocked": with no value.
  // Of the number rows, 1e20 still fits a double and fails at the integer check, whereas 1e400
  // fits no double and already fails in the parser.
  const std::string good = SaveWith(BoxRecord("CheckableModel-A", "4"));
  return {
      {"Truncated", [good] { return good.substr(0, good.size() - 9); }, "not valid JSON"},
      {"Empty", [] { return std::string(); }, "not valid JSON"},
      {"NotJson", [] { return std::string("Hello, this is not a save"); }, "not valid JSON"},
      {"InvalidUtf8", [] { return SaveWith(BoxRecord("CheckableModel-\xC3\x28", "4")); }, "UTF-8"},
      {"TopLevelArray", [] { return std::string("[1,2,3]"); }, "not a JSON object"},
      {"TopLevelOfAnotherType",
       [] { return std::string(R"({"_type":"CheckableData, BrelvinCore","Version":"1","Data":[]})"); },
       "has the type"},
      {"MissingTopType", [] { return std::string(R"({"Version":"1","Data":[]})"); }, "has no \"_type\""},
      {"UnknownRecordType", [] { return SaveWith(R"({"_type":"HouseData, Brelvin","Id":"x"})"); },
       "unknown record type \"HouseData, Brelvin\""},
      {"MissingRecordType", [] { return SaveWith(R"({"Id":"CheckableModel-A","CheckableValue":{}})"); },
       "a record has no \"_type\""},
      {"BoxStateOfAnotherType",
       [] {
         // The record itself has the right type and all its members; only the state nested inside
         // it names another registered type, so that alone can cause the refusal.
         return SaveWith(
             R"({"_type":"CheckableData, BrelvinCore","Id":"CheckableModel-A","CheckableValue":)"
             R"({"_type":"OtherData, BrelvinTest","Value":1,"IsChecked":true,"IsTemporary":false,)"
             R"("IsLocked":false}})");
       },
       "box state has the type"},
      {"WrongRecordTypeForItsModel",
       [] { return SaveWith(R"({"_type":"OtherData, BrelvinTest","Id":"CheckableModel-A","X":1})"); },
       "is a OtherData, not a CheckableData", true},
      {"AbsentId",
       [] {
         // All but the Id is present and well formed, which separates this case from the null id
         // in the next row.
         return SaveWith(
             R"({"_type":"CheckableData, BrelvinCore","CheckableValue":{"_type":"CheckableValue, )"
             R"(BrelvinCore","Value":1,"IsChecked":true,"IsTemporary":false,"IsLocked":false}})");
       },
       "a record has no id"},
      {"NullId", [] { return SaveWith(R"({"_type":"OtherData, BrelvinTest","Id":null,"X":1})"); },
       "a record has no id"},
      {"RepeatedId",
       [] { return SaveWith(BoxRecord("CheckableModel-A", "1") + "," + BoxRecord("CheckableModel-A", "2")); },
       "two records have the id \"CheckableModel-A\""},
      {"Fraction", [] { return SaveWith(BoxRecord("CheckableModel-A", "3.9")); }, "not a 32-bit integer"},
      {"Huge", [] { return SaveWith(BoxRecord("CheckableModel-A", "1e20")); }, "not a 32-bit integer"},
      {"TwoToThe31", [] { return SaveWith(BoxRecord("CheckableModel-A", "2147483648")); },
       "not a 32-bit integer"},
      {"BeyondDouble", [] { return SaveWith(BoxRecord("CheckableModel-A", "1e400")); }, "not valid JSON"},
      {"DeepNesting",
       [] {
         // The brackets balance, so the syntax is correct and only the depth is wrong. At about
         // 400,000 characters the text is also far smaller than the file two rows below that is
         // refused for its size.
         return R"({"_type":"GameSave, BrelvinCore","Version":)" + std::string(200000, '[') +
                std::string(200000, ']') + R"(,"Data":[]})";
       },
       "nests deeper than 64"},
      {"SeveralMegabytes",
       [] {
         // Six megabytes of text in a member nobody reads, then a record that is wrong at the very end.
         return R"({"_type":"GameSave, BrelvinCore","Version":")" + std::string(6 << 20, 'v') +
                R"(","Data":[)" + BoxRecord("CheckableModel-A", "1") +
                R"(,{"_type":"Nope, Brelvin","Id":"n"}]})";
       },
       "unknown record type"},
      {"LargerThanASaveCanBe", [] { return std::string(17 << 20, ' '); }, "more than a save can be"},
      // Opening a FIFO for reading waits for a writer: start-up would hang for ever.
      {"Fifo", [good] { return good; }, "not a regular file", false, save_test::Odd::Fifo},
      {"Folder", [good] { return good; }, "not a regular file", false, save_test::Odd::Folder},
      // Even a link to a good save is not followed: the app never reads or writes through a link.
      {"SymbolicLink", [good] { return good; }, "symbolic link", false, save_test::Odd::Link},
  };
}

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BadFile. Failures then show the row's name and not a dump of the object.
void PrintTo(const BadFile& row, std::ostream* os) {
  *os << row.name;
}

class BadInput : public Persistence, public testing::WithParamInterface<BadFile> {};

TEST_P(BadInput, IsRefusedKeptAsideAndChangesNothing) {
  const BadFile& row = GetParam();
  const std::string bytes = row.bytes();
  // A subfolder, so the link's target is not itself an entry beside the save.
  const auto elsewhere = folder / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  if (row.odd) {
    // Written for every odd kind, though only the link points at it. For a FIFO or a folder it is
    // simply a file that must stay unchanged.
    WriteFile(elsewhere / "linked.json", bytes);
    save_test::MakeOdd(*row.odd, File("save.json"), elsewhere / "linked.json");
  } else {
    WriteFile(File("save.json"), bytes);
  }

  engine::Scene scene;
  // The object name "A" gives the model the id CheckableModel-A, which the rows use for their box
  // records.
  auto& box = scene.CreateObject("A").AddComponent<CheckableModel>();
  box.Configure(5, false, false, true);
  IPersistentList models{&box};

  auto sp = Service();
  auto& s = *sp;
  // Stored before the load, with an id none of the rows use, so both a lost record and an added
  // one show up in the comparison below.
  s.AddOrUpdate(Box("CheckableModel-Before", 11));
  const auto started = std::chrono::steady_clock::now();
  try {
    // Most rows fail in parsing, where models play no part. Only the flagged one reads well and
    // fails when its record meets the box.
    if (row.throughModels)
      s.LoadInto(models);
    else
      s.Load();
    FAIL() << "loaded";
  } catch (const SaveRecoveredError& e) {
    // This handler stands first so that a reported recovery cannot pass for the plain failure
    // expected below.
    FAIL() << "recovered from a backup that does not exist: " << e.what();
  } catch (const SaveLoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr(row.error));
    EXPECT_THAT(e.what(), HasSubstr("kept as"));
    EXPECT_THAT(e.what(), HasSubstr("there is no " + s.BackupPath().string()));
  }
  // Bounds the time of a refusal, which matters for the deeply nested and the very large rows.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(Values(s), (std::map<std::string, int>{{"CheckableModel-Before", 11}}));
  EXPECT_EQ(box.CheckableValue().Value, 5);
  EXPECT_FALSE(std::filesystem::exists(File("save.json")));
  const auto aside = Quarantined();
  ASSERT_TRUE(aside.has_value());
  if (!row.odd) {
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, and some
    // are megabytes long.
    EXPECT_TRUE(ReadFile(*aside) == bytes);
    return;
  }
  // Kept aside as it was, and out of the way of the next save.
  EXPECT_TRUE(save_test::IsOdd(*row.odd, *aside, elsewhere / "linked.json"));
  // symlink_status looks at the entry itself. Plain exists follows links, so it would report a
  // dangling link as absent.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File("save.json"))));
  s.Save();
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File("save.json"))));
  // The save after the failed load created a regular file at save.json; had it written through the
  // link, these bytes would have changed.
  EXPECT_EQ(ReadFile(elsewhere / "linked.json"), bytes);
  auto againp = Service();
  EXPECT_NO_THROW(againp->Load());
  EXPECT_EQ(Values(*againp), (std::map<std::string, int>{{"CheckableModel-Before", 11}}));
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so a new row's name has to follow that.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(BadFiles()),
                         [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------------
// The backup.

TEST_F(Persistence, EachSaveKeepsThePreviousFileAsTheBackup) {
  auto sp = Service();
  auto& s = *sp;
  s.AddOrUpdate(Box("CheckableModel-A", 1));
  s.Save();
  EXPECT_FALSE(std::filesystem::exists(s.BackupPath()));
  const std::string first = ReadFile(s.SavePath());
  // The value has to change, since an unchanged save writes nothing and would therefore not rotate
  // the first file into the backup.
  s.AddOrUpdate(Box("CheckableModel-A", 2));
  s.Save();
  EXPECT_EQ(ReadFile(s.BackupPath()), first);
  // The exact list also shows that no temporary file is left behind.
  EXPECT_THAT(save_test::FileNames(folder), testing::ElementsAre("save.json", "save.json.bak"));
}

TEST_F(Persistence, AnUnreadableFileFallsBackToTheBackupAndNamesBothFiles) {
  {
    // Two saves with different values leave A = 2 in save.json and A = 1 in the backup, so the
    // value loaded later tells which file it came from.
    auto sp = Service();
    auto& s = *sp;
    s.AddOrUpdate(Box("CheckableModel-A", 1));
    s.Save();
    s.AddOrUpdate(Box("CheckableModel-A", 2));
    s.Save();
  }
  const std::string good = ReadFile(File("save.json.bak"));
  WriteFile(File("save.json"), "{\"_type\":\"GameSave, Brelv");

  auto sp = Service();
  auto& s = *sp;
  // Unlike after a failed load, this record must disappear: a recovery replaces the service's
  // contents with those of the backup.
  s.AddOrUpdate(Box("CheckableModel-Z", 9));
  try {
    s.Load();
    FAIL() << "no error";
  } catch (const SaveRecoveredError& e) {
    const auto aside = Quarantined();
    ASSERT_TRUE(aside.has_value());
    EXPECT_THAT(e.what(), HasSubstr("kept as " + aside->string()));
    EXPECT_THAT(e.what(), HasSubstr("loaded from " + s.BackupPath().string()));
    EXPECT_EQ(ReadFile(*aside), "{\"_type\":\"GameSave, Brelv");
  }
  EXPECT_EQ(Values(s), (std::map<std::string, int>{{"CheckableModel-A", 1}}));

  // The next save must not put anything unreadable in place of the good backup.
  s.Save();
  EXPECT_EQ(ReadFile(s.BackupPath()), good);
  auto againp = Service();
  auto& again = *againp;
  EXPECT_NO_THROW(again.Load());
  EXPECT_EQ(Values(again), (std::map<std::string, int>{{"CheckableModel-A", 1}}));
}

TEST_F(Persistence, WhenTheBackupIsUnreadableTooNothingChanges) {
  WriteFile(File("save.json"), "garbage");
  // Valid JSON but not an object, so the backup is refused for another reason than the main file.
  WriteFile(File("save.json.bak"), "[]");
  auto sp = Service();
  auto& s = *sp;
  s.AddOrUpdate(Box("CheckableModel-Z", 9));
  try {
    s.Load();
    FAIL() << "no error";
  } catch (const SaveRecoveredError&) {
    FAIL() << "recovered from an unreadable backup";
  } catch (const SaveLoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr("kept as"));
    EXPECT_THAT(e.what(), HasSubstr(s.BackupPath().string() + " could not be read either"));
  }
  EXPECT_EQ(Values(s), (std::map<std::string, int>{{"CheckableModel-Z", 9}}));
  // The main file is moved aside, but an unreadable backup that is a plain file stays where it is.
  EXPECT_EQ(ReadFile(File("save.json.bak")), "[]");
}

TEST_F(Persistence, AMissingFileWithABackupLoadsTheBackup) {
  {
    auto sp = Service();
    auto& s = *sp;
    s.AddOrUpdate(Box("CheckableModel-A", 3));
    s.Save();
  }
  // Leaves the only copy of the game under the backup's name, with no save.json at all.
  std::filesystem::rename(File("save.json"), File("save.json.bak"));
  auto sp = Service();
  auto& s = *sp;
  // The exception is thrown although the records did load, as the next check shows, so a caller
  // must not take it to mean that nothing was loaded.
  EXPECT_THROW(s.Load(), SaveRecoveredError);
  EXPECT_EQ(Values(s), (std::map<std::string, int>{{"CheckableModel-A", 3}}));
}

// ---------------------------------------------------------------------------------------------------------
// Odd entries where the save writes: "save.json.tmp", "save.json.bak.tmp", "save.json.bak" and "save.json"
// itself. Each row puts one there; two saves in a row must both go through, write nothing through a link,
// and leave the entry as it was, moved aside.

struct InTheWay {
  const char* at;
  save_test::Odd kind;
};

void PrintTo(const InTheWay& row, std::ostream* os) {
  *os << row.at << " " << save_test::OddName(row.kind);
}

class OddEntryInTheWay : public Persistence, public testing::WithParamInterface<InTheWay> {};

TEST_P(OddEntryInTheWay, IsSetAsideAndTheSaveGoesThrough) {
  const InTheWay& row = GetParam();
  // The file a link row points at. Any write through the link would change its text.
  const auto victim = folder / "elsewhere" / "victim.txt";
  std::filesystem::create_directory(folder / "elsewhere");
  WriteFile(victim, "not the app's");
  {
    auto sp = Service();
    sp->AddOrUpdate(Box("CheckableModel-A", 1));
    sp->Save();
  }
  const std::string first = ReadFile(File("save.json"));
  // Keeps the backup's place free for the rows that need it; remove simply returns false when
  // there is nothing there.
  std::filesystem::remove(File("save.json.bak"));
  // Only the save.json row needs this place empty. The others keep the real file, so their first
  // save has something to rotate.
  if (std::string(row.at) == "save.json") std::filesystem::remove(File("save.json"));
  save_test::MakeOdd(row.kind, File(row.at), victim);

  auto sp = Service();
  auto& s = *sp;
  // The values 2 and 3 differ from each other and from the saved 1, so that neither save is
  // skipped as unchanged.
  s.AddOrUpdate(Box("CheckableModel-A", 2));
  ASSERT_NO_THROW(s.Save());
  s.AddOrUpdate(Box("CheckableModel-A", 3));
  ASSERT_NO_THROW(s.Save());

  EXPECT_EQ(ReadFile(victim), "not the app's");
  // Saving sets entries aside as ".stale-", loading as ".corrupt-". Exactly one match after two
  // saves means that the second met nothing odd any more. The prefix "save.json.stale-" does not
  // match a name starting with "save.json.bak.".
  const auto aside = save_test::EntriesStartingWith(folder, std::string(row.at) + ".stale-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(save_test::IsOdd(row.kind, aside[0], victim));
  auto loaded = Service();
  ASSERT_NO_THROW(loaded->Load());
  EXPECT_EQ(Values(*loaded), (std::map<std::string, int>{{"CheckableModel-A", 3}}));
  // Holds for the save.json rows as well: their first save has no regular file to back up, but the
  // second one rotates what the first wrote.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File("save.json.bak"))));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File("save.json.tmp"))));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File("save.json.bak.tmp"))));
  (void)first;
}

std::vector<InTheWay> OddEntriesInTheWay() {
  // Four places with three kinds each give twelve rows.
  std::vector<InTheWay> rows;
  for (const char* at : {"save.json.tmp", "save.json.bak.tmp", "save.json.bak", "save.json"})
    for (const auto kind : {save_test::Odd::Fifo, save_test::Odd::Folder, save_test::Odd::Link})
      rows.push_back({at, kind});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, OddEntryInTheWay, testing::ValuesIn(OddEntriesInTheWay()),
                         [](const testing::TestParamInfo<InTheWay>& info) {
                           // Dots are not allowed in a test name, so "save.json.tmp" becomes
                           // "save_json_tmp" before the kind is appended.
                           std::string name = info.param.at;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name + "_" + save_test::OddName(info.param.kind);
                         });

TEST_F(Persistence, AStalePlainTemporaryIsReplacedNotWrittenInto) {
  // Far longer than the save to be written, so overwriting it without truncation would leave a
  // tail of 'x'. The save's own text contains no 'x', which makes the search below conclusive.
  WriteFile(File("save.json.tmp"), std::string(100000, 'x'));
  auto sp = Service();
  sp->AddOrUpdate(Box("CheckableModel-A", 1));
  sp->Save();
  EXPECT_EQ(ReadFile(File("save.json")).find('x'), std::string::npos);
  EXPECT_THAT(save_test::FileNames(folder), testing::ElementsAre("save.json"));
}

TEST_F(Persistence, AFifoOrFolderAtTheBackupIsSetAsideAtLoadAndTheNextSaveKeepsABackup) {
  for (const auto kind : {save_test::Odd::Fifo, save_test::Odd::Folder}) {
    SCOPED_TRACE(save_test::OddName(kind));
    // Both kinds use the same folder, so what the previous round left, such as its aside entry,
    // has to go before the single match is counted.
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    // There is no save.json, so the load turns to the backup at once and has to recognise the
    // entry without opening it for reading; on a FIFO that would wait for a writer.
    save_test::MakeOdd(kind, File("save.json.bak"), {});
    auto sp = Service();
    auto& s = *sp;
    s.AddOrUpdate(Box("CheckableModel-Z", 9));
    try {
      s.Load();
      FAIL() << "loaded";
    } catch (const SaveRecoveredError&) {
      FAIL() << "recovered from a backup that is no file";
    } catch (const SaveLoadError& e) {
      // The message has to cover both files: the main one is missing, and the backup is not a
      // regular file and was moved aside.
      EXPECT_THAT(e.what(), HasSubstr("is missing"));
      EXPECT_THAT(e.what(), HasSubstr("not a regular file"));
      EXPECT_THAT(e.what(), HasSubstr("kept as " + File("save.json.bak.corrupt-").string()));
    }
    const auto aside = save_test::EntriesStartingWith(folder, "save.json.bak.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(save_test::IsOdd(kind, aside[0], {}));
    EXPECT_EQ(Values(s), (std::map<std::string, int>{{"CheckableModel-Z", 9}}));
    // Two saves are needed: this one creates save.json, and only the next has a previous file to
    // turn into the backup.
    s.Save();
    s.AddOrUpdate(Box("CheckableModel-Z", 10));  // an unchanged sheet would not be written again
    s.Save();
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File("save.json.bak"))));
  }
}

// ---------------------------------------------------------------------------------------------------------
// Loading into models.

class ModelLoad : public Persistence {
 protected:
  // The name fixes the id the model is looked up by, so "A" matches the record CheckableModel-A.
  // With persist false the box takes no part in loading.
  CheckableModel& MakeBox(const std::string& name, int value, bool persist = true) {
    auto& box = scene.CreateObject(name).AddComponent<CheckableModel>();
    box.Configure(value, false, false, persist);
    return box;
  }
  engine::Scene scene;
};

TEST_F(ModelLoad, ModelsWithARecordLoadItOthersKeepTheirState) {
  auto sp = Service();
  auto& s = *sp;
  s.AddOrUpdate(Box("CheckableModel-A", 10, true));
  // This record exists so that the scratch box is passed over because of its own setting and not
  // for lack of data.
  s.AddOrUpdate(Box("CheckableModel-Scratch", 20, true));
  s.Save();

  auto& a = MakeBox("A", 1);
  auto& b = MakeBox("B", 2);                     // no record
  auto& scratch = MakeBox("Scratch", 3, false);  // not persistent: never loaded
  IPersistentList models{&a, &b, &scratch};
  auto loadedp = Service();
  auto& loaded = *loadedp;
  loaded.LoadInto(models);
  // Compares the whole state. The box started unchecked with 1, so both the value and the checked
  // flag must have come from the record.
  EXPECT_EQ(a.CheckableValue(), (CheckableValue{10, true, false, false}));
  EXPECT_EQ(b.CheckableValue().Value, 2);
  EXPECT_EQ(scratch.CheckableValue().Value, 3);
}

TEST_F(ModelLoad, RecordsFromTheBackupReachTheModelsAndTheFailureIsStillReported) {
  {
    auto sp = Service();
    auto& s = *sp;
    s.AddOrUpdate(Box("CheckableModel-A", 10));
    s.Save();
    s.AddOrUpdate(Box("CheckableModel-Z", 0));  // a changed sheet: the first save becomes the backup
    s.Save();
  }
  // An opening brace alone is incomplete JSON, which forces the load to the backup, where A is
  // still 10.
  WriteFile(File("save.json"), "{");
  auto& a = MakeBox("A", 1);
  IPersistentList models{&a};
  auto sp = Service();
  auto& s = *sp;
  // The error must not stop the recovered records on their way: the box holds 10 once the
  // exception has been thrown.
  EXPECT_THROW(s.LoadInto(models), SaveRecoveredError);
  EXPECT_EQ(a.CheckableValue().Value, 10);
}

TEST_F(ModelLoad, ABackupThatDoesNotFitTheModelsIsNotUsedEither) {
  // Both files are valid and name a registered type; they fail only when the record is matched
  // with the box. The backup thus has to pass the same check against the models as the main file.
  WriteFile(File("save.json"),
            SaveWith(R"({"_type":"OtherData, BrelvinTest","Id":"CheckableModel-A","X":1})"));
  WriteFile(File("save.json.bak"),
            SaveWith(R"({"_type":"OtherData, BrelvinTest","Id":"CheckableModel-A","X":2})"));
  auto& a = MakeBox("A", 1);
  IPersistentList models{&a};
  auto sp = Service();
  auto& s = *sp;
  try {
    s.LoadInto(models);
    FAIL() << "loaded";
  } catch (const SaveRecoveredError&) {
    FAIL() << "recovered";
  } catch (const SaveLoadError& e) {
    // The text in brackets is the reason the backup was refused, given in addition to the main
    // file's failure.
    EXPECT_THAT(e.what(), HasSubstr("could not be read either (record 'CheckableModel-A' is a OtherData"));
  }
  EXPECT_EQ(a.CheckableValue().Value, 1);
  // The records of both files were readable, yet none may stay in the service once the models have
  // refused them.
  EXPECT_TRUE(s.DataDictionary().empty());
}

}  // namespace
