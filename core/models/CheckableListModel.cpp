#include "core/models/CheckableListModel.h"

#include "core/models/CheckableModel.h"
#include "engine/scene/Object.h"

namespace brelvin {

void CheckableListModel::OnValidate() {
  // The boxes first: a view that redraws on "OnValidate" must find the boxes it is to draw.
  Checks.CopyFrom(GetObject().GetComponentsInChildren<CheckableModel>(false));
  ModelBase::OnValidate();
}

}  // namespace brelvin
