/*
 * Runs the app through RunApp, with RunEnd::AtOnce under BRELVIN_FAST_EXIT.
 */
#include "app/AppMain.h"

int main(int argc, char** argv) {
#if BRELVIN_FAST_EXIT
  return brelvin::RunApp(argc, argv, brelvin::RunEnd::AtOnce);
#else
  return brelvin::RunApp(argc, argv);
#endif
}
