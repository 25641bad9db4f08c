#pragma once

#include "core/interaction/ISelectorModel.h"

#include <cstdint>
#include <functional>
#include <string>

namespace brelvin {

// Offers any integer a handler can read and write (a house's pool flag, a barricade state) to a selector
// panel without a model class of its own.
class DelegateSelectorModel : public ISelectorModel {
 public:
  DelegateSelectorModel(std::function<std::int32_t()> getter, std::function<void(std::int32_t)> setter)
      : _getter(std::move(getter)), _setter(std::move(setter)) {}

  std::int32_t SelectedIndex() const override { return _getter(); }
  // Writes through the setter and announces "SelectedIndex" every time, also when the value is unchanged:
  // the value lives elsewhere, so there is nothing here to compare with.
  void SetSelectedIndex(std::int32_t value) override {
    _setter(value);
    RaisePropertyChanged("SelectedIndex");
  }

  void RaisePropertyChanged(const std::string& propertyName) {
    if (_propertyChanged.HasHandlers()) _propertyChanged.Raise(*this, propertyName);
    _propertyObservable.OnNext(propertyName);
  }

  engine::rx::Observable<std::string> PropertyObservable() const override { return _propertyObservable; }
  PropertyChangedEvent& PropertyChanged() override { return _propertyChanged; }

 private:
  std::function<std::int32_t()> _getter;
  std::function<void(std::int32_t)> _setter;
  engine::rx::Subject<std::string> _propertyObservable;
  PropertyChangedEvent _propertyChanged;
};

}  // namespace brelvin
