#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/IActionPanelController.h"
#include "core/interaction/IValueSelectorModel.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class ScrollSnap;
}

namespace brelvin {

// A snapping list of numbers: the page the scroller settles on writes its number into the model. While the
// list is dragged the pointer is locked, so no other element can be newly selected.
class ListSelectorController : public ControllerBase<IValueSelectorModel>, public IActionPanelController {
 public:
  static constexpr const char* kItemTemplate = "Prefabs/ListSelectorItem";

  engine::Ref<engine::Object> ScrollContent;

  engine::ScrollSnap* Scroller() const;
  // Wires the scroller's drag start, page change and drag end to this list.
  void SetScroller(engine::ScrollSnap* scroller);

  engine::rx::Observable<engine::rx::Unit> CloseRequest() const override { return _closeSubject; }
  engine::Object& PanelObject() const override { return GetObject(); }

  // Offers `items`, showing `startIndex` first. Nothing is written until the list is scrolled to a page.
  void SetItems(const std::vector<std::int32_t>& items, int startIndex);
  const std::vector<std::int32_t>& Items() const { return _items; }
  int SelectedIndex() const { return _selectedIndex; }

  void SetSelectedIndex(int selectedIndex);
  void OnSelectionChangeStart();
  void OnSelectionChangeEnd(int selectedIndex);

 protected:
  void OnDestroy() override;

 private:
  engine::rx::Subject<engine::rx::Unit> _closeSubject;
  std::vector<std::int32_t> _items;
  int _selectedIndex = 0;
  engine::Ref<engine::ScrollSnap> _scroller;
  engine::rx::CompositeSubscription _scrollerSubs;
};

}  // namespace brelvin
