#include "engine/render/ImageLibrary.h"
#include "engine/render/TtfLibrary.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::render::ImageLibrary;
using engine::render::TtfLibrary;
using testing_support::HeadlessApp;

// A start with nothing kept in its cache folder draws every sprite and every text: SDL_ttf and SDL_image
// are opened on the fonts' thread once they are found. A start with pictures kept opens neither ahead.
TEST(FirstStartLibraries, AreOpenedAfterTheFontsOnTheirThreadOnlyWhenNothingIsKept) {
  // What this process opened once stays open: the test tells only in a process of its own (as ctest runs it).
  if (ImageLibrary::IsOpen() || TtfLibrary::IsOpen()) GTEST_SKIP() << "the libraries are open already";
  testing_support::TempFolder kept, empty;
  std::ofstream(kept / "0123456789abcdef-10x10.sprite") << "a picture kept by an earlier start";
  {
    HeadlessApp::Options o;
    o.cacheDir = kept.Path();
    HeadlessApp app(o);
    app.App().WaitForFonts();
  }
  EXPECT_FALSE(TtfLibrary::IsOpen());
  EXPECT_FALSE(ImageLibrary::IsOpen());
  {
    HeadlessApp::Options o;
    o.cacheDir = empty.Path();
    HeadlessApp app(o);
    app.App().WaitForFonts();
  }  // the app's end waits for its fonts' thread
  EXPECT_TRUE(TtfLibrary::IsOpen());
  EXPECT_TRUE(ImageLibrary::IsOpen());
}

}  // namespace
