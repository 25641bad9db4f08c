#include "core/persistence/AtomicFileWriter.h"

#include "core/persistence/FileOps.h"
#include "core/persistence/SaveWriteError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fmt/core.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace brelvin {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error,
                       bool written = false) {
  throw SaveWriteError("could not save " + path.string() + ": " + what + " failed: " + std::strerror(error),
                       error, written);
}

std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
}

enum class Entry { None, Regular, Other };

Entry Inspect(FileOps& ops, const std::filesystem::path& path, const std::filesystem::path& target) {
  struct stat st {};
  if (ops.Lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Entry::None;
    Fail("examining " + path.filename().string(), target, errno);
  }
  return S_ISREG(st.st_mode) ? Entry::Regular : Entry::Other;
}

void MoveAsideIfOdd(FileOps& ops, const std::filesystem::path& path, const std::filesystem::path& target) {
  if (Inspect(ops, path, target) != Entry::Other) return;
  if (AtomicFileWriter::SetAside(ops, path, ".stale-").empty())
    Fail("setting aside " + path.filename().string() + ", which is not a plain file,", target, errno);
}

// Makes room for a temporary file: a plain file is what an earlier, interrupted run of the app left there;
// anything else is not ours and only moves.
void ClearStale(FileOps& ops, const std::filesystem::path& path, const std::filesystem::path& target) {
  switch (Inspect(ops, path, target)) {
    case Entry::None:
      return;
    case Entry::Regular:
      if (ops.Unlink(path.c_str()) != 0 && errno != ENOENT)
        Fail("removing a stale " + path.filename().string(), target, errno);
      return;
    case Entry::Other:
      MoveAsideIfOdd(ops, path, target);
      return;
  }
}

// The temporary file is removed after a failure so that nothing half-written is ever picked up again. It is
// only ever removed once this writer has created it: O_EXCL guarantees the file is the writer's own.
class TempFile {
 public:
  TempFile(FileOps& ops, std::filesystem::path path) : _ops(ops), _path(std::move(path)) {}
  ~TempFile() {
    if (_fd >= 0) _ops.Close(_fd);
    if (_owned) _ops.Unlink(_path.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Create(const std::filesystem::path& target) {
    ClearStale(_ops, _path, target);
    _fd = _ops.Open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (_fd < 0) Fail("creating " + _path.filename().string(), target, errno);
    _owned = true;
  }

  void WriteAll(std::string_view bytes, const std::filesystem::path& target) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const long n = _ops.Write(_fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("write", target, errno);
      }
      // A write that takes nothing and reports no error would loop for ever; the disk is as good as full.
      if (n == 0) Fail("write", target, ENOSPC);
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

  void SyncAndClose(const std::filesystem::path& target) {
    if (_ops.Fsync(_fd) != 0) Fail("fsync", target, errno);  // ~TempFile closes and removes it
    Close(target);
  }

  void Close(const std::filesystem::path& target) {
    const int fd = _fd;
    _fd = -1;
    // Linux releases the descriptor even when close reports EINTR, and the data is already synced.
    if (_ops.Close(fd) != 0 && errno != EINTR) Fail("close", target, errno);
  }

  void Release() { _owned = false; }

 private:
  FileOps& _ops;
  std::filesystem::path _path;
  int _fd = -1;
  bool _owned = false;
};

void SyncFolder(FileOps& ops, const std::filesystem::path& folder, const std::filesystem::path& target) {
  const int fd = ops.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) Fail("opening the folder to sync it", target, errno, true);
  if (ops.Fsync(fd) != 0) {
    const int error = errno;
    ops.Close(fd);
    Fail("syncing the folder", target, error, true);
  }
  if (ops.Close(fd) != 0 && errno != EINTR) Fail("closing the folder", target, errno, true);
}

// Points "<name>.bak" at the current file. A hard link keeps the current file in place the whole time; where
// the file system has no hard links, the current file is moved to the backup instead, and `movedAway` tells
// the caller to move it back should the final rename fail.
void KeepBackup(FileOps& ops, const std::filesystem::path& target, const std::filesystem::path& backup,
                bool& movedAway) {
  const std::filesystem::path staged = backup.string() + ".tmp";
  ClearStale(ops, staged, target);
  // A folder there would refuse the rename below on every save.
  MoveAsideIfOdd(ops, backup, target);
  // After a save that failed at its last step, the backup may already be the current file; renaming a
  // second link to it over the backup would then do nothing and leave the staged link behind.
  struct stat current {
  }, kept{};
  if (ops.Lstat(target.c_str(), &current) != 0) {
    if (errno == ENOENT) return;  // first save: nothing to keep
    Fail("examining " + target.filename().string(), target, errno);
  }
  if (ops.Lstat(backup.c_str(), &kept) == 0) {
    if (current.st_dev == kept.st_dev && current.st_ino == kept.st_ino) return;
  } else if (errno != ENOENT) {
    Fail("examining " + backup.filename().string(), target, errno);
  }
  if (ops.Link(target.c_str(), staged.c_str()) == 0) {
    if (ops.Rename(staged.c_str(), backup.c_str()) != 0) {
      const int error = errno;
      ops.Unlink(staged.c_str());
      Fail("keeping the backup", target, error);
    }
    return;
  }
  const int error = errno;
  if (error == ENOENT) return;  // first save: nothing to keep
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV) {
    if (ops.Rename(target.c_str(), backup.c_str()) != 0) Fail("keeping the backup", target, errno);
    movedAway = true;
    return;
  }
  Fail("keeping the backup", target, error);
}

}  // namespace

std::filesystem::path AtomicFileWriter::SetAside(FileOps& ops, const std::filesystem::path& path,
                                                 std::string_view tag) {
  const std::string base = path.string() + std::string(tag) + UtcStamp();
  std::filesystem::path aside = base;
  struct stat st {};
  for (int n = 1; ops.Lstat(aside.c_str(), &st) == 0; ++n) aside = base + "-" + std::to_string(n);
  // rename() moves a link itself, never what it points at.
  if (ops.Rename(path.c_str(), aside.c_str()) != 0) return {};
  return aside;
}

void AtomicFileWriter::Write(FileOps& ops, const std::filesystem::path& folder, const std::string& fileName,
                             std::string_view bytes, bool keepBackup) {
  const std::filesystem::path target = folder / fileName;
  const std::filesystem::path backup = folder / (fileName + ".bak");
  // The rename below would replace a link or a FIFO at the name, and fail on a folder.
  MoveAsideIfOdd(ops, target, target);
  TempFile temp(ops, folder / (fileName + ".tmp"));
  temp.Create(target);
  temp.WriteAll(bytes, target);
  temp.SyncAndClose(target);

  bool movedAway = false;
  if (keepBackup) KeepBackup(ops, target, backup, movedAway);

  if (ops.Rename((folder / (fileName + ".tmp")).c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (movedAway) ops.Rename(backup.c_str(), target.c_str());
    Fail("renaming the new file into place", target, error);
  }
  temp.Release();
  SyncFolder(ops, folder, target);
}

void AtomicFileWriter::CheckWritable(FileOps& ops, const std::filesystem::path& folder,
                                     const std::string& fileName) {
  const std::filesystem::path probe = folder / (fileName + ".probe");
  try {
    TempFile temp(ops, probe);
    temp.Create(probe);
    // About what one save of a full sheet takes, so that a disk with a few bytes left counts as full.
    const std::string bytes(16 * 1024, '\0');
    temp.WriteAll(bytes, probe);
    temp.Close(probe);
  } catch (const SaveWriteError& e) {
    throw SaveWriteError(
        "the folder " + folder.string() + " cannot be written: " + std::strerror(e.ErrorNumber()),
        e.ErrorNumber(), false);
  }
}

}  // namespace brelvin
