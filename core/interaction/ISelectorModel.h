#pragma once

#include "core/models/IModel.h"

#include <cstdint>

namespace brelvin {

// A model that a selector panel edits through one index: a fence or estate segment 0/1 = open/set, a house
// 0/1 = trick/treat, the truck 0/1 = forward/reverse, a box 0/1 = unticked/ticked.
// IModel is a virtual base so that a sheet model can be both a ModelBase and a selector model.
class ISelectorModel : public virtual IModel {
 public:
  virtual std::int32_t SelectedIndex() const = 0;
  virtual void SetSelectedIndex(std::int32_t index) = 0;
};

}  // namespace brelvin
