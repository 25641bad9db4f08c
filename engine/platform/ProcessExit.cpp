/*
 * Empties the log and standard output buffers by hand, since _exit would drop them.
 */
#include "engine/platform/ProcessExit.h"

#include "engine/log/Log.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace engine {

void EndProcessNow(int status) {
  Log::Flush();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::_exit(status);
}

}  // namespace engine
