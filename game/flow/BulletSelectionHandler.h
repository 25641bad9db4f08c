#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"

#include <vector>

namespace brelvin {

class BulletModel;

// A press on a bullet (zombie map): unused or used, drawn with the behaviour's two pictures.
class BulletSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  BulletSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable, BulletModel& model,
                         std::vector<engine::Sprite> options);

  BulletModel* Model() const { return _model.Get(); }

 protected:
  void OnItemSelected() override;

 private:
  TrackedPtr<BulletModel> _model;
  std::vector<engine::Sprite> _options;
};

}  // namespace brelvin
