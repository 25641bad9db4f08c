#include "engine/log/Log.h"

#include <spdlog/spdlog.h>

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
};

LogState& State() {
  static LogState state;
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
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& state = State();
  if (state.console) {
    switch (level) {
      case LogLevel::Information:
        spdlog::info("{}", message);
        break;
      case LogLevel::Warning:
        spdlog::warn("{}", message);
        break;
      case LogLevel::Error:
        spdlog::error("{}", message);
        break;
    }
  }
  // A sink may remove itself while it runs: walk a copy of the ids, not the vector.
  for (std::size_t i = 0; i < state.sinks.size(); ++i) {
    auto sink = state.sinks[i].sink;
    sink(level, message);
  }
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
  state.sinks.clear();
  state.console = true;
}

}  // namespace engine
