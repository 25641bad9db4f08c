#pragma once

#include "core/models/IModel.h"

namespace brelvin {

// A model with one on/off state that a toggle button flips.
class IToggleModel : public virtual IModel {
 public:
  virtual bool IsPushed() const = 0;
  virtual void SetIsPushed(bool value) = 0;
};

}  // namespace brelvin
