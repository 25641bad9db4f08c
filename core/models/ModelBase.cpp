#include "core/models/ModelBase.h"

namespace brelvin {

void ModelBase::RaisePropertyChanged(const std::string& propertyName) {
  if (_propertyChanged.HasHandlers()) _propertyChanged.Raise(*this, propertyName);
  _propertyObservable.OnNext(propertyName);
}

void ModelBase::OnValidate() { RaisePropertyChanged("OnValidate"); }

}  // namespace brelvin
