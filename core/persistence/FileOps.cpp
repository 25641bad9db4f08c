/*
 * Forwards each operation straight to its system call without retrying or checking, so short
 * writes, EINTR and errno are left to the caller.
 */
#include "core/persistence/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace brelvin {

int FileOps::Open(const char* path, int flags, unsigned mode) {
  return ::open(path, flags, static_cast<mode_t>(mode));
}
long FileOps::Write(int fd, const void* data, std::size_t size) {
  return static_cast<long>(::write(fd, data, size));
}
int FileOps::Fsync(int fd) {
  return ::fsync(fd);
}
int FileOps::Close(int fd) {
  return ::close(fd);
}
int FileOps::Rename(const char* from, const char* to) {
  return std::rename(from, to);
}
int FileOps::Link(const char* from, const char* to) {
  return ::link(from, to);
}
int FileOps::Unlink(const char* path) {
  return ::unlink(path);
}
int FileOps::Lstat(const char* path, struct stat* out) {
  return ::lstat(path, out);
}

FileOps& FileOps::System() {
  // One shared instance, created on first use; the class holds no state of its own.
  static FileOps ops;
  return ops;
}

}  // namespace brelvin
