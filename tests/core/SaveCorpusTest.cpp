#include "fuzz/SaveLoaderOracle.h"

#include "SaveTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The fuzzer needs clang; this runs its seeds and the check it applies in the sanitizer build, so that a
// change that breaks a real save is caught by every test run.
TEST(SaveCorpus, EverySeedLoadsAndRoundTrips) {
  // By the source folder the build names (a compiler cache may make __FILE__ relative to its own folder).
  const auto corpus = std::filesystem::path(BRELVIN_SOURCE_DIR) / "fuzz" / "corpus" / "save";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(save_fuzz::CheckSaveBytes(save_test::ReadFile(entry.path())));
  }
}

}  // namespace
