#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The device's preferred locales as SDL reads them (LANG, then LANGUAGE): (language, country) pairs, the
// country empty when none is named. May be empty.
std::vector<std::pair<std::string, std::string>> PreferredLocales();

}  // namespace engine
