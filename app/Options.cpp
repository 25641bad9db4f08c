/*
 * Turns the command line into either a filled Options or one error message, and supplies the help
 * text. ParseOptions walks the arguments once, passing values through the number, size and
 * extension parsers, and stops at the first bad argument. Rules that join several options are
 * checked after the walk, so the order in which they were typed does not matter. An option given
 * twice keeps its last value, and --help only sets a flag, so a later mistake is still an error.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace brelvin {
namespace {

// Largest width or height accepted, inclusive.
constexpr int kMaxSide = 16384;

// Succeeds only if the whole text is a number that fits T. from_chars skips no spaces and takes no
// plus sign, so an empty text, "12px", " 12" and an overflowing value all give nullopt, as does
// "-1" for an unsigned T.
template <typename T>
std::optional<T> ParseNumber(std::string_view s) {
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Splits at the first lowercase x: "450x800" gives 450 and 800, while "4x5x6" leaves "5x6" as the
// height, which ParseNumber rejects.
std::optional<engine::ScreenSize> ParseSize(std::string_view s) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = ParseNumber<int>(s.substr(0, x));
  const auto h = ParseNumber<int>(s.substr(x + 1));
  if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxSide || *h > kMaxSide) return std::nullopt;
  return engine::ScreenSize{*w, *h};
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // The cast is needed because tolower is undefined for negative values other than EOF, which a
  // plain char can hold for non-ASCII bytes. "Plan.PNG" ends up compared as ".png".
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return PictureFormat::Png;
  if (ext == ".jpg" || ext == ".jpeg") return PictureFormat::Jpeg;
  return std::nullopt;
}

std::string Usage() {
  return "Usage: brelvin [options]\n"
         "\n"
         "  --headless          run without a window (software rendering)\n"
         "  --size WxH          window size in pixels (default 1280x720, landscape)\n"
         "  --frames N          run N frames, then quit as a user would\n"
         "  --screenshot FILE   write the last frame as PNG\n"
         "  --data-dir DIR      where the save file lives (default: the platform's per-app data folder;\n"
         "                      with --headless, a temporary folder removed at exit)\n"
         "  --lang fr|en        interface language (default: the device's)\n"
         "  --stats             print the frames run, presented and the slowest frame at exit\n"
         "  --render SAVE.json  draw that saved sheet into the --out file (at --size) and exit, without\n"
         "                      touching the player's own save\n"
         "  --out FILE          the picture --render writes: PNG or JPEG, by the extension\n"
         "  --version           print the version and exit\n"
         "  --help              this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
  Options o;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first equals sign splits, so "--out=a=b.png" keeps "a=b.png" as its value. An
    // argument without the leading dashes stays whole.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // Captures i by reference, so taking the next argument also moves the loop past it. Call it
    // once per option: a second call could consume another argument.
    auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    // Returns an error text, or nullopt on success; the check after the chain of branches reports
    // it.
    auto flag = [&](bool& target) -> std::optional<std::string> {
      if (inlineValue) return std::string(arg) + " takes no value";
      target = true;
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (arg == "--headless") {
      error = flag(o.headless);
    } else if (arg == "--stats") {
      error = flag(o.stats);
    } else if (arg == "--help" || arg == "-h") {
      error = flag(o.help);
    } else if (arg == "--version") {
      error = flag(o.version);
    } else if (arg == "--size") {
      const auto v = value();
      const auto size = v ? ParseSize(*v) : std::nullopt;
      if (!size) return fail("--size needs WxH, two positive whole numbers of pixels (as in 450x800)");
      o.size = *size;
    } else if (arg == "--frames") {
      const auto v = value();
      const auto n = v ? ParseNumber<std::uint64_t>(*v) : std::nullopt;
      if (!n || *n == 0) return fail("--frames needs a positive whole number");
      o.frames = *n;
    } else if (arg == "--screenshot") {
      const auto v = value();
      if (!v || v->empty()) return fail("--screenshot needs a file name");
      o.screenshot = std::filesystem::path(*v);
    } else if (arg == "--data-dir") {
      const auto v = value();
      if (!v || v->empty()) return fail("--data-dir needs a folder");
      o.dataDir = std::filesystem::path(*v);
    } else if (arg == "--lang") {
      const auto v = value();
      if (!v || (*v != "fr" && *v != "en")) return fail("--lang needs fr or en");
      o.language = std::string(*v);
    } else if (arg == "--render") {
      const auto v = value();
      if (!v || v->empty()) return fail("--render needs a save file");
      o.render = std::filesystem::path(*v);
    } else if (arg == "--out") {
      const auto v = value();
      if (!v || v->empty()) return fail("--out needs a file name");
      o.out = std::filesystem::path(*v);
      if (!PictureFormatOf(*o.out))
        return fail("--out needs a picture file name ending in .png, .jpg or .jpeg");
    } else {
      return fail("unknown option " + std::string(arg));
    }
    if (error) return fail(*error);
  }
  if (o.render && !o.out) return fail("--render needs --out FILE, the picture to write");
  if (o.out && !o.render) return fail("--out goes with --render SAVE.json");
  // The parser rejects a count of zero, so a nonzero one here means --frames was given.
  if (o.render && (o.screenshot || o.frames != 0))
    return fail("--render draws one picture and exits: --screenshot and --frames do not go with it");
  return {o, {}};
}

}  // namespace brelvin
