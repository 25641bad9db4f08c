/*
 * Keeps a list of numbers, the scroller's pages and the model in step. SetItems asks for one child
 * per number, so a page index is also an index into the numbers. A page change reported by the
 * scroller goes through SetSelectedIndex, which writes that number to the model, while the start
 * and end of the change lock and unlock the pointer.
 */
#include "core/interaction/ListSelectorController.h"

#include "core/interaction/ListSelectorItemController.h"
#include "core/interaction/PointerLocker.h"
#include "core/layout/ObjectExtensions.h"
#include "engine/scene/Object.h"
#include "engine/ui/ScrollSnap.h"

#include <string>

namespace brelvin {

engine::ScrollSnap* ListSelectorController::Scroller() const {
  return _scroller.Get();
}

void ListSelectorController::SetScroller(engine::ScrollSnap* scroller) {
  // The previous scroller's subscriptions go first, so its pages stop selecting here; passing null
  // only detaches.
  _scrollerSubs.Dispose();
  _scroller = scroller;
  if (!scroller) return;
  _scrollerSubs.Add(
      scroller->OnSelectionChangeStarted().Subscribe([this](const int&) { OnSelectionChangeStart(); }));
  _scrollerSubs.Add(scroller->OnPageChanged().Subscribe([this](const int& page) { SetSelectedIndex(page); }));
  _scrollerSubs.Add(
      scroller->OnSelectionChangeEnded().Subscribe([this](const int& page) { OnSelectionChangeEnd(page); }));
}

void ListSelectorController::SetItems(const std::vector<std::int32_t>& items, int startIndex) {
  _items = items;
  // Set directly, because SetSelectedIndex would also write the number to the model.
  _selectedIndex = startIndex;
  if (engine::ScrollSnap* scroller = _scroller.Get()) scroller->SetStartingPage(startIndex);
  engine::Object* content = ScrollContent.Get();
  if (!content) return;
  auto children = ObjectExtensions::GenerateChildren(*content, static_cast<int>(items.size()), "List item",
                                                     kItemTemplate);
  for (std::size_t i = 0; i < children.size(); ++i)
    if (auto* item = children[i]->GetComponent<ListSelectorItemController>())
      item->Content = std::to_string(items[i]);
}

void ListSelectorController::SetSelectedIndex(int selectedIndex) {
  // The scroller only reports its own pages, but a page beyond the list would be a number nobody offered.
  if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= _items.size()) return;
  _selectedIndex = selectedIndex;
  // With 5, 10 and 15 offered, page 2 writes 15; without a model only the index moves.
  if (IValueSelectorModel* model = Model()) model->SetValue(_items[static_cast<std::size_t>(selectedIndex)]);
}

void ListSelectorController::OnSelectionChangeStart() {
  PointerLocker::Instance(Context()).Lock();
}

void ListSelectorController::OnSelectionChangeEnd(int /*selectedIndex*/) {
  PointerLocker::Instance(Context()).Unlock();
}

void ListSelectorController::OnDestroy() {
  _scrollerSubs.Dispose();
  // The subscriptions are gone by now, so a drag still under way could no longer release its lock.
  PointerLocker::Instance(Context()).Unlock();
  ControllerBase<IValueSelectorModel>::OnDestroy();
}

}  // namespace brelvin
