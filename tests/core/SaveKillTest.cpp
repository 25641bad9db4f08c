#include "SaveTestSupport.h"
#include "tests/support/TestRecords.h"

#include "core/persistence/PersistenceService.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

using brelvin::CheckableData;
using brelvin::PersistenceService;
using save_test::Box;

constexpr const char* kCounter = "CheckableModel-Counter";

int CounterOf(const PersistenceService& s) {
  const auto record = s.Find(kCounter);
  return record ? dynamic_cast<const CheckableData&>(*record).CheckableValue.Value : 0;
}

void FillSheet(PersistenceService& s, int counter) {
  for (int i = 0; i < 12; ++i)
    s.AddOrUpdate(Box("CheckableModel-Box" + std::to_string(i), counter + i, i % 2));
  s.AddOrUpdate(Box(kCounter, counter));
}

// Runs in the forked child: carries on from the saved counter, saves each next value and reports it once the
// save has returned. It never returns; the parent kills it.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int reportFd) {
  try {
    PersistenceService s(testing_support::TestRecords(), folder);
    s.Load();
    for (int counter = CounterOf(s) + 1;; ++counter) {
      FillSheet(s, counter);
      s.Save();
      if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
  } catch (...) {
    _exit(3);
  }
}

// Reads every report the child made; returns the last one (or `last` if none).
int DrainReports(int fd, int last) {
  int value = 0;
  for (;;) {
    const ssize_t n = read(fd, &value, sizeof value);
    if (n == sizeof value)
      last = value;
    else if (n < 0 && errno == EINTR)
      continue;
    else
      return last;
  }
}

class KillNine : public save_test::SaveFolder {};

// A save process killed at random moments, a thousand times: the file it leaves always loads and never holds
// less than the last save it reported done.
TEST_F(KillNine, AKilledSaverNeverLeavesABrokenOrOlderFile) {
  // Kill points spread over about three saves, whatever one save costs on this machine.
  std::vector<double> costs;
  {
    PersistenceService s(testing_support::TestRecords(), folder);
    for (int i = 0; i < 15; ++i) {
      FillSheet(s, i);  // a changed sheet each time: an unchanged one is not written at all
      const auto t0 = std::chrono::steady_clock::now();
      s.Save();
      costs.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::filesystem::remove(s.SavePath());
    std::filesystem::remove(s.BackupPath());
  }
  std::sort(costs.begin(), costs.end());
  const int window = static_cast<int>(3 * costs[costs.size() / 2]) + 50;

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delay(0, window);
  int lastReported = 0;
  int killedMidSave = 0;  // a temporary file left behind, or a save done but not yet reported
  constexpr int kKills = 1000;
  for (int kill = 0; kill < kKills; ++kill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveForever(folder, fds[1]);
    }
    close(fds[1]);
    // Let the child finish its first save, so that the kill lands somewhere in the loop.
    pollfd p{fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 20000), 1) << "the saver reported nothing";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << WEXITSTATUS(status);
    lastReported = DrainReports(fds[0], lastReported);
    close(fds[0]);

    if (std::filesystem::exists(File("save.json.tmp"))) ++killedMidSave;
    PersistenceService check(testing_support::TestRecords(), folder);
    ASSERT_NO_THROW(check.Load()) << "after kill " << kill;
    const int counter = CounterOf(check);
    ASSERT_GE(counter, lastReported) << "after kill " << kill;
    ASSERT_LE(counter, lastReported + 1) << "after kill " << kill;
    if (counter == lastReported + 1) ++killedMidSave;
    lastReported = counter;
  }
  // Kills that all fell between saves would prove nothing.
  EXPECT_GT(killedMidSave, kKills / 10);
  RecordProperty("killed_mid_save", killedMidSave);
  for (const auto& name : save_test::FileNames(folder))
    EXPECT_TRUE(name == "save.json" || name == "save.json.bak" || name == "save.json.tmp" ||
                name == "save.json.bak.tmp")
        << name;
}

}  // namespace
