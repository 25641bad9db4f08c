#include "engine/render/TtfLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::render::TtfLibrary;

// What opening SDL_ttf by its name tells, for the library the program uses and for the two ways another
// can be wrong: not there at all, or a library without SDL_ttf's functions in it.
TEST(TtfLibrary, OpeningByNameTellsWhatIsMissing) {
  std::string error;
  EXPECT_TRUE(TtfLibrary::Probe(TtfLibrary::Soname(), error)) << error;
  EXPECT_EQ(error, "");

  EXPECT_FALSE(TtfLibrary::Probe("libbrelvin-no-such-library.so.0", error));
  EXPECT_THAT(error, testing::StartsWith("cannot open libbrelvin-no-such-library.so.0: "));

  EXPECT_FALSE(TtfLibrary::Probe("libz.so.1", error));
  EXPECT_EQ(error, "libz.so.1 lacks TTF_Init");
}

TEST(TtfLibrary, TheLibraryTheAppUsesOpensAndNamesItsFiles) {
  EXPECT_TRUE(TtfLibrary::Open()) << TtfLibrary::Error();
  EXPECT_TRUE(TtfLibrary::IsOpen());
  EXPECT_EQ(TtfLibrary::Error(), "");
  // Read from the files: the same at every call, and not that of no file at all.
  EXPECT_EQ(TtfLibrary::Identity(), TtfLibrary::Identity());
  EXPECT_NE(TtfLibrary::Identity(), 0u);
}

}  // namespace
