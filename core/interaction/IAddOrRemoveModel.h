#pragma once

#include "core/models/IModel.h"

namespace brelvin {

// A model counted up and down by a plus/minus panel.
class IAddOrRemoveModel : public virtual IModel {
 public:
  virtual void Add() = 0;
  virtual void Remove() = 0;
};

}  // namespace brelvin
