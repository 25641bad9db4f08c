/*
 * Builds a row of pressable options and keeps its outline, opacities and background in step with
 * the model. A press goes through Select, which either writes the new index to the model or asks
 * to close; Refresh reads the index back and places the outline. SetOptions and SetItems number
 * the views and connect their presses, then share ComputeBackgroundWidthFrom to refill Options and
 * redraw.
 */
#include "core/interaction/SelectorController.h"

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/SelectorOptionController.h"
#include "core/layout/ObjectExtensions.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

void SelectorController::Select(const SelectorOptionController& option) {
  Select(option.Index);
}

void SelectorController::Select(std::int32_t index) {
  ISelectorModel* model = Model();
  if (!model) return;
  // The option already chosen confirms the choice and closes the panel.
  if (index == model->SelectedIndex()) {
    _closeSubject.OnNext(engine::rx::Unit{});
    return;
  }
  // Only the model changes here; the outline and the opacities follow when Refresh runs.
  model->SetSelectedIndex(index);
}

void SelectorController::Refresh(bool setup) {
  // A setup refresh places the outline without animation, later ones let it glide.
  if (ISelectorModel* model = Model()) MoveToOption(model->SelectedIndex(), !setup);
}

void SelectorController::MoveToOption(std::int32_t index, bool animate) {
  // The list size stands for "not found": with an unknown index or an empty list the outline and
  // the opacities stay as they are.
  std::size_t a = Options.size();
  for (std::size_t i = 0; i < Options.size(); ++i)
    if (Options[i] && Options[i]->Index == index) {
      a = i;
      break;
    }
  if (a == Options.size()) return;
  const float n = static_cast<float>(Options.size());
  const float w = Options[a]->Rect().Width();
  if (engine::Object* outline = OutlineSelector.Get()) {
    auto animators = outline->GetComponents<Vector2PropertyAnimator>();
    const float fa = static_cast<float>(a);
    if (animators.size() > 0) animators[0]->SetTo({65, 65}, animate);
    // Offset of the option's centre from the row's centre, with every option taken to be as wide
    // as the chosen one. For w = 100 and n = 3, slots 0, 1 and 2 give -100, 0 and 100. The slot in
    // Options counts here, not the option's Index.
    if (animators.size() > 1) animators[1]->SetTo({w * fa + w / 2 - w * n / 2, 0}, animate);
  }
  SetOptionsOpactity(index);
}

void SelectorController::SetOptionsOpactity(std::int32_t index) {
  for (auto& option : Options)
    if (option)
      if (auto* group = option->GetComponent<engine::CanvasGroup>())
        group->SetAlpha(option->Index == index ? 1.0f : kGrayedOutOpacity);
}

std::vector<SelectorOptionController*> SelectorController::GenerateOptionViews(std::size_t count) {
  std::vector<SelectorOptionController*> views;
  engine::Object* content = ListContent.Get();
  // Without a content object the callers get no views, so their loops do nothing and Options ends
  // up empty.
  if (!content) return views;
  // Listeners from an earlier build go with it, so a reused option does not answer twice.
  for (auto& l : _itemListeners)
    if (auto* handler = dynamic_cast<PointerHandler*>(l.handler.Get()))
      handler->PointerDownEvent.Remove(l.token);
  _itemListeners.clear();
  for (engine::Object* child :
       ObjectExtensions::GenerateChildren(*content, static_cast<int>(count), "Item", kItemTemplate))
    views.push_back(child->GetComponent<SelectorOptionController>());
  return views;
}

void SelectorController::ComputeBackgroundWidthFrom(const std::vector<SelectorOptionController*>& views) {
  // Options has to be refilled first, as both the width and the outline offset are computed from
  // it. A null view still takes a slot, so the count matches the items made.
  Options.clear();
  for (auto* v : views) Options.emplace_back(v);
  ComputeBackgroundWidth();
  Refresh(true);
}

void SelectorController::SetOptions(const std::vector<Option>& options) {
  for (auto& s : _optionsSubs) s.Dispose();
  _optionsSubs.clear();
  auto views = GenerateOptionViews(options.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    SelectorOptionController* view = views[i];
    // An item without an option component is skipped but uses up its number, so the later indices
    // still match their entries in options.
    if (!view) continue;
    const auto index = static_cast<std::int32_t>(i);
    view->Index = index;
    view->SourceText = options[i].Text;
    view->SourceSprite = options[i].Sprite;
    view->OnValidate();
    if (auto* handler = view->GetComponent<PointerHandler>())
      _optionsSubs.push_back(handler->PointerDownObservable().Subscribe(
          [this, index](const engine::PointerEventData&) { Select(index); }));
  }
  ComputeBackgroundWidthFrom(views);
}

void SelectorController::SetItems(const std::vector<engine::Sprite>& sprites) {
  auto views = GenerateOptionViews(sprites.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    SelectorOptionController* view = views[i];
    if (!view) continue;
    const auto index = static_cast<std::int32_t>(i);
    view->Index = index;
    view->SourceSprite = sprites[i];
    view->OnValidate();
    if (auto* handler = view->GetComponent<PointerHandler>()) {
      // The index is captured by value, so each press selects its own option. The token is kept
      // because GenerateOptionViews needs it to remove this listener at the next build.
      const auto token = handler->PointerDownEvent.Add([this, index](PointerHandler&) { Select(index); });
      _itemListeners.push_back({engine::Ref<engine::Component>(handler), token});
    }
  }
  ComputeBackgroundWidthFrom(views);
}

void SelectorController::SetItems(const std::vector<std::string>& paths) {
  std::vector<engine::Sprite> sprites;
  sprites.reserve(paths.size());
  // Loaded in path order, so an option's index is also its place in paths.
  for (const auto& path : paths) sprites.push_back(Context().Resources().LoadSprite(path));
  SetItems(sprites);
}

void SelectorController::ComputeBackgroundWidth() {
  engine::RectTransform* background = Background.Get();
  if (!background || Options.empty() || !Options.front()) return;
  // The first option's width stands for all of them, plus a fixed 40 for the whole row: three
  // options of width 100 give 340.
  const float width = Options.front()->Rect().Width() * static_cast<float>(Options.size()) + 40;
  background->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
}

}  // namespace brelvin
