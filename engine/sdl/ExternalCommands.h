#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Starts desktop helpers (xdg-open, xdg-email) without a shell, each argument passed as it is, and reports
// how they ended without ever blocking the frame loop.
class ExternalCommands {
 public:
  // Called with the helper's exit status (0 success), or -1 when it died of a signal.
  using OnExit = std::function<void(int status)>;

  ExternalCommands() = default;
  ExternalCommands(const ExternalCommands&) = delete;
  ExternalCommands& operator=(const ExternalCommands&) = delete;
  ~ExternalCommands();

  // Starts argv[0], looked up on PATH. False when it could not be started.
  bool Start(const std::vector<std::string>& argv, OnExit onExit);
  // Collects the helpers that have ended and runs their callbacks.
  void Poll();
  std::size_t Running() const { return _running.size(); }

  static std::optional<std::filesystem::path> FindOnPath(std::string_view program);

 private:
  struct Child {
    int pid;
    OnExit onExit;
  };
  std::vector<Child> _running;
};

}  // namespace engine
