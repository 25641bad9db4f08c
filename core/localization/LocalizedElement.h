#pragma once

#include "core/localization/LocalizationManager.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace brelvin {

// A piece of a view whose text comes from the string table under `Key`. It fetches the text when it starts
// (if the manager has loaded) and again each time the manager announces a language; until then the view
// keeps the text it was laid out with.
class LocalizedElement : public engine::Component {
 public:
  brelvin::LocalizationManager* LocalizationManager() const { return _localizationManager.Get(); }
  void SetLocalizationManager(brelvin::LocalizationManager* manager) { _localizationManager = manager; }
  const std::string& Key() const { return _key; }
  void SetKey(std::string key) { _key = std::move(key); }

 protected:
  virtual void UpdateElement(const std::string& content) = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe(brelvin::LocalizationManager& manager);
  void UpdateFromManager();

  engine::Ref<brelvin::LocalizationManager> _localizationManager;
  std::string _key;
  engine::rx::Subscription _sub;
  bool _started = false;
  // The manager's load whose text this element shows (0: none yet).
  std::uint64_t _shownLoad = 0;
};

}  // namespace brelvin
