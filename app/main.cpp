#include "app/AppMain.h"

int main(int argc, char** argv) {
  return brelvin::RunApp(argc, argv);
}
