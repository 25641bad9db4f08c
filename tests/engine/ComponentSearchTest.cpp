#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Present : engine::Component {};
// No search of this program asks for it but the one below.
struct NeverSearchedForElsewhere : engine::Component {};

// A start opens libraries on threads of its own (fontconfig, SDL_image, ICU) while the main thread builds the
// scene, whose searches must never wait for them: the loader holds its lock for as long as it loads one.
TEST(ComponentSearch, AFirstSearchForATypeNeverWaitsForALibraryBeingOpened) {
  engine::Scene scene;
  engine::Object& object = scene.CreateObject("A");
  object.AddComponent<Present>();
  int holding[2], release[2];
  ASSERT_EQ(::pipe(holding), 0);
  ASSERT_EQ(::pipe(release), 0);
  ::setenv("BRELVIN_LOADER_HOLD_OUT", std::to_string(holding[1]).c_str(), 1);
  ::setenv("BRELVIN_LOADER_HOLD_IN", std::to_string(release[0]).c_str(), 1);
  std::thread opener([] {
    if (void* library = ::dlopen(BRELVIN_LOADER_LOCK_HOLDER, RTLD_NOW | RTLD_LOCAL)) ::dlclose(library);
  });
  char byte = 0;
  ASSERT_EQ(::read(holding[0], &byte, 1), 1) << "the library's constructor never ran: " << ::dlerror();

  // Should the search wait for the loader after all, the library is let go after a minute, so that the test
  // fails rather than hangs.
  std::atomic<bool> searched{false}, letGoUnsearched{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 600 && !searched; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!searched) {
      letGoUnsearched = true;
      static_cast<void>(::write(release[1], "x", 1));
    }
  });
  EXPECT_EQ(object.GetComponent<NeverSearchedForElsewhere>(), nullptr);
  EXPECT_NE(object.GetComponent<Present>(), nullptr);
  searched = true;
  EXPECT_FALSE(letGoUnsearched) << "the search waited for the library being opened";
  static_cast<void>(::write(release[1], "x", 1));
  opener.join();
  watchdog.join();
  // Searched again, the refused type is remembered.
  EXPECT_EQ(object.GetComponent<NeverSearchedForElsewhere>(), nullptr);
  ::unsetenv("BRELVIN_LOADER_HOLD_OUT");
  ::unsetenv("BRELVIN_LOADER_HOLD_IN");
  for (int fd : {holding[0], holding[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
