#include "engine/sdl/ExternalCommands.h"

#include "engine/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace engine {

ExternalCommands::~ExternalCommands() {
  // Helpers that are still running are left to finish on their own; reap the ones already done.
  Poll();
}

bool ExternalCommands::Start(const std::vector<std::string>& argv, OnExit onExit) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::Warning("Cannot start {}: {}", argv[0], std::strerror(rc));
    return false;
  }
  _running.push_back({pid, std::move(onExit)});
  return true;
}

void ExternalCommands::Poll() {
  for (std::size_t i = 0; i < _running.size();) {
    int status = 0;
    const pid_t r = waitpid(_running[i].pid, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    Child done = std::move(_running[i]);
    _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(i));
    const int code = (r > 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    if (done.onExit) done.onExit(code);
  }
}

std::optional<std::filesystem::path> ExternalCommands::FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view rest = path;
  while (true) {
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
