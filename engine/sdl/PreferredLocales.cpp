/*
 * Copies SDL's locale array, which ends at an entry with a null language, into owned strings
 * before freeing it; null gives an empty list.
 */
#include "engine/sdl/PreferredLocales.h"

#include <SDL_locale.h>

namespace engine {

std::vector<std::pair<std::string, std::string>> PreferredLocales() {
  std::vector<std::pair<std::string, std::string>> preferred;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language; ++l)
      preferred.emplace_back(l->language, l->country ? l->country : "");
    SDL_free(locales);
  }
  return preferred;
}

}  // namespace engine
