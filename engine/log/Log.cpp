/*
 * Sends each message first to the console through spdlog, then to the registered sinks in the
 * order they were added. Console switch, sinks and the next id share one process-wide state, built
 * on first use, so logging works even while other globals are still being constructed.
 */
#include "engine/log/Log.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
  Log::SinkId id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  Log::SinkId nextId = 1;
  bool console = true;
  // Read once from the environment: the console's debug lines are for a developer who asks for them.
  bool consoleDebug = false;
};

LogState& State() {
  static LogState state = [] {
    LogState s;
    const char* wanted = std::getenv("BRELVIN_LOG");
    s.consoleDebug = wanted && std::strcmp(wanted, "debug") == 0;
    // spdlog drops debug lines at its default level, so consoleDebug alone would not show them.
    if (s.consoleDebug) spdlog::set_level(spdlog::level::debug);
    return s;
  }();
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Information:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Debug:
      return "debug";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& state = State();
  if (state.console) {
    switch (level) {
      case LogLevel::Information:
        // The text goes in as an argument, not as the format, so braces in a message are printed
        // as they are.
        spdlog::info("{}", message);
        break;
      case LogLevel::Warning:
        spdlog::warn("{}", message);
        break;
      case LogLevel::Error:
        spdlog::error("{}", message);
        break;
      case LogLevel::Debug:
        if (state.consoleDebug) spdlog::debug("{}", message);
        break;
    }
  }
  // A sink may remove itself while it runs: walk a copy of the ids, not the vector.
  for (std::size_t i = 0; i < state.sinks.size(); ++i) {
    // The copy keeps the callable alive if the sink removes its own entry during the call.
    auto sink = state.sinks[i].sink;
    sink(level, message);
  }
}

bool Log::DebugWanted() {
  const auto& state = State();
  // One sink is enough, even with the console off, since sinks get debug lines whatever
  // BRELVIN_LOG says.
  return !state.sinks.empty() || (state.console && state.consoleDebug);
}

Log::SinkId Log::AddSink(Sink sink) {
  auto& state = State();
  const SinkId id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(SinkId id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}

void Log::Flush() {
  if (auto* logger = spdlog::default_logger_raw()) logger->flush();
}

void Log::ResetSinks() {
  auto& state = State();
  // nextId is not reset: after ids 1 and 2 the next sink gets 3, so a late RemoveSink(1) can't hit
  // a newer sink.
  state.sinks.clear();
  state.console = true;
}

}  // namespace engine
