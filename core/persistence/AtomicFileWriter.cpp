#include "core/persistence/AtomicFileWriter.h"

#include "core/persistence/FileOps.h"
#include "core/persistence/SaveWriteError.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace brelvin {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error,
                       bool written = false) {
  throw SaveWriteError("could not save " + path.string() + ": " + what + " failed: " + std::strerror(error),
                       error, written);
}

// The temporary file is removed after a failure so that nothing half-written is ever picked up again.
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
    _fd = _ops.Open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  if (ops.Unlink(staged.c_str()) != 0 && errno != ENOENT)
    Fail("removing a stale " + staged.filename().string(), target, errno);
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

void AtomicFileWriter::Write(FileOps& ops, const std::filesystem::path& folder, const std::string& fileName,
                             std::string_view bytes, bool keepBackup) {
  const std::filesystem::path target = folder / fileName;
  const std::filesystem::path backup = folder / (fileName + ".bak");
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

}  // namespace brelvin
