#include "core/interaction/CheckableListController.h"

#include "core/interaction/CheckableImageController.h"
#include "core/layout/ObjectExtensions.h"

namespace brelvin {

void CheckableListController::BindBoxes() {
  CheckableListModel* model = Model();
  if (!model) return;
  std::size_t i = 0;
  for (CheckableImageController* view : ObjectExtensions::FindAll<CheckableImageController>(GetObject())) {
    if (i >= model->Checks.Count()) break;
    CheckableModel* box = model->Checks[i++];
    // Rebinding redraws the box; only a different box is worth it.
    if (view->Model() != box) view->SetModel(box);
  }
}

}  // namespace brelvin
