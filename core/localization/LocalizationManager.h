#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace brelvin {

// The app's string tables. One manager serves the whole app: the first one created registers itself as the
// instance, and any later one removes its own object. When it starts it loads the table of the device's
// language (or of `Language` when `UseCurrentCulture` is off), French or English, and announces the
// language on `LanguageChanged`, which is when localized elements fetch their texts.
//
// Languages are lower-case language codes as the platform reports them ("fr", "en", "de"); a setting such as
// "fr_FR" or "FR" is read as its language. Every language but French reads the English table.
class LocalizationManager : public engine::Component {
 public:
  static constexpr std::string_view kTablePrefix = "Localization/strings.";
  static constexpr std::string_view kFallbackTable = "Localization/strings.en";
  static constexpr std::string_view kMissingText = "Localized text not found";

  // The manager that serves the app, or nullptr before one is created or after it is destroyed.
  static LocalizationManager* Instance() { return _instance.Get(); }
  // Forgets the registered manager (tests; the handle would read as absent anyway once its scene is gone).
  static void ResetInstance() { _instance.Reset(); }

  bool UseCurrentCulture() const { return _useCurrentCulture; }
  void SetUseCurrentCulture(bool value) { _useCurrentCulture = value; }
  const std::string& Language() const { return _language; }
  void SetLanguage(std::string language) { _language = std::move(language); }

  // The device's language when `UseCurrentCulture`, else `Language`; English for a setting that names no
  // language at all.
  std::string CurrentLanguage() const;

  // The table's text for `key`, or "Localized text not found".
  std::string GetLocalizedValue(std::string_view key) const;
  const std::map<std::string, std::string, std::less<>>& LocalizedText() const { return _localizedText; }

  // Each item: the table now matches that language.
  engine::rx::Observable<std::string> LanguageChanged() const { return _languageChanged.AsObservable(); }
  // The last load attempt has finished (a table that stopped on a repeated key has not).
  bool IsReady() const { return _isReady; }
  bool GetIsReady() const { return _isReady; }
  // Counts the loads that finished; elements compare it to know whether the text they show is current.
  std::uint64_t LoadCount() const { return _loadCount; }

  // Loads the table for CurrentLanguage() and announces it. Runs when the manager starts; running it again
  // after changing the settings switches the app's language.
  void Init();

  // Reads `fileName`, or `fallbackFileName` when the first does not exist or is not a usable table.
  void LoadLocalizedText(std::string_view fileName, std::string_view fallbackFileName);

 protected:
  void Awake() override;
  void Start() override;

 private:
  enum class LoadOutcome { Loaded, Stopped, Unusable };
  // Replaces the table with the file's items. Unusable (logged, table untouched): the file cannot be read or
  // holds no table. Stopped (logged): a key is listed twice, and the table holds the items before it.
  LoadOutcome TryLoad(std::string_view fileName);
  void MarkLoadedEmpty();

  static engine::Ref<LocalizationManager> _instance;

  bool _useCurrentCulture = true;
  std::string _language = "en";
  std::map<std::string, std::string, std::less<>> _localizedText;
  bool _isReady = false;
  std::uint64_t _loadCount = 0;
  engine::rx::Subject<std::string> _languageChanged;
};

// The language a setting or a locale names: "fr_FR.UTF-8" -> "fr", "EN" -> "en"; empty when it names none.
std::string NormalizeLanguage(std::string_view language);

}  // namespace brelvin
