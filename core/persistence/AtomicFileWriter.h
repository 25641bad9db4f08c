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
class AtomicFileWriter {
 public:
  // `keepBackup` false leaves "<name>.bak" as it is (used while the current file is known to be unreadable,
  // so that it never takes the place of a good backup).
  static void Write(FileOps& ops, const std::filesystem::path& folder, const std::string& fileName,
                    std::string_view bytes, bool keepBackup = true);
};

}  // namespace brelvin
