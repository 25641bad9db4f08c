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
  // The same, with what the helper printed on its standard output (at most kMaxOutput bytes kept).
  using OnOutput = std::function<void(int status, const std::string& output)>;
  static constexpr std::size_t kMaxOutput = 64 * 1024;

  ExternalCommands() = default;
  ExternalCommands(const ExternalCommands&) = delete;
  ExternalCommands& operator=(const ExternalCommands&) = delete;
  ~ExternalCommands();

  // Starts argv[0], looked up on PATH. False when it could not be started.
  bool Start(const std::vector<std::string>& argv, OnExit onExit);
  // Starts argv[0] with its standard output read back (without blocking) for `onOutput`.
  bool StartCapturing(const std::vector<std::string>& argv, OnOutput onOutput);
  // Collects the helpers that have ended and runs their callbacks.
  void Poll();
  std::size_t Running() const { return _running.size(); }

  static std::optional<std::filesystem::path> FindOnPath(std::string_view program);

 private:
  struct Child {
    int pid = 0;
    OnExit onExit;
    OnOutput onOutput;
    int outputFd = -1;
    std::string output;
  };
  bool Spawn(const std::vector<std::string>& argv, Child child, bool capture);
  static void Drain(Child& child);
  std::vector<Child> _running;
};

}  // namespace engine
