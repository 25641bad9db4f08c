/*
 * Runs PersistenceService's save against a real folder while a FaultyFileOps records its file
 * calls and makes chosen ones fail. The fixture first puts two good saves on disk, and SaveThrough
 * then tries a third one and hands back the error together with the service. The tests compare the
 * bytes on disk, the reported error and the records still in memory with what was there before.
 * The last tests ask the service to check the folder without saving at all.
 */
#include "SaveTestSupport.h"
#include "tests/support/TestRecords.h"

#include "core/persistence/PersistenceService.h"
#include "core/persistence/SaveWriteError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using brelvin::PersistenceService;
using brelvin::SaveWriteError;
using save_test::Box;
using save_test::FaultyFileOps;
using save_test::ReadFile;
using Kind = save_test::FaultyFileOps::Kind;
using testing::HasSubstr;

// A folder that already holds a save (value 2) and its backup (value 1); each test then saves value 3.
class WriteFaults : public save_test::SaveFolder {
 protected:
  // The base class registers the core records first; only then does Prepare build a service and
  // save with it.
  void SetUp() override {
    SaveFolder::SetUp();
    Prepare();
  }
  // `staleTemporaries`: a run killed mid-save left both temporary files behind.
  void Prepare(bool staleTemporaries = false) {
    // Prepare also runs in the middle of tests, so it first clears what the last attempt left.
    // This remove takes files and empty folders only and throws on a folder with something in it.
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e.path());
    // No FaultyFileOps is passed here, so these preparing saves never count towards the call
    // indices a test gives to FailAt.
    PersistenceService s(testing_support::TestRecords(), folder);
    s.AddOrUpdate(Box("CheckableModel-A", 1));
    s.Save();
    s.AddOrUpdate(Box("CheckableModel-A", 2));
    // It takes two saves to get a backup: this one writes value 2 and leaves value 1 in
    // save.json.bak.
    s.Save();
    previous = ReadFile(File("save.json"));
    previousBackup = ReadFile(File("save.json.bak"));
    // Written after the saves above, because a save that goes through leaves no temporaries and
    // would take these away.
    if (staleTemporaries) {
      save_test::WriteFile(File("save.json.tmp"), kStale);
      save_test::WriteFile(File("save.json.bak.tmp"), kStale);
    }
  }
  // Text no save produces, so NoNewTemporaryLeft can tell an old temporary from a new one by its
  // content.
  static constexpr const char* kStale = "left by a killed run";
  // Saves value 3 through `ops`; returns the error, if any.
  std::optional<SaveWriteError> SaveThrough(FaultyFileOps& ops,
                                            std::unique_ptr<PersistenceService>& service) {
    // The service is handed to the caller because tests look at its memory and save again after a
    // failure. It keeps using the pointer to ops, so callers declare ops before the service and it
    // is destroyed after it.
    service = std::make_unique<PersistenceService>(testing_support::TestRecords(), folder, &ops);
    service->AddOrUpdate(Box("CheckableModel-A", 3));
    service->AddOrUpdate(Box("CheckableModel-B", 4));
    // Only SaveWriteError becomes a return value; another exception type escapes and fails the
    // test.
    try {
      service->Save();
    } catch (const SaveWriteError& e) {
      return e;
    }
    return std::nullopt;
  }
  bool NoTemporaryLeft() const {
    return !std::filesystem::exists(File("save.json.tmp")) &&
           !std::filesystem::exists(File("save.json.bak.tmp"));
  }
  // Nothing this save wrote is left behind; a stale temporary it failed to clear may still be there.
  bool NoNewTemporaryLeft() const {
    // An empty or half-written temporary differs from kStale as well, so it counts as left by this
    // save.
    for (const char* name : {"save.json.tmp", "save.json.bak.tmp"})
      if (std::filesystem::exists(File(name)) && ReadFile(File(name)) != kStale) return false;
    return true;
  }
  std::string previous, previousBackup;
};

// A probe save records the calls of a save that works. Each of those calls is then made to fail
// once, on a freshly prepared folder, and the position of the failure relative to the final rename
// decides which save must be on disk.
TEST_F(WriteFaults, EachCallFailingInTurnLeavesThePreviousSaveAndThrowsItsCause) {
  // One slot for each of the eight Kind values, indexed by the enum's number. A new Kind needs a
  // larger size here and in seenOfKind.
  std::vector<int> kindsSeen(8, 0);
  // From a clean folder, and from one where a killed run left its temporaries (which brings in the unlink).
  for (const bool stale : {false, true}) {
    SCOPED_TRACE(stale ? "stale temporaries" : "clean folder");
    Prepare(stale);
    // The calls of one save that goes through, in order, from the same starting state.
    FaultyFileOps probe;
    std::unique_ptr<PersistenceService> probeService;
    ASSERT_FALSE(SaveThrough(probe, probeService).has_value());
    // These bytes are the reference for the later saves, which relies on the same records always
    // being written as the same bytes.
    const std::string saved = ReadFile(File("save.json"));
    EXPECT_TRUE(NoTemporaryLeft());
    const auto calls = probe.calls;
    // The size of the list stands for "not found", which the assertion after the loop rejects. The
    // comparison uses the "from -> to" text that FaultyFileOps::Rename records.
    std::size_t finalRename = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].kind == Kind::Rename &&
          calls[i].path == (File("save.json.tmp").string() + " -> " + File("save.json").string()))
        finalRename = i;
    ASSERT_LT(finalRename, calls.size());
    for (const auto& c : calls) ++kindsSeen[static_cast<int>(c.kind)];

    std::vector<int> seenOfKind(8, 0);
    for (std::size_t g = 0; g < calls.size(); ++g) {
      const Kind kind = calls[g].kind;
      // Turns the position among all calls into the position among calls of one kind, as FailAt
      // expects. With open, write, open, the call at g = 2 is open with index 1.
      const int index = seenOfKind[static_cast<int>(kind)]++;
      SCOPED_TRACE(std::string(save_test::KindName(kind)) + " #" + std::to_string(index) + " on " +
                   calls[g].path);
      Prepare(stale);
      FaultyFileOps ops;
      ops.FailAt(kind, index, EIO);
      std::unique_ptr<PersistenceService> service;
      const auto error = SaveThrough(ops, service);
      // No call's failure may be swallowed, not even that of an unlink or lstat.
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->ErrorNumber(), EIO);
      EXPECT_THAT(error->what(), HasSubstr(std::strerror(EIO)));
      // The rename itself belongs to this branch: when it fails, save.json is still the old file.
      if (g <= finalRename) {
        EXPECT_FALSE(error->Written());
        EXPECT_EQ(ReadFile(File("save.json")), previous);
        const std::string backup = ReadFile(File("save.json.bak"));
        // The backup may have been renewed before the failing call, so it holds either value 1 or
        // value 2, but never a partial file.
        EXPECT_TRUE(backup == previousBackup || backup == previous);
        EXPECT_TRUE(NoNewTemporaryLeft());
      } else {
        // Only the folder sync comes after the rename: the new save is in place, but it is reported.
        EXPECT_TRUE(error->Written());
        EXPECT_EQ(ReadFile(File("save.json")), saved);
      }
      // The game is still in memory, and the next save goes through.
      EXPECT_EQ(service->DataDictionary().size(), 2u);
      ops.failures.clear();
      EXPECT_NO_THROW(service->Save());
      EXPECT_EQ(ReadFile(File("save.json")), saved);
      EXPECT_TRUE(NoTemporaryLeft()) << testing::PrintToString(save_test::FileNames(folder));
    }
  }
  // Guards the loop above, which would silently skip a kind of call that a save no longer makes.
  for (Kind kind : {Kind::Open, Kind::Write, Kind::Fsync, Kind::Close, Kind::Rename, Kind::Link, Kind::Unlink,
                    Kind::Lstat})
    EXPECT_GT(kindsSeen[static_cast<int>(kind)], 0) << save_test::KindName(kind);
}

// After a failed fsync Linux may drop the unwritten pages and let a second fsync succeed, so only
// writing a new file shows that the data is on disk.
TEST_F(WriteFaults, AFailedFsyncIsNeverRetriedOnThatFile) {
  FaultyFileOps ops;
  ops.FailAt(Kind::Fsync, 0, EIO);
  std::unique_ptr<PersistenceService> service;
  ASSERT_TRUE(SaveThrough(ops, service).has_value());
  const auto failed =
      std::find_if(ops.calls.begin(), ops.calls.end(), [](const auto& c) { return c.kind == Kind::Fsync; });
  ASSERT_NE(failed, ops.calls.end());
  const int fd = failed->fd;
  std::vector<std::string> after;
  // A call on the failed descriptor gives "close fd ", with a trailing space; a call on a path
  // gives its name, two spaces and the path.
  for (auto it = failed + 1; it != ops.calls.end(); ++it)
    after.push_back(std::string(save_test::KindName(it->kind)) + (it->fd == fd ? " fd" : " ") + " " +
                    (it->fd == fd ? "" : it->path));
  EXPECT_THAT(after, testing::ElementsAre("close fd ", "unlink  " + File("save.json.tmp").string()));

  const int opensBefore = ops.CountOf(Kind::Open);
  ops.failures.clear();
  ASSERT_NO_THROW(service->Save());
  EXPECT_GT(ops.CountOf(Kind::Open), opensBefore);  // a new file, not the one whose sync failed
}

TEST_F(WriteFaults, ShortAndInterruptedWritesStillWriteEveryByte) {
  FaultyFileOps ops;
  ops.maxWrite = 3;
  // The first write is interrupted, the second takes up to 3 bytes, the third is interrupted
  // again, and so on.
  ops.interruptWrites = true;
  std::unique_ptr<PersistenceService> service;
  ASSERT_FALSE(SaveThrough(ops, service).has_value());
  PersistenceService check(testing_support::TestRecords(), folder);
  check.Load();
  EXPECT_EQ(check.DataDictionary().size(), 2u);
  // Shows that the 3-byte limit was in force. Interrupted attempts return before they are
  // recorded, so they are not part of this count.
  EXPECT_GT(ops.CountOf(Kind::Write), 50);
}

// One table row: the call of this kind at this 0-based index fails with this errno. The name
// becomes part of the test's name, so it must be unique within its table.
struct DiskFault {
  const char* name;
  Kind kind;
  int index;
  int error;
};

// GoogleTest finds this through the namespace of DiskFault; without it, a failure would print the
// struct as raw bytes.
void PrintTo(const DiskFault& f, std::ostream* os) {
  *os << f.name;
}

class FullOrReadOnlyDisk : public WriteFaults, public testing::WithParamInterface<DiskFault> {};

TEST_P(FullOrReadOnlyDisk, KeepsThePreviousSaveAndTheGameAndSaysWhy) {
  const DiskFault& f = GetParam();
  FaultyFileOps ops;
  ops.FailAt(f.kind, f.index, f.error);
  std::unique_ptr<PersistenceService> service;
  const auto error = SaveThrough(ops, service);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNumber(), f.error);
  EXPECT_THAT(error->what(), HasSubstr(std::strerror(f.error)));
  EXPECT_THAT(error->what(), HasSubstr(File("save.json").string()));
  EXPECT_EQ(ReadFile(File("save.json")), previous);
  // Stricter than the test of every call: these rows fail before the backup is touched. That
  // includes the link row, since EROFS does not lead to moving the file as EPERM does.
  EXPECT_EQ(ReadFile(File("save.json.bak")), previousBackup);
  EXPECT_TRUE(NoTemporaryLeft());
  EXPECT_EQ(service->DataDictionary().size(), 2u);
}

// The last argument names the tests, giving for example
// Table/FullOrReadOnlyDisk.KeepsThePreviousSaveAndTheGameAndSaysWhy/FullOnClose.
INSTANTIATE_TEST_SUITE_P(Table, FullOrReadOnlyDisk,
                         testing::Values(DiskFault{"ReadOnlyFolder", Kind::Open, 0, EROFS},
                                         DiskFault{"FullOnFirstWrite", Kind::Write, 0, ENOSPC},
                                         DiskFault{"QuotaOnSync", Kind::Fsync, 0, EDQUOT},
                                         DiskFault{"FullOnClose", Kind::Close, 0, ENOSPC},
                                         DiskFault{"ReadOnlyAtLink", Kind::Link, 0, EROFS}),
                         [](const auto& info) { return std::string(info.param.name); });

// Linux reports EPERM for a link on a file system without hard links. The old save is then renamed
// to make the backup, which leaves a moment without save.json.
TEST_F(WriteFaults, WithoutHardLinksTheBackupIsMovedAndPutBackIfTheSaveFails) {
  {
    FaultyFileOps ops;
    ops.FailAt(Kind::Link, 0, EPERM);
    std::unique_ptr<PersistenceService> service;
    ASSERT_FALSE(SaveThrough(ops, service).has_value());
    EXPECT_EQ(ReadFile(File("save.json.bak")), previous);
  }
  // The first half saved value 3, so the starting files are made again; the new ops below also
  // starts its counts at 0.
  Prepare();
  FaultyFileOps ops;
  ops.FailAt(Kind::Link, 0, EPERM);
  // Index 1, because the rename at index 0 has already taken the old save away for the backup.
  ops.FailAt(Kind::Rename, 1, EIO);  // the move of the new file into place
  std::unique_ptr<PersistenceService> service;
  ASSERT_TRUE(SaveThrough(ops, service).has_value());
  EXPECT_EQ(ReadFile(File("save.json")), previous);
  EXPECT_TRUE(NoTemporaryLeft());
}

}  // namespace

namespace {

// A data folder that cannot take a save is found before the first save, so the player can be told at once.
class UnwritableAtStartUp : public WriteFaults, public testing::WithParamInterface<DiskFault> {};

TEST_P(UnwritableAtStartUp, IsFoundNamingTheFolderAndLeavesNothingBehind) {
  const DiskFault& f = GetParam();
  FaultyFileOps ops;
  ops.FailAt(f.kind, f.index, f.error);
  PersistenceService service(testing_support::TestRecords(), folder, &ops);
  try {
    service.CheckWritable();
    // FAIL returns from the test instead of throwing, so the handler below never sees it.
    FAIL() << "found writable";
  } catch (const SaveWriteError& e) {
    EXPECT_EQ(e.ErrorNumber(), f.error);
    EXPECT_THAT(e.what(), HasSubstr("the folder " + folder.string() + " cannot be written"));
    EXPECT_THAT(e.what(), HasSubstr(std::strerror(f.error)));
  }
  // The rows show that the check opens, writes and closes a file, so one left behind would appear
  // here as a third name.
  EXPECT_THAT(save_test::FileNames(folder), testing::ElementsAre("save.json", "save.json.bak"));
  EXPECT_EQ(ReadFile(File("save.json")), previous);
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableAtStartUp,
                         testing::Values(DiskFault{"ReadOnlyFolder", Kind::Open, 0, EROFS},
                                         DiskFault{"FullDisk", Kind::Write, 0, ENOSPC},
                                         DiskFault{"OverQuota", Kind::Write, 0, EDQUOT},
                                         DiskFault{"FullOnClose", Kind::Close, 0, ENOSPC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriteFaults, AWritableFolderPassesTheCheckAndKeepsOnlyItsFiles) {
  PersistenceService service(testing_support::TestRecords(), folder);
  EXPECT_NO_THROW(service.CheckWritable());
  EXPECT_THAT(save_test::FileNames(folder), testing::ElementsAre("save.json", "save.json.bak"));
  // A data folder that is a file is found too, without any injected fault.
  save_test::WriteFile(File("not-a-folder"), "x");
  // The path is a regular file, so the operating system itself refuses to open anything beneath
  // it.
  PersistenceService blocked(testing_support::TestRecords(), File("not-a-folder"));
  EXPECT_THROW(blocked.CheckWritable(), SaveWriteError);
}

}  // namespace
