#pragma once

#include "core/layout/WrapLayoutGroup.h"

namespace brelvin {

// The wrapping flow with every row centred in the parent's width.
class CenterWrapLayoutGroup : public WrapLayoutGroup {
 public:
  void SetLayoutHorizontal() override;
};

}  // namespace brelvin
