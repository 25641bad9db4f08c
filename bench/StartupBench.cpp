// Whole-process start-up to the first frame: `brelvin --headless --frames 1`, run again and again.
#include <benchmark/benchmark.h>

#include "engine/sdl/LargePages.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The app keeps its cache in the user's folder; the runs here keep theirs in folders of their own, made
// empty for the cold starts and kept for the warm ones.
class CacheFolder {
 public:
  CacheFolder() {
    char name[] = "/tmp/brelvin-bench-cache-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("cannot make a cache folder");
    _path = name;
  }
  ~CacheFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  CacheFolder(const CacheFolder&) = delete;
  CacheFolder& operator=(const CacheFolder&) = delete;
  std::string Variable() const { return "XDG_CACHE_HOME=" + _path.string(); }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// One deal for every warm run: the cards dealt decide which of their pictures the sheet draws, and a cache
// warmed by one run holds only those of its deal, so that with a new deal each time a "warm" run would now
// and then rasterise a card's picture (and open the rasteriser) after all.
constexpr const char* kWarmDeal = "1";

CacheFolder& WarmCache() {
  static CacheFolder folder;
  return folder;
}

// The warm runs go on with the game saved by the run before, as on a device that has run the app before:
// the sheet is loaded from its save and, unchanged, not written again at quit. (A first run, with no save
// yet, writes the new sheet at quit: the game's start date, shown on the free sheet, is in it.)
CacheFolder& WarmData() {
  static CacheFolder folder;
  return folder;
}

// The app's warm start-up at `size`, to its first complete sheet frame.
std::vector<std::string> WarmStart(const std::string& size, bool stats = false) {
  std::vector<std::string> argv{
      BRELVIN_BINARY, "--headless", "--frames", "2",          "--size",
      size,           "--seed",     kWarmDeal,  "--data-dir", WarmData().Path().string()};
  if (stats) argv.push_back("--stats");
  return argv;
}

struct RunResult {
  double seconds = 0;
  double peakMiB = 0;
};

RunResult RunWith(const std::vector<std::string>& argv, const std::string& cacheVariable) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env{cacheVariable};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("XDG_CACHE_HOME=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  char outName[] = "/tmp/brelvin-bench-out-XXXXXX";
  const int out = mkstemp(outName);
  if (out < 0) throw std::runtime_error("cannot make an output file");
  ::close(out);
  posix_spawn_file_actions_addopen(&actions, 1, outName, O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  RunResult result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The program's own high-water mark, as it printed it: the rusage of a spawned child also counts the
  // memory of the benchmark that started it.
  {
    std::ifstream in(outName);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("peak memory: ", 0) == 0) result.peakMiB = std::atof(line.c_str() + 13) / 1024.0;
  }
  std::remove(outName);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return result;
}

void RunOnce(const std::vector<std::string>& argv) {
  RunWith(argv, WarmCache().Variable());
}

// The cache as a player's is after a few starts: each start deals its turn cards anew, and the pictures of a
// card caught in its deal at the first frame are made and kept one deal at a time, so one start leaves the
// cache warm for its own deal only.
void WarmUp(const std::vector<std::string>& app) {
  for (int i = 0; i < 12; ++i) RunOnce(app);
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

// The whole sheet at 1920x1080 to its first complete frame (`--frames 2`: the first frame lays out and
// presents nothing, the second loads the saved game and presents the sheet), against the bare-SDL floor of
// the same size measured in the same run, one after the other, so that the ratio does not drift with the
// machine's load.
void BM_Startup_SheetFirstFrame_1920x1080_VsFloor(benchmark::State& state) {
  const std::vector<std::string> app = WarmStart("1920x1080");
  const std::vector<std::string> floor{BRELVIN_SDL_FLOOR, "1920", "1080"};
  WarmUp(app);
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

// The same start-up with nothing cached: every sprite rasterised and the fonts looked up, as on a first run.
void BM_Startup_SheetFirstFrame_1920x1080_ColdVsFloor(benchmark::State& state) {
  const std::vector<std::string> app{BRELVIN_BINARY, "--headless", "--frames", "2", "--size", "1920x1080"};
  const std::vector<std::string> floor{BRELVIN_SDL_FLOOR, "1920", "1080"};
  RunOnce(floor);
  double appSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const double f = RunWith(floor, WarmCache().Variable()).seconds;
    CacheFolder empty;
    const double a = RunWith(app, empty.Variable()).seconds;
    state.SetIterationTime(a);
    appSeconds += a;
    floorSeconds += f;
  }
  state.counters["floor_ms"] = floorSeconds * 1000.0 / static_cast<double>(state.iterations());
  state.counters["ratio"] = floorSeconds > 0 ? appSeconds / floorSeconds : 0;
}
BENCHMARK(BM_Startup_SheetFirstFrame_1920x1080_ColdVsFloor)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Instructions of the same warm start-up and of the floor, counted by callgrind (the wall time of a start-up
// swings with the machine's load; its instruction count does not). Without valgrind the counts are 0 and the
// label says so.
std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return std::nullopt;
}

double CountInstructions(const std::string& valgrind, const std::vector<std::string>& argv,
                         const std::string& cacheVariable = WarmCache().Variable()) {
  char logName[] = "/tmp/brelvin-bench-callgrind-XXXXXX";
  const int log = mkstemp(logName);
  if (log < 0) throw std::runtime_error("cannot make a log file");
  ::close(log);
  std::vector<std::string> run{valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                               std::string("--log-file=") + logName};
  run.insert(run.end(), argv.begin(), argv.end());
  RunWith(run, cacheVariable);
  double count = 0;
  std::ifstream in(logName);
  std::string line;
  // "==123== Collected : 196492824"
  while (std::getline(in, line))
    if (const auto at = line.find("Collected :"); at != std::string::npos)
      count = std::atof(line.c_str() + at + 11);
  std::remove(logName);
  if (count <= 0) throw std::runtime_error("callgrind reported no instruction count");
  return count;
}

// The app's start-up to its first sheet frame against the floor, both counted by callgrind; `cold` starts
// each count with an empty sprite cache, else with the warm one.
void CountStartupAgainstFloor(benchmark::State& state, bool cold) {
  // A first run's: no cache and no save yet.
  const std::vector<std::string> first{BRELVIN_BINARY, "--headless", "--frames", "2",
                                       "--size",       "1920x1080",  "--seed",   kWarmDeal};
  const std::vector<std::string> app = cold ? first : WarmStart("1920x1080");
  const std::vector<std::string> floor{BRELVIN_SDL_FLOOR, "1920", "1080"};
  const auto valgrind = FindOnPath("valgrind");
  if (!cold) WarmUp(app);
  double appCount = 0, floorCount = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (valgrind) {
      if (cold) {
        CacheFolder empty;
        appCount = CountInstructions(*valgrind, app, empty.Variable());
      } else {
        appCount = CountInstructions(*valgrind, app);
      }
      floorCount = CountInstructions(*valgrind, floor);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!valgrind) state.SetLabel("valgrind not found: no counts");
  state.counters["app_Minstr"] = appCount / 1e6;
  state.counters["floor_Minstr"] = floorCount / 1e6;
  state.counters["ratio"] = floorCount > 0 ? appCount / floorCount : 0;
}

void BM_Startup_SheetFirstFrame_1920x1080_InstructionsVsFloor(benchmark::State& state) {
  CountStartupAgainstFloor(state, false);
}
BENCHMARK(BM_Startup_SheetFirstFrame_1920x1080_InstructionsVsFloor)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The cold start's instructions: what rasterising every sprite costs, counted over all of the app's
// threads (its wall time gains from the threads; this count does not, and shows the work itself).
void BM_Startup_SheetFirstFrame_1920x1080_ColdInstructionsVsFloor(benchmark::State& state) {
  CountStartupAgainstFloor(state, true);
}
BENCHMARK(BM_Startup_SheetFirstFrame_1920x1080_ColdInstructionsVsFloor)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of the whole sheet's start-up against the bare-SDL floor at the same size.
void BM_PeakMemory_VsFloor(benchmark::State& state) {
  const std::string w = std::to_string(state.range(0)), h = std::to_string(state.range(1));
  const std::vector<std::string> app = WarmStart(w + "x" + h, true);
  const std::vector<std::string> floor{BRELVIN_SDL_FLOOR, w, h};
  WarmUp(app);
  double appMiB = 0, floorMiB = 0;
  for (auto _ : state) {
    const RunResult f = RunWith(floor, WarmCache().Variable());
    const RunResult a = RunWith(app, WarmCache().Variable());
    state.SetIterationTime(a.seconds);
    appMiB = std::max(appMiB, a.peakMiB);
    floorMiB = std::max(floorMiB, f.peakMiB);
  }
  if (appMiB <= 0 || floorMiB <= 0) state.SkipWithError("a program did not report its peak memory");
  state.counters["app_MiB"] = appMiB;
  state.counters["floor_MiB"] = floorMiB;
  state.counters["ratio"] = floorMiB > 0 ? appMiB / floorMiB : 0;
}
BENCHMARK(BM_PeakMemory_VsFloor)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The in-process benchmarks draw with SDL's memory as the app sets it up before its first SDL call.
int main(int argc, char** argv) {
  if (!std::getenv("BRELVIN_BENCH_SMALL_PAGES")) engine::UseLargePagesForSdl();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
