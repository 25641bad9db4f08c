#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brelvin {

class FileOps;

// Replaces a file so that a crash or a kill at any moment leaves either the old file or the new one, never a
// mix: the bytes go to "<name>.tmp" in the same folder (short writes looped, EINTR retried), which is synced
// and closed with both checked; the current file is kept as "<name>.bak"; the temporary file is renamed over
// the name and the folder is synced. Any failure before the final rename leaves the current file untouched
// and throws SaveWriteError with the cause. A failed fsync is never retried: the temporary file is dropped
// and the next write starts a new one.
//
// Nothing the app did not make is followed or removed. Temporaries are created with O_EXCL and O_NOFOLLOW,
// so a link planted at "<name>.tmp" is never written through; a plain file left there by an earlier run is
// removed first. Anything else found where the writer puts a file (a link, a folder, a FIFO, a device) is
// moved aside untouched as "<path>.stale-<UTC time>", so that one odd entry cannot make every save fail.
class AtomicFileWriter {
 public:
  // `keepBackup` false leaves "<name>.bak" as it is (used while the current file is known to be unreadable,
  // so that it never takes the place of a good backup).
  static void Write(FileOps& ops, const std::filesystem::path& folder, const std::string& fileName,
                    std::string_view bytes, bool keepBackup = true);

  // Finds out whether a file can be written in `folder` at all (a read-only mount, a full disk, a folder
  // that is not one) by writing and removing a small probe file there, "<fileName>.probe". Throws
  // SaveWriteError naming the folder and the cause.
  static void CheckWritable(FileOps& ops, const std::filesystem::path& folder, const std::string& fileName);

  // Renames `path` to "<path><tag><UTC time>" (with "-<n>" added until the name is free) without following
  // a link, and returns the new name; empty when the rename failed, with errno set.
  static std::filesystem::path SetAside(FileOps& ops, const std::filesystem::path& path,
                                        std::string_view tag);
};

}  // namespace brelvin
