// Whole-process start-up to the first frame: `brelvin --headless --frames 1`, run again and again.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

void RunOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
}

void BM_Startup_HeadlessOneFrame(benchmark::State& state) {
  const std::vector<std::string> argv{BRELVIN_BINARY, "--headless", "--frames", "1"};
  RunOnce(argv);  // page cache and font cache warm, as on a device that has run the app before
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RunOnce(argv);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
// One run per repetition; the median of the repetitions is the figure (these machines are noisy).
BENCHMARK(BM_Startup_HeadlessOneFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(31)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_Startup_HeadlessOneFrame_1080x1920(benchmark::State& state) {
  const std::vector<std::string> argv{BRELVIN_BINARY, "--headless", "--frames", "1", "--size", "1080x1920"};
  RunOnce(argv);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RunOnce(argv);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_Startup_HeadlessOneFrame_1080x1920)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(31)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
