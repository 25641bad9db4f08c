/*
 * Runs a child program to its end and returns its exit status and output, with helpers for scratch
 * folders and files. RunProgram builds the environment and arguments, spawns the child with its
 * output streams sent to files in a TempFolder, then polls until it exits or the time limit
 * passes, sending at most one requested signal on the way. The files are read back before the
 * folder goes on return.
 */
#include "tests/support/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

std::string NameOf(std::string_view entry) {
  // "PATH=/bin" gives "PATH"; an entry without '=' comes back whole, since find then returns npos.
  return std::string(entry.substr(0, entry.find('=')));
}

}  // namespace

std::string ProgramOutcome::Describe() const {
  return "status " + std::to_string(status) + (timedOut ? " (timed out)" : "") + "\nstdout:\n" + out +
         "\nstderr:\n" + err;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteScript(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the mode changes and the script can be run.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brelvin-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so the string must be writable and afterwards holds the
  // real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  _path = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overloads keep filesystem errors from throwing out of the destructor.
  std::error_code ec;
  // Whatever a test made read-only inside is made writable again first, so the folder really goes.
  for (auto it = std::filesystem::recursive_directory_iterator(_path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(_path, ec);
}

ProgramOutcome RunProgram(const ProgramRun& run) {
  ProgramOutcome outcome;
  if (run.argv.empty()) return outcome;
  TempFolder io;
  // Files rather than pipes: the child cannot block on a full pipe, and the polling loop can read
  // the output so far.
  const auto outFile = io / "out", errFile = io / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The caller's pairs go in first, and an inherited variable is added only if its name is in
  // neither `env` nor `unset`. With "LANG=C" given, this process's own LANG is skipped.
  std::vector<std::string> env = run.env;
  if (!run.emptyEnvironment) {
    for (char** e = environ; *e; ++e) {
      const std::string name = NameOf(*e);
      const auto same = [&](const std::string& x) { return NameOf(x) == name; };
      if (std::none_of(run.env.begin(), run.env.end(), same) &&
          std::none_of(run.unset.begin(), run.unset.end(), [&](const std::string& u) { return u == name; }))
        env.emplace_back(*e);
    }
  }
  // The pointer arrays below point into these strings, so the strings must stay alive and
  // unchanged until the spawn.
  std::vector<std::string> argv = run.argv;
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // posix_spawn has no working-directory action in this C library; the child goes through `env -C`.
  std::vector<std::string> chdirArgv;
  if (run.workingDirectory) {
    // `env` replaces itself with the program, so the pid, signals and exit status remain the
    // program's.
    chdirArgv = {"env", "-C", run.workingDirectory->string()};
    chdirArgv.insert(chdirArgv.end(), argv.begin(), argv.end());
    args.clear();
    for (auto& a : chdirArgv) args.push_back(a.data());
    args.push_back(nullptr);
  }
  pid_t pid = 0;
  // The program is looked up on the PATH the child gets.
  std::string childPath;
  for (const auto& e : env)
    if (e.starts_with("PATH=")) childPath = e.substr(5);
  const char* savedPath = std::getenv("PATH");
  const std::string parentPath = savedPath ? savedPath : "";
  // posix_spawnp searches the calling process's PATH, not the one in envp, so the child's is put
  // in place for the call.
  if (!childPath.empty()) setenv("PATH", childPath.c_str(), 1);
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  if (!childPath.empty()) setenv("PATH", parentPath.c_str(), 1);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    outcome.err = "cannot start " + std::string(args[0]);
    return outcome;
  }
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + run.timeout;
  // Starting as true when no delay is set turns the signal branch off.
  bool signalled = run.signalAfterMs <= 0;
  int status = 0;
  for (;;) {
    // WNOHANG returns at once while the child runs, leaving each turn free to check the signal and
    // the deadline.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (!signalled &&
        std::chrono::steady_clock::now() - started > std::chrono::milliseconds(run.signalAfterMs) &&
        (run.signalOnceOutputHolds.empty() ||
         (ReadFile(outFile) + ReadFile(errFile)).find(run.signalOnceOutputHolds) != std::string::npos)) {
      kill(pid, run.signal);
      signalled = true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // This wait blocks until the killed child is reaped, so no zombie is left behind.
      waitpid(pid, &status, 0);
      outcome.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child that handles the signal and exits with 3 reports 3; one ended by the signal itself
  // keeps -1.
  if (!outcome.timedOut && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  outcome.out = ReadFile(outFile);
  outcome.err = ReadFile(errFile);
  return outcome;
}

}  // namespace testing_support
