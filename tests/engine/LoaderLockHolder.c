/* A library whose constructor keeps the dynamic loader busy, as a library a thread of the app opens at start
 * keeps it: the loader holds its lock while the library's constructors run. The constructor says so by a byte
 * on the descriptor named by BRELVIN_LOADER_HOLD_OUT and goes on only once a byte comes on the one named by
 * BRELVIN_LOADER_HOLD_IN. */
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void HoldTheLoader(void) {
  const char* in = getenv("BRELVIN_LOADER_HOLD_IN");
  const char* out = getenv("BRELVIN_LOADER_HOLD_OUT");
  if (!in || !out) return;
  char byte = 1;
  if (write(atoi(out), &byte, 1) != 1) return;
  while (read(atoi(in), &byte, 1) < 0) {
  }
}
