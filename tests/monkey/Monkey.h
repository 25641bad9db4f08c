#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A seeded monkey: random player input sent through the real event system of the whole screen, with the
// sheet's invariants checked after every event. A run happens in a child process, so that a sanitizer
// report, a crash or a hang is a break the parent can report and shrink like any broken invariant.
namespace brelvin {
struct SheetScene;
}

namespace monkey {

// One input event, as the replay text writes it. Positions are fractions of the screen at the time, with
// the origin at the bottom left; they are rounded to the text's precision before they are used, so a replay
// does exactly what the run did.
struct Event {
  enum class Kind : char {
    Down = 'D',      // pointer (id -1 is the mouse, 0.. fingers) down at (x, y)
    Move = 'M',      // pointer moves to (x, y)
    Up = 'U',        // pointer up at (x, y)
    Cancel = 'C',    // pointer lost at (x, y)
    Back = 'B',      // the back key, pressed and released
    Resize = 'S',    // the screen becomes w x h
    Pause = 'P',     // the app goes to the background
    Resume = 'R',    // and comes back
    Advance = 'T',   // the clock moves by `seconds` (0: one frame)
    Probe = 'W',     // fingers off, a long wait, then the back key must be answered
    Relaunch = 'X',  // the player closes the app and starts it again
  };
  Kind kind = Kind::Advance;
  int pointer = -1;
  double x = 0, y = 0;
  int width = 0, height = 0;
  double seconds = 0;

  std::string Text() const;
  static std::optional<Event> Parse(std::string_view text);
  // The event as the replay text gives it back (positions and times rounded).
  Event Rounded() const;
};

std::string FormatEvents(const std::vector<Event>& events);
std::vector<Event> ParseEvents(std::string_view text);

// What broke, if anything: the failure's kind ("crash", "order", "range", "save", "lock", "log", "flow",
// "score", "exception"), its message, and the events up to and including the one after which it broke.
struct Outcome {
  bool broken = false;
  std::string kind;
  std::string message;
  std::vector<Event> events;
  // The child's own output (a sanitizer report) when it died.
  std::string childOutput;
};

struct RunOptions {
  // Where the children keep their data folders and files; a folder of the caller's.
  std::filesystem::path workFolder;
  // Replays and shrinking run in a child process; false runs in this one (for a debugger).
  bool fork = true;
  // A child that runs no event for this long is hung.
  unsigned watchdogSeconds = 120;
  // A child whose resident memory passes this is stopped and counts as broken.
  unsigned memoryLimitMb = 2500;
  // Called after each event runs, before the checks: the driver's own tests break the sheet through it to
  // see that a break is caught, told and shrunk.
  std::function<void(brelvin::SheetScene&, const Event&)> sabotage;
};

// `count` events generated from `seed`, each checked.
Outcome RunSeed(std::uint32_t seed, int count, const RunOptions& options);
// The given events, each checked.
Outcome Replay(const std::vector<Event>& events, const RunOptions& options);
// The shortest prefix of `broken.events` with events removed that still breaks in the same way, within a
// budget of replays and of time (a long run's break replays thousands of events each time; the shortest
// found when the time is up is told).
Outcome Shrink(const Outcome& broken, const RunOptions& options, int maxReplays = 300,
               double maxSeconds = 900);

}  // namespace monkey
