#pragma once

#include "engine/platform/Platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvin {

// What the command line asks for.
struct Options {
  bool headless = false;
  // Landscape, and small enough for a 1366x768 laptop screen with its panels.
  engine::ScreenSize size{1280, 720};
  std::uint64_t frames = 0;  // 0: until the user quits
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> language;
  bool stats = false;
  bool help = false;
  bool version = false;
  // Draw this save file once, off screen, into `out`, and exit; the player's data folder is not touched.
  std::optional<std::filesystem::path> render;
  std::optional<std::filesystem::path> out;
};

// The picture formats --out writes, by the file's extension (any case): .png, .jpg or .jpeg.
enum class PictureFormat { Png, Jpeg };
std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file);

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

// Accepts "--name value" and "--name=value". Anything unknown or malformed is an error naming it.
ParsedOptions ParseOptions(const std::vector<std::string_view>& args);
std::string Usage();

}  // namespace brelvin
