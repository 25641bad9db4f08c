/*
 * Checks the command line's reading in-process, by calling `ParseOptions` on lists of arguments
 * without starting the program. The result holds either `options` or an `error` text, so the good
 * cases look into the first and the bad ones demand that it is empty and search the second for a
 * reason. Bad lines sit in tables of arguments and expected reason, walked by one loop each. The
 * remaining checks cover the picture format taken from a file name and the usage text.
 */
#include "app/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::ParseOptions;

TEST(Options, EveryOptionIsReadInBothSpellings) {
  // Values come both as the next argument (`--size`, `--screenshot`, `--lang`) and joined with an
  // equals sign (`--frames=3`, `--data-dir=/tmp/d`), mixed in one line so that a value taken
  // wrongly would upset the options after it.
  const auto parsed = ParseOptions({"--headless", "--size", "1080x1920", "--frames=3", "--screenshot",
                                    "x.png", "--data-dir=/tmp/d", "--lang", "fr", "--stats"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const auto& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.size, (engine::ScreenSize{1080, 1920}));
  EXPECT_EQ(o.frames, 3u);
  EXPECT_EQ(o.screenshot, std::filesystem::path("x.png"));
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.language, "fr");
  EXPECT_TRUE(o.stats);
  EXPECT_FALSE(o.help);
}

TEST(Options, DefaultsAreALandscapeWindowUntilTheUserQuits) {
  const auto parsed = ParseOptions({});
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->headless);
  EXPECT_EQ(parsed.options->size, (engine::ScreenSize{1280, 720}));
  // Zero can only mean that no count was given, since `--frames 0` itself is refused below.
  EXPECT_EQ(parsed.options->frames, 0u);
  EXPECT_FALSE(parsed.options->language.has_value());
}

TEST(Options, BadCommandLinesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string_view> args;
    const char* reason;
  };
  // The reason is matched as a part of the error, so an entry such as `--size` only asks that the
  // message names the option at fault. 4294967296 is 2^32, one more than the largest seed
  // accepted.
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"headless"}, "unknown option headless"},
      {{"--size"}, "--size"},
      {{"--size", "450"}, "--size"},
      {{"--size", "0x800"}, "--size"},
      {{"--size", "-450x800"}, "--size"},
      {{"--size", "450x800x2"}, "--size"},
      {{"--size", "99999x800"}, "--size"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--lang", "de"}, "--lang needs fr or en"},
      {{"--screenshot"}, "--screenshot"},
      {{"--data-dir="}, "--data-dir"},
      {{"--headless=yes"}, "takes no value"},
      {{"--seed"}, "--seed"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseOptions(c.args);
    EXPECT_FALSE(parsed.options.has_value()) << c.reason;
    EXPECT_THAT(parsed.error, testing::HasSubstr(c.reason));
  }
}

TEST(Options, RenderTakesASaveAndAPictureNamedByItsFormat) {
  const auto parsed = ParseOptions({"--render", "done.json", "--size=1200x800", "--out", "sheet.JPEG"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->render, std::filesystem::path("done.json"));
  // The path keeps the case it was typed in; only the choice of format ignores it.
  EXPECT_EQ(parsed.options->out, std::filesystem::path("sheet.JPEG"));
  EXPECT_EQ(parsed.options->size, (engine::ScreenSize{1200, 800}));
  EXPECT_EQ(brelvin::PictureFormatOf("a/b.png"), brelvin::PictureFormat::Png);
  EXPECT_EQ(brelvin::PictureFormatOf("b.Jpg"), brelvin::PictureFormat::Jpeg);
  EXPECT_EQ(brelvin::PictureFormatOf("b.gif"), std::nullopt);
  EXPECT_EQ(brelvin::PictureFormatOf(".png"), std::nullopt) << "a hidden file's name, no extension";

  struct Case {
    std::vector<std::string_view> args;
    const char* reason;
  };
  // Each option may be well formed alone: these lines fail mostly on the combination, as `--out`
  // without `--render`, or `--frames 3` beside it.
  const Case cases[] = {
      {{"--render", "s.json"}, "--render needs --out FILE"},
      {{"--render"}, "--render needs a save file"},
      {{"--out", "x.png"}, "--out goes with --render"},
      {{"--render", "s.json", "--out", "x.gif"}, "ending in .png, .jpg or .jpeg"},
      {{"--render", "s.json", "--out", "png"}, "ending in .png, .jpg or .jpeg"},
      {{"--render", "s.json", "--out", "x.png", "--screenshot", "y.png"}, "do not go with it"},
      {{"--render", "s.json", "--out", "x.png", "--frames", "3"}, "do not go with it"},
      {{"--version=1"}, "takes no value"},
  };
  for (const auto& c : cases) {
    const auto bad = ParseOptions(c.args);
    EXPECT_FALSE(bad.options.has_value()) << c.reason;
    EXPECT_THAT(bad.error, testing::HasSubstr(c.reason));
  }
  EXPECT_TRUE(ParseOptions({"--version"}).options->version);
}

TEST(Options, ASeedIsKeptWholeAndNoSeedLeavesTheDealsRandom) {
  // The largest 32-bit value must come through unclipped, and an explicit 0 must stay distinct
  // from no seed, hence the optional.
  EXPECT_EQ(ParseOptions({"--seed", "4294967295"}).options->seed, 4294967295u);
  EXPECT_EQ(ParseOptions({"--seed=0"}).options->seed, 0u);
  EXPECT_FALSE(ParseOptions({}).options->seed.has_value());
}

TEST(Options, UsageListsEveryOption) {
  const std::string usage = brelvin::Usage();
  // This list is kept by hand: a new option is checked here only once it is added.
  for (const char* option :
       {"--headless", "--size WxH", "--frames N", "--screenshot FILE", "--data-dir DIR", "--lang fr|en",
        "--seed N", "--stats", "--render SAVE.json", "--out FILE", "--version", "--help"})
    EXPECT_THAT(usage, testing::HasSubstr(option));
}

}  // namespace
