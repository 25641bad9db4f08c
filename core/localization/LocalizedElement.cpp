#include "core/localization/LocalizedElement.h"

#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace brelvin {

void LocalizedElement::Start() {
  _started = true;
  engine::Log::Debug("LocalizedText-{}: {}", GetObject().Name(), _key);
  brelvin::LocalizationManager* manager = _localizationManager.Get();
  if (!manager) return;
  Subscribe(*manager);
  UpdateFromManager();
}

void LocalizedElement::OnEnable() {
  brelvin::LocalizationManager* manager = _localizationManager.Get();
  if (!manager) return;
  Subscribe(*manager);
  // A language announced while this element was hidden would otherwise leave it in the old language until
  // the next announcement. Only then: re-applying an unchanged text on every showing would be wasted work.
  if (_started && manager->IsReady() && manager->LoadCount() != _shownLoad) UpdateFromManager();
}

void LocalizedElement::OnDisable() {
  _sub.Dispose();
}

void LocalizedElement::Subscribe(brelvin::LocalizationManager& manager) {
  _sub.Dispose();
  _sub = manager.LanguageChanged().Subscribe([this](const std::string&) { UpdateFromManager(); });
}

void LocalizedElement::UpdateFromManager() {
  brelvin::LocalizationManager* manager = _localizationManager.Get();
  if (!manager || !manager->IsReady()) return;
  _shownLoad = manager->LoadCount();
  UpdateElement(manager->GetLocalizedValue(_key));
}

}  // namespace brelvin
