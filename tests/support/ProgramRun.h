#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// How a program ran: its exit status (-1 when it was killed or timed out) and what it printed.
struct ProgramOutcome {
  int status = -1;
  bool timedOut = false;
  std::string out;
  std::string err;
  std::string Describe() const;
};

// One start of a program, its arguments passed as they are (no shell), standard input from /dev/null.
struct ProgramRun {
  std::vector<std::string> argv;
  // NAME=value pairs that replace the variables of the same name (or are added).
  std::vector<std::string> env;
  // Variables left out of the child's environment.
  std::vector<std::string> unset;
  // Starts the child with `env` alone instead of this process's environment plus `env`.
  bool emptyEnvironment = false;
  std::optional<std::filesystem::path> workingDirectory;
  // Sends `signal` once the child has run this long (0: never).
  int signalAfterMs = 0;
  int signal = 0;
  // When given, the signal also waits until the child has printed this text (on either stream).
  std::string signalOnceOutputHolds;
  std::chrono::seconds timeout{120};
};

ProgramOutcome RunProgram(const ProgramRun& run);

// A fresh folder of its own under the temporary folder (mkdtemp), removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return _path / p; }

 private:
  std::filesystem::path _path;
};

// Writes `text` to `file` and makes it executable by its owner: stand-in helper programs.
void WriteScript(const std::filesystem::path& file, const std::string& text);
std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
