#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "core/models/CheckableListModel.h"

namespace brelvin {

// The boxes of a track: the i-th box view below it shows the i-th box of the model.
class CheckableListController : public ModelControllerBase<CheckableListModel> {
 public:
  // Binds the box views, in hierarchy order, to the model's boxes; views beyond the boxes are left alone.
  void BindBoxes();

 protected:
  void Refresh(bool /*setup*/) override { BindBoxes(); }
};

}  // namespace brelvin
