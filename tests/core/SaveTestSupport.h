#pragma once

#include "core/persistence/CheckableData.h"
#include "core/persistence/CoreRecords.h"
#include "core/persistence/FileOps.h"
#include "core/persistence/RecordRegistry.h"
#include "tests/support/SaveFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace save_test {

namespace fs = std::filesystem;

using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::WriteFile;

inline std::shared_ptr<brelvin::CheckableData> Box(const std::string& id, int value, bool checked = false,
                                                   bool temporary = false, bool locked = false) {
  auto d = std::make_shared<brelvin::CheckableData>();
  d->Id = id;
  d->CheckableValue = brelvin::CheckableValue{value, checked, temporary, locked};
  return d;
}

// Entries a user or another program may leave where the app reads or writes its files.
enum class Odd { Fifo, Folder, Link };

inline const char* OddName(Odd kind) {
  static const char* names[] = {"Fifo", "Folder", "Link"};
  return names[static_cast<int>(kind)];
}

// Makes `kind` at `at`: a FIFO nobody writes to, a folder holding one file, or a link to `linkTarget`.
inline void MakeOdd(Odd kind, const fs::path& at, const fs::path& linkTarget) {
  switch (kind) {
    case Odd::Fifo:
      ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << at;
      break;
    case Odd::Folder:
      fs::create_directory(at);
      WriteFile(at / "inside", "kept");
      break;
    case Odd::Link:
      fs::create_symlink(linkTarget, at);
      break;
  }
}

// `at` is still the very entry MakeOdd made.
inline bool IsOdd(Odd kind, const fs::path& at, const fs::path& linkTarget) {
  std::error_code ec;
  const auto status = fs::symlink_status(at, ec);
  switch (kind) {
    case Odd::Fifo:
      return fs::is_fifo(status);
    case Odd::Folder:
      return fs::is_directory(status) && ReadFile(at / "inside") == "kept";
    case Odd::Link:
      return fs::is_symlink(status) && fs::read_symlink(at, ec) == linkTarget;
  }
  return false;
}

// The entries of `folder` whose names start with `prefix`.
inline std::vector<fs::path> EntriesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  return found;
}

// A fresh folder per test, removed afterwards.
class SaveFolder : public testing::Test {
 protected:
  void SetUp() override { brelvin::RegisterCoreRecords(brelvin::RecordRegistry::Instance()); }
  fs::path File(const std::string& name) const { return folder / name; }
  // The one file "save.json.corrupt-..." of the folder, if there is exactly one.
  std::optional<fs::path> Quarantined() const { return testing_support::Quarantined(folder); }
  testing_support::TempFolder temp{"brelvin-save"};
  fs::path folder = temp.Path();
};

// The real calls, recorded, with one of them made to fail or writes cut short.
class FaultyFileOps : public brelvin::FileOps {
 public:
  enum class Kind { Open, Write, Fsync, Close, Rename, Link, Unlink, Lstat };
  struct Call {
    Kind kind;
    std::string path;  // for calls on a descriptor: the path it was opened with
    int fd;
  };

  struct Failure {
    Kind kind;
    int index;  // 0-based, among the calls of that kind
    int error;
  };

  std::vector<Call> calls;
  std::vector<Failure> failures;
  void FailAt(Kind kind, int index, int error) { failures.push_back({kind, index, error}); }
  // Every write takes at most this many bytes, and every other write is first interrupted.
  std::size_t maxWrite = 0;
  bool interruptWrites = false;

  int Open(const char* path, int flags, unsigned mode) override {
    if (Fails(Kind::Open, path, -1)) return -1;
    const int fd = brelvin::FileOps::Open(path, flags, mode);
    if (fd >= 0) _paths[fd] = path;
    return fd;
  }
  long Write(int fd, const void* data, std::size_t size) override {
    if (interruptWrites && (_writes++ % 2 == 0)) {
      errno = EINTR;
      return -1;
    }
    if (Fails(Kind::Write, PathOf(fd), fd)) return -1;
    if (maxWrite && size > maxWrite) size = maxWrite;
    return brelvin::FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fails(Kind::Fsync, PathOf(fd), fd) ? -1 : brelvin::FileOps::Fsync(fd); }
  int Close(int fd) override {
    const std::string path = PathOf(fd);
    if (Fails(Kind::Close, path, fd)) {
      brelvin::FileOps::Close(fd);  // as Linux does: the descriptor is gone even when close reports an error
      return -1;
    }
    return brelvin::FileOps::Close(fd);
  }
  int Rename(const char* from, const char* to) override {
    return Fails(Kind::Rename, std::string(from) + " -> " + to, -1) ? -1 : brelvin::FileOps::Rename(from, to);
  }
  int Link(const char* from, const char* to) override {
    return Fails(Kind::Link, std::string(from) + " -> " + to, -1) ? -1 : brelvin::FileOps::Link(from, to);
  }
  int Unlink(const char* path) override {
    return Fails(Kind::Unlink, path, -1) ? -1 : brelvin::FileOps::Unlink(path);
  }
  int Lstat(const char* path, struct stat* out) override {
    return Fails(Kind::Lstat, path, -1) ? -1 : brelvin::FileOps::Lstat(path, out);
  }

  int CountOf(Kind kind) const {
    int n = 0;
    for (const auto& c : calls) n += c.kind == kind ? 1 : 0;
    return n;
  }

 private:
  bool Fails(Kind kind, const std::string& path, int fd) {
    int index = 0;
    for (const auto& c : calls) index += c.kind == kind ? 1 : 0;
    calls.push_back({kind, path, fd});
    for (const auto& f : failures)
      if (f.kind == kind && f.index == index) {
        errno = f.error;
        return true;
      }
    return false;
  }
  std::string PathOf(int fd) const {
    const auto it = _paths.find(fd);
    return it == _paths.end() ? "?" : it->second;
  }
  std::map<int, std::string> _paths;
  std::size_t _writes = 0;
};

inline const char* KindName(FaultyFileOps::Kind kind) {
  static const char* names[] = {"open", "write", "fsync", "close", "rename", "link", "unlink", "lstat"};
  return names[static_cast<int>(kind)];
}

}  // namespace save_test
