/*
 * Tests whether the game can be saved and, if not, puts a banner saying so into the scene.
 * CheckSaveFolder starts it: a failed write check leads to BuildSaveNotice, which takes its
 * wording from SaveNoticeText. FitToScreen scales the banner's canvas to the screen width.
 */
#include "app/SaveNotice.h"

#include "core/localization/LocalizationData.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/SaveWriteError.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <optional>

namespace brelvin {
namespace {

constexpr engine::Color kBanner{0.62f, 0.16f, 0.12f, 0.94f};
constexpr engine::Color kWhite{1, 1, 1, 1};
// Said when not even the English table can be read: the player must still be told.
constexpr const char* kLastResort = "This game cannot be saved: its folder cannot be written.";

// Gives nullopt alike for a table that does not load, does not parse or lacks the key, so the
// caller can simply try the next source.
std::optional<std::string> FromTable(engine::Resources& resources, std::string_view table) {
  const auto text = resources.LoadText(table);
  if (!text) return std::nullopt;
  try {
    for (const auto& item : ParseLocalizationData(*text).data.items)
      if (item.key == SaveNotice::kTextKey) return item.value;
  } catch (const LocalizationTableError&) {
  }
  return std::nullopt;
}

}  // namespace

void SaveNotice::FitToScreen() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (!canvas) return;
  const float width = canvas->ScreenSize().x;
  // A width of zero would give a zero scale factor, so the previous factor is kept until there is
  // a real one.
  if (width <= 0) return;
  const float factor = width / kReferenceWidth;
  if (canvas->ScaleFactor() != factor) canvas->SetScaleFactor(factor);
}

// French falls back to English, and English to the built-in sentence, so there is a text to show
// whatever the tables hold. Any language other than "fr" starts at English.
std::string SaveNoticeText(engine::Resources& resources, std::string_view language) {
  if (language == "fr")
    if (auto text = FromTable(resources, "Localization/strings.fr")) return *text;
  if (auto text = FromTable(resources, "Localization/strings.en")) return *text;
  return kLastResort;
}

engine::Object& BuildSaveNotice(engine::Scene& scene, std::string_view language) {
  engine::Object& root = scene.CreateObject(SaveNotice::kObjectName);
  root.AddComponent<engine::Canvas>();
  root.AddComponent<SaveNotice>();

  engine::Object& banner = root.AddChild("Banner");
  auto& rect = banner.Rect();
  // Anchored along the whole top edge with the pivot on it, so the banner spans the canvas width
  // and hangs 110 units down.
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({0, 110});
  auto& image = banner.AddComponent<engine::Image>();
  image.SetColor(kBanner);
  // Neither the banner nor its text is a raycast target, so presses are not caught by the notice.
  image.SetRaycastTarget(false);

  engine::Object& label = banner.AddChild("Text");
  label.Rect().StretchToParent();
  label.Rect().SetSizeDelta({-40, -16});
  auto& text = label.AddComponent<engine::Text>();
  text.SetFontSize(30);
  text.SetBold(true);
  text.SetWrap(true);
  text.SetColor(kWhite);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  text.SetText(SaveNoticeText(scene.Context().Resources(), language));
  return root;
}

// Returns true if the folder is writable, and false once the notice is built. Only SaveWriteError
// is handled here; any other exception reaches the caller.
bool CheckSaveFolder(PersistenceService& persistence, engine::Scene& scene,
                     const engine::Platform& platform) {
  try {
    persistence.CheckWritable();
    return true;
  } catch (const SaveWriteError& e) {
    engine::Log::Warning("The game cannot be saved: {}", e.what());
  }
  BuildSaveNotice(scene, platform.Language());
  return false;
}

}  // namespace brelvin
