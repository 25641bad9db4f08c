#pragma once

#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"

namespace brelvin {

class CheckableModel;

// Gathers the boxes below it for a view.
class CheckableListModel : public ModelBase {
 public:
  // The boxes of this object's tree that are shown, in tree order, as of the last OnValidate.
  CheckableModelArray Checks;

 protected:
  void OnValidate() override;
};

}  // namespace brelvin
