#include "fuzz/SaveLoaderOracle.h"

#include "SaveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The fuzzer needs clang; this runs its seeds and the check it applies in the sanitizer build, so that a
// change that breaks a real save is caught by every test run.
TEST(SaveCorpus, EverySeedLoadsAndRoundTrips) {
  // CTest points BRELVIN_ASSETS at the source tree's assets; the corpus sits beside them. (__FILE__ is no
  // guide: a compiler cache may have made it relative to the build folder.)
  const char* assets = std::getenv("BRELVIN_ASSETS");
  ASSERT_NE(assets, nullptr) << "run through CTest, which sets BRELVIN_ASSETS";
  const auto corpus = std::filesystem::path(assets).parent_path() / "fuzz" / "corpus" / "save";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(save_fuzz::CheckSaveBytes(save_test::ReadFile(entry.path())));
  }
}

}  // namespace
