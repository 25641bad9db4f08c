#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

#include <string>

namespace brelvin {

class IModel;
// Handlers receive the sender and the name of the property that changed.
using PropertyChangedEvent = engine::rx::Event<const IModel&, const std::string&>;

// Something that announces every change of its state by name.
class IModel {
 public:
  virtual ~IModel() = default;
  virtual engine::rx::Observable<std::string> PropertyObservable() const = 0;
  virtual PropertyChangedEvent& PropertyChanged() = 0;
};

}  // namespace brelvin
