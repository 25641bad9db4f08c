#pragma once

namespace brelvin {

// The whole app: options, backend, scene, frame loop, screenshot and statistics. Returns the exit status
// (0 success, 1 could not start or write, 2 bad command line).
int RunApp(int argc, char** argv);

}  // namespace brelvin
