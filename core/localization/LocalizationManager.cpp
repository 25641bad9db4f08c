#include "core/localization/LocalizationManager.h"

#include "core/localization/LocalizationData.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

#include <cctype>
#include <optional>

namespace brelvin {

using engine::Log;

engine::Ref<LocalizationManager> LocalizationManager::_instance;

std::string NormalizeLanguage(std::string_view language) {
  std::string out;
  for (const char c : language) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // ISO 639 codes are two or three letters; "C", "POSIX" and the like name no language.
  if (out.size() < 2 || out.size() > 3) return {};
  return out;
}

void LocalizationManager::Awake() {
  LocalizationManager* registered = _instance.Get();
  if (!registered) {
    _instance = this;
    // The app has a single scene for its whole run, so the manager's object lives as long as the app does.
    return;
  }
  if (registered != this) {
    Log::Info("LocalizationManager on '{}' removes itself: the one on '{}' already serves the app",
              GetObject().Name(), registered->GetObject().Name());
    GetScene().Destroy(GetObject());
  }
}

void LocalizationManager::Start() {
  Init();
}

std::string LocalizationManager::CurrentLanguage() const {
  std::string language;
  if (_useCurrentCulture) {
    if (Context().HasPlatform()) language = NormalizeLanguage(Context().Platform().Language());
  } else {
    language = NormalizeLanguage(_language);
  }
  return language.empty() ? std::string("en") : language;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
  const auto it = _localizedText.find(key);
  return it != _localizedText.end() ? it->second : std::string(kMissingText);
}

void LocalizationManager::Init() {
  if (!_useCurrentCulture && NormalizeLanguage(_language).empty())
    Log::Warning("LocalizationManager: \"{}\" names no language; using English", _language);
  const std::string language = CurrentLanguage();
  const std::string extension = language == "fr" ? "fr" : "en";
  LoadLocalizedText(std::string(kTablePrefix) + extension, kFallbackTable);
  // A table that stopped half-way announces nothing: the elements keep the texts they were laid out with.
  if (_isReady) _languageChanged.OnNext(language);
}

void LocalizationManager::LoadLocalizedText(std::string_view fileName, std::string_view fallbackFileName) {
  _isReady = false;
  const bool hasFile = Context().Resources().TextExists(fileName);
  const bool hasFallback = Context().Resources().TextExists(fallbackFileName);
  if (!hasFile && !hasFallback) {
    Log::Error("Cannot find file!");
    MarkLoadedEmpty();
    return;
  }
  LoadOutcome outcome = LoadOutcome::Unusable;
  if (hasFile)
    outcome = TryLoad(fileName);
  else
    Log::Info("String table \"{}\" not found; using \"{}\"", fileName, fallbackFileName);
  // A table that is unusable in this language is better replaced by the English one than by
  // "Localized text not found" everywhere.
  if (outcome == LoadOutcome::Unusable && hasFallback && fallbackFileName != fileName) {
    if (hasFile) Log::Warning("Using \"{}\" in place of \"{}\"", fallbackFileName, fileName);
    outcome = TryLoad(fallbackFileName);
  }
  if (outcome == LoadOutcome::Unusable) {
    Log::Error("No usable string table: every text reads \"{}\"", kMissingText);
    MarkLoadedEmpty();
  }
}

void LocalizationManager::MarkLoadedEmpty() {
  _localizedText.clear();
  _isReady = true;
  ++_loadCount;
}

LocalizationManager::LoadOutcome LocalizationManager::TryLoad(std::string_view fileName) {
  const std::optional<std::string> text = Context().Resources().LoadText(fileName);
  if (!text) return LoadOutcome::Unusable;  // the resources have said why
  LocalizationParseResult parsed;
  try {
    parsed = ParseLocalizationData(*text);
  } catch (const LocalizationTableError& e) {
    Log::Error("String table \"{}\" cannot be used: {}", fileName, e.what());
    return LoadOutcome::Unusable;
  }
  for (const std::string& skipped : parsed.skipped)
    Log::Warning("String table \"{}\": {} is skipped", fileName, skipped);

  _localizedText.clear();
  for (auto& item : parsed.data.items) {
    if (!_localizedText.try_emplace(item.key, std::move(item.value)).second) {
      // The load stops here and the manager stays not ready: a table with a repeated key shows at once
      // (the scene's own texts stay on screen) instead of silently taking one of the two texts.
      Log::Error("String table \"{}\": the key \"{}\" is listed twice; the table stops there", fileName,
                 item.key);
      return LoadOutcome::Stopped;
    }
  }
  _isReady = true;
  ++_loadCount;
  return LoadOutcome::Loaded;
}

}  // namespace brelvin
