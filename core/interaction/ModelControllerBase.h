#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/models/ModelBase.h"

#include <type_traits>

namespace brelvin {

// The base of the sheet and score views: a controller whose model is one of the sheet's models. It adds
// nothing to ControllerBase<T> but that narrower demand on T.
template <typename T>
class ModelControllerBase : public ControllerBase<T> {
  static_assert(std::is_base_of_v<ModelBase, T>, "a model view's model must derive from ModelBase");
};

}  // namespace brelvin
