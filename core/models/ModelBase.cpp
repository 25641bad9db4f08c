/*
 * Announces model changes and runs the wiring hook, with a flag that mutes only the hook's own
 * announcement.
 */
#include "core/models/ModelBase.h"

namespace brelvin {

void ModelBase::RaisePropertyChanged(const std::string& propertyName) {
  if (_propertyChanged.HasHandlers()) _propertyChanged.Raise(*this, propertyName);
  _propertyObservable.OnNext(propertyName);
}

void ModelBase::OnValidate() {
  _wired = true;
  if (!_quietWiring) RaisePropertyChanged("OnValidate");
}

void ModelBase::ValidateQuietly() {
  _quietWiring = true;
  try {
    OnValidate();
  } catch (...) {
    // Cleared on failure too, or later validations would stay silent.
    _quietWiring = false;
    throw;
  }
  _quietWiring = false;
}

}  // namespace brelvin
