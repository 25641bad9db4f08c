#include "fuzz/SaveLoaderOracle.h"

#include "SaveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The fuzzer needs clang; this runs its seeds and the check it applies in the sanitizer build, so that a
// change that breaks a real save is caught by every test run.
TEST(SaveCorpus, EverySeedLoadsAndRoundTrips) {
  // The corpus sits next to the assets in the source tree. Not found through __FILE__: a compiler cache may
  // make that path relative to the build folder.
  const char* assets = std::getenv("BRELVIN_ASSETS");
  ASSERT_NE(assets, nullptr) << "BRELVIN_ASSETS names the source tree's assets folder";
  const auto corpus = std::filesystem::path(assets).parent_path() / "fuzz" / "corpus" / "save";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(save_fuzz::CheckSaveBytes(save_test::ReadFile(entry.path())));
  }
}

}  // namespace
