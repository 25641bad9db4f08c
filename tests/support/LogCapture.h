/*
 * Keeps the engine's log lines in memory for a test to search. The constructor registers a sink
 * that appends to a list, the queries scan that list, and the destructor unregisters the sink.
 */
#pragma once

#include "engine/log/Log.h"

#include <string>
#include <vector>

namespace testing_support {

// Captures every log line while alive and keeps the console quiet.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  LogCapture() {
    engine::Log::SetConsoleEnabled(false);
    // The sink holds `this`, so the object must stay at one address until RemoveSink; hence no
    // copying.
    _id = engine::Log::AddSink([this](engine::LogLevel l, std::string_view t) {
      _lines.push_back({l, std::string(t)});
    });
  }
  ~LogCapture() {
    engine::Log::RemoveSink(_id);
    engine::Log::SetConsoleEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return _lines; }
  std::vector<std::string> Texts(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : _lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  // The level must match exactly; the same text logged at another level is not found.
  bool Contains(engine::LogLevel level, const std::string& part) const {
    for (const auto& l : _lines)
      if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() { _lines.clear(); }

 private:
  engine::Log::SinkId _id;
  std::vector<Line> _lines;
};

}  // namespace testing_support
