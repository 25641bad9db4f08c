/*
 * Runs helper programs beside the frame loop and hands their exit status, and on request their
 * standard output, to callbacks. Both start methods put one callback in a Child and pass it to the
 * same spawn routine, which adds it to _running only once the process exists. From there Poll does
 * the work: it empties the pipes, reaps what has ended and runs the callbacks on the calling
 * thread. A failed start returns false and its callback never runs.
 */
#include "engine/sdl/ExternalCommands.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace engine {

ExternalCommands::~ExternalCommands() {
  // Helpers that are still running are left to finish on their own; reap the ones already done.
  Poll();
  for (Child& child : _running)
    if (child.outputFd >= 0) close(child.outputFd);
}

bool ExternalCommands::Start(const std::vector<std::string>& argv, OnExit onExit) {
  Child child;
  child.onExit = std::move(onExit);
  return Spawn(argv, std::move(child), false);
}

bool ExternalCommands::StartCapturing(const std::vector<std::string>& argv, OnOutput onOutput) {
  Child child;
  child.onOutput = std::move(onOutput);
  return Spawn(argv, std::move(child), true);
}

bool ExternalCommands::Spawn(const std::vector<std::string>& argv, Child child, bool capture) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    // The frame loop reads its end without ever waiting; the child's end is closed in the parent at once.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      Log::Warning("Cannot start {}: {}", argv[0], std::strerror(errno));
      posix_spawn_file_actions_destroy(&actions);
      return false;
    }
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    // dup2 clears close-on-exec on the copy, so the helper keeps its standard output but neither
    // of the pipe's original ends.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  }
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (capture) close(pipeFds[1]);
  // posix_spawnp returns the error number itself, so the message is made from rc, not errno.
  if (rc != 0) {
    if (capture) close(pipeFds[0]);
    Log::Warning("Cannot start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  child.pid = pid;
  child.outputFd = capture ? pipeFds[0] : -1;
  _running.push_back(std::move(child));
  return true;
}

void ExternalCommands::Drain(Child& child) {
  if (child.outputFd < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(child.outputFd, buffer, sizeof buffer);
    if (n > 0) {
      // With 65,000 bytes kept, room is 536: a full 4,096-byte read adds only those, yet reading
      // goes on so the helper isn't stuck on a full pipe.
      const std::size_t room = kMaxOutput - std::min(kMaxOutput, child.output.size());
      child.output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more for now (EAGAIN), or the helper closed its end
  }
}

void ExternalCommands::Poll() {
  for (std::size_t i = 0; i < _running.size();) {
    // Read first: a helper that fills the pipe would otherwise never end.
    Drain(_running[i]);
    int status = 0;
    const pid_t r = waitpid(_running[i].pid, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    // Taken out before its callback runs, since a callback may start another helper and so grow
    // _running; i stays, as the next child has moved into this place.
    Child done = std::move(_running[i]);
    _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(i));
    const int code = (r > 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    if (done.outputFd >= 0) {
      // The helper may have written more between the first read and its end.
      Drain(done);
      close(done.outputFd);
    }
    if (done.onExit) done.onExit(code);
    if (done.onOutput) done.onOutput(code, done.output);
  }
}

std::optional<std::filesystem::path> ExternalCommands::FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view rest = path;
  while (true) {
    // "/usr/bin::/bin" gives /usr/bin, an empty entry that is skipped, then /bin, where npos takes
    // the rest and ends the loop.
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) {
      std::filesystem::path candidate = std::filesystem::path(dir) / program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace engine
