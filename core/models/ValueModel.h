#pragma once

#include "core/models/IModel.h"

namespace brelvin {

// An immutable value handed to a view that expects a model; it never announces anything.
template <typename T>
class ValueModel : public virtual IModel {
 public:
  explicit ValueModel(T value) : _value(std::move(value)) {}
  const T& Value() const { return _value; }
  engine::rx::Observable<std::string> PropertyObservable() const override { return _propertyObservable; }
  PropertyChangedEvent& PropertyChanged() override { return _propertyChanged; }

 private:
  T _value;
  PropertyChangedEvent _propertyChanged;
  engine::rx::Subject<std::string> _propertyObservable;
};

}  // namespace brelvin
