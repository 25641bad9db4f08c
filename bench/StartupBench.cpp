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

// The whole sheet at 1920x1080 to its first complete frame (`--frames 2`: the first frame lays out and loads,
// the second draws what the first settled), against the bare-SDL floor of the same size measured in the same
// run, one after the other, so that the ratio does not drift with the machine's load.
void BM_Startup_SheetFirstFrame_1920x1080_VsFloor(benchmark::State& state) {
  const std::vector<std::string> app{BRELVIN_BINARY, "--headless", "--frames", "2", "--size", "1920x1080"};
  const std::vector<std::string> floor{BRELVIN_SDL_FLOOR, "1920", "1080"};
  RunOnce(app);
  RunOnce(floor);
  double appSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    RunOnce(floor);
    const double f = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    RunOnce(app);
    const double a = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(a);
    appSeconds += a;
    floorSeconds += f;
  }
  state.counters["floor_ms"] = floorSeconds * 1000.0 / static_cast<double>(state.iterations());
  state.counters["ratio"] = floorSeconds > 0 ? appSeconds / floorSeconds : 0;
}
BENCHMARK(BM_Startup_SheetFirstFrame_1920x1080_VsFloor)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
