#pragma once

#include <cstddef>

struct stat;

namespace brelvin {

// The few POSIX calls the save path makes, behind one seam so that tests can make any of them fail (a full
// disk, a read-only folder, an I/O error) at any call. Each returns what the POSIX call returns and leaves
// the cause in errno.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const char* path, int flags, unsigned mode);
  virtual long Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Link(const char* from, const char* to);
  virtual int Unlink(const char* path);
  // What is at `path` itself: a link is described, never followed.
  virtual int Lstat(const char* path, struct stat* out);

  // The real calls.
  static FileOps& System();
};

}  // namespace brelvin
