#pragma once

namespace brelvin {

// How a run ends once everything it writes is on disk: taking the scene apart piece by piece, as builds
// that check for leaks need, or at once, the process's memory left to the kernel (release builds).
enum class RunEnd { TakeDown, AtOnce };

// The whole app: options, backend, scene, frame loop, screenshot and statistics. Returns the exit status
// (0 success, 1 could not start or write, 2 bad command line); a run that ends at once exits with it
// instead of returning.
int RunApp(int argc, char** argv, RunEnd end = RunEnd::TakeDown);

}  // namespace brelvin
