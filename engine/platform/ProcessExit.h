#pragma once

namespace engine {

// Ends the process with `status` at once: the log and the C and C++ standard streams are flushed, then the
// process exits without running destructors or exit handlers. Whatever is still alive (a scene, its caches,
// their pixels) is handed back by the kernel in one go instead of being freed piece by piece. Only for the
// very end of a run, once everything that must reach the disk is there: nothing still held in memory is
// written after this call.
[[noreturn]] void EndProcessNow(int status);

}  // namespace engine
