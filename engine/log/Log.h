#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Debug lines tell a developer what the app did step by step (every text a label was given): the console
// shows them only when BRELVIN_LOG=debug is set, while a sink (a test's capture) sees them all.
enum class LogLevel { Information, Warning, Error, Debug };

// The three-level log every part of the app writes to. Sinks are process-wide so that a test can capture what
// a deep model logs without threading a logger through it; `ResetSinks` returns to the console-only default.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = int;

  static void Write(LogLevel level, std::string_view message);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Information, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // Formatted only when some sink or the console takes it: a start labels dozens of texts.
  template <typename... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    if (DebugWanted()) Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }
  static bool DebugWanted();

  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);
  // Console output is on by default; tests and benchmarks switch it off to keep their output readable.
  static void SetConsoleEnabled(bool enabled);
  // Hands what the console has buffered to the system, for a process about to end without its destructors.
  static void Flush();
  static void ResetSinks();
};

const char* ToString(LogLevel level);

}  // namespace engine
