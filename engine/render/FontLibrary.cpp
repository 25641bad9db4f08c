#include "engine/render/FontLibrary.h"

#include "engine/log/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <optional>

namespace engine::render {
namespace {

// Libraries alive; fontconfig's caches are released when the last one goes.
int g_libraries = 0;

// The file of `family` in `style`, or nothing when fontconfig would only offer a stand-in of another family.
std::optional<std::filesystem::path> Match(const std::string& family, bool bold) {
  // fontconfig keeps its configuration for the whole process once loaded; asking again is cheap.
  if (!FcInit()) return std::nullopt;
  FcConfig* config = nullptr;
  std::optional<std::filesystem::path> result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &res)) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int weight = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0) {
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      if (!bold || weight >= FC_WEIGHT_DEMIBOLD)
        result = std::filesystem::path(reinterpret_cast<const char*>(file));
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace

FontLibrary::FontLibrary(std::string family) : _family(std::move(family)) {
  auto regular = Match(_family, false);
  if (!regular) {
    throw FontMissingError("The font '" + _family + "' is not installed; install the Debian package " +
                           kPackage + " (apt-get install " + kPackage + ")");
  }
  _regular = *regular;
  // Without a bold face of its own, bold text is drawn by emboldening the regular one.
  _bold = Match(_family, true).value_or(_regular);
  // SDL_ttf counts its users; this library holds one reference until it is destroyed.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  ++g_libraries;
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : _open)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
  // Nothing else in the app uses fontconfig; handing its caches back keeps leak checkers quiet.
  if (--g_libraries == 0) FcFini();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  if (pixelSize < 1) pixelSize = 1;
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = _open.find(key); it != _open.end()) return it->second;
  const auto& file = bold ? _bold : _regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    Log::Error("Cannot open the font {} at {} px: {}", file.string(), pixelSize, TTF_GetError());
  } else {
    if (bold && _bold == _regular) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  _open.emplace(key, font);
  return font;
}

}  // namespace engine::render
