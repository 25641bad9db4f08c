#include "engine/log/Log.h"
#include "engine/platform/ProcessExit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// A file written by a destructor or an exit handler: neither runs when the process ends at once.
std::filesystem::path g_marker;

struct WritesOnDestruction {
  ~WritesOnDestruction() {
    if (std::FILE* f = std::fopen(g_marker.c_str(), "w")) std::fclose(f);
  }
};

struct Child {
  int status = -1;
  std::string out;
};

// Runs `body` in a child whose standard output is a pipe, so that what it prints stays in its buffers
// until something flushes them, and collects what came through.
template <typename F>
Child RunInChild(F&& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[1]);
    body();
    std::_Exit(99);  // the body must not come back
  }
  ::close(fds[1]);
  Child child;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) child.out.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return child;
}

TEST(ProcessExit, EndsWithTheStatusAfterFlushingWhatWasPrintedAndSkipsDestructorsAndExitHandlers) {
  char folder[] = "/tmp/brelvin-exit-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  g_marker = std::filesystem::path(folder) / "destroyed";
  const Child child = RunInChild([] {
    static WritesOnDestruction object;
    std::atexit([] {
      if (std::FILE* f = std::fopen(g_marker.c_str(), "w")) std::fclose(f);
    });
    engine::Log::SetConsoleEnabled(true);
    engine::Log::Info("a line of the log");
    fmt::print("printed, no line end");
    std::cout << " | streamed";
    engine::EndProcessNow(7);
  });
  EXPECT_EQ(child.status, 7);
  EXPECT_THAT(child.out, testing::HasSubstr("a line of the log"));
  EXPECT_THAT(child.out, testing::HasSubstr("printed, no line end | streamed"));
  EXPECT_FALSE(std::filesystem::exists(g_marker)) << "a destructor or an exit handler ran";
  std::filesystem::remove_all(folder);
}

}  // namespace
