#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/IActionPanelController.h"
#include "core/interaction/IAddOrRemoveModel.h"
#include "engine/rx/Rx.h"

namespace brelvin {

// A plus and a minus button on a counted model; the panel stays open through any number of presses.
class AddOrRemoveEditionPanelController : public ControllerBase<IAddOrRemoveModel>,
                                          public IActionPanelController {
 public:
  engine::rx::Observable<engine::rx::Unit> CloseRequest() const override { return _closeSubject; }
  engine::Object& PanelObject() const override { return GetObject(); }

  void Add() {
    if (IAddOrRemoveModel* model = Model()) model->Add();
  }
  void Remove() {
    if (IAddOrRemoveModel* model = Model()) model->Remove();
  }

 private:
  engine::rx::Subject<engine::rx::Unit> _closeSubject;
};

}  // namespace brelvin
