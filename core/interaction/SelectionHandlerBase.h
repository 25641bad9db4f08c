#pragma once

#include "core/interaction/ActionPanelUtil.h"
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/ControllerBase.h"
#include "core/interaction/GlobalPointerUpEvent.h"
#include "core/interaction/IActionPanelController.h"
#include "core/interaction/ISelectable.h"
#include "core/interaction/ISelectionGameStep.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/TrackedPtr.h"
#include "core/layout/ObjectExtensions.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brelvin {

// The selection of one sheet element: a press selects it (the shared frame moves onto it, enlarged), the next
// release anywhere opens it (the frame settles, OnItemSelected usually opens a panel next to it), and a
// second press, a close request from its panel or a selection elsewhere ends it (Reset).
//
// Every press the element reports counts: the event system reports one touch once (a press is not also a
// drag into the element), so there is no copy to filter out.
template <typename T>
class SelectionHandlerBase : public ISelectionHandler {
  static_assert(std::is_base_of_v<ISelectable, T>, "a selection handler listens to a selectable element");

 public:
  SelectionHandlerBase(ISelectionGameStep& gameStep, T& selectable,
                       SelectionIndicatorController* selectionIndicator, engine::Object* selectorPanel)
      : _context(&selectable.Context()),
        _selectable(&selectable),
        _selectionIndicator(selectionIndicator),
        _selectorPanel(selectorPanel),
        _gameStep(&gameStep) {
    _selectionSub =
        selectable.SelectedObservable().Subscribe([this](const SelectionEventData&) { OnSelected(); });
  }
  ~SelectionHandlerBase() override = default;
  SelectionHandlerBase(const SelectionHandlerBase&) = delete;
  SelectionHandlerBase& operator=(const SelectionHandlerBase&) = delete;

  T* Selectable() const { return _selectable.Get(); }
  SelectionIndicatorController* SelectionIndicator() const { return _selectionIndicator.Get(); }
  engine::Object* SelectorPanel() const { return _selectorPanel.Get(); }
  ISelectionGameStep& GameStep() const { return *_gameStep; }
  bool IsSelected() const { return _isSelected; }
  std::size_t OpenedPanelCount() const { return _openedPanels.size(); }

  void Reset() override {
    _isSelected = false;
    auto closeSubscriptions = std::move(_closeSubscriptions);
    _closeSubscriptions.clear();
    for (auto& s : closeSubscriptions) s.Dispose();
    auto panels = _openedPanels;
    for (auto& ref : panels) {
      _openSub.Dispose();
      ObjectExtensions::Destroy(ref.Get() ? &ref->GetObject() : nullptr);
      std::erase(_openedPanels, ref);
    }
    OnReset();
  }

  void Dispose() override {
    _selectionSub.Dispose();
    _openSub.Dispose();
  }

  virtual float ExpansionMargin() const { return 20; }
  // Where the frame is drawn: the world position of the element's frame rectangle.
  virtual engine::Vec2 DefaultLocation() const {
    engine::RectTransform* rect = IndicatorRect();
    if (!rect) return {0, 0};
    const engine::Vec3 p = rect->Position();
    return {p.x, p.y};
  }
  // The element's size in the indicator's own units, 17.5 units beyond it on every side.
  virtual engine::Vec2 DefaultSize() const {
    engine::RectTransform* rect = IndicatorRect();
    if (!rect) return {0, 0};
    const engine::Rect r = rect->GetRect();
    const float k = TargetScaleFactor();
    return {r.width * k + 35, r.height * k + 35};
  }
  virtual bool CanSelect() const { return true; }

  float TargetScaleFactor() const {
    engine::RectTransform* rect = IndicatorRect();
    SelectionIndicatorController* indicator = SelectionIndicator();
    if (!rect || !indicator) return 1;
    const float indicatorScale = indicator->Rect().LossyScale().x;
    if (indicatorScale == 0) return 1;
    return std::abs(rect->LossyScale().x / indicatorScale);
  }

  virtual void MoveSelectionIndicator(float expansionsSize) {
    if (SelectionIndicatorController* indicator = SelectionIndicator())
      indicator->MoveTo(DefaultLocation(), DefaultSize() + engine::Vec2{expansionsSize, expansionsSize});
  }

 protected:
  // What the element does when its selection opens: open a panel, write a value.
  virtual void OnItemSelected() = 0;
  virtual void OnReset() {}

  // --- panels, for use inside OnItemSelected

  // A row of options laid out in the template (a box filled or empty, a fence drawn or not).
  SelectorController& CreateSelectorPanelFromSelectable(const ISelectablePositions& positions,
                                                        ModelRef<ISelectorModel> model,
                                                        float limitScreenRatio, bool replacePanelPosition,
                                                        float deltaX = 0, float deltaY = 0) {
    return CreateSelectorPanel("FilledOrEmptySelectorPanel", positions, std::move(model), limitScreenRatio,
                               replacePanelPosition, deltaX, deltaY);
  }
  // A row of options that the handler fills with SetItems.
  SelectorController& CreateGenericSelectorPanelFromSelectable(const ISelectablePositions& positions,
                                                               ModelRef<ISelectorModel> model,
                                                               float limitScreenRatio,
                                                               bool replacePanelPosition, float deltaX = 0,
                                                               float deltaY = 0) {
    return CreateSelectorPanel("GenericSelectorPanel", positions, std::move(model), limitScreenRatio,
                               replacePanelPosition, deltaX, deltaY);
  }
  // The selector panels differ only in their template.
  SelectorController& CreateSelectorPanel(std::string_view templateName,
                                          const ISelectablePositions& positions,
                                          ModelRef<ISelectorModel> model, float limitScreenRatio,
                                          bool replacePanelPosition, float deltaX, float deltaY) {
    return CreatePanelFromSelectable<SelectorController, ISelectorModel>(
        templateName, SelectorPanel(), positions, std::move(model), limitScreenRatio, replacePanelPosition,
        deltaX, deltaY);
  }
  AddOrRemoveEditionPanelController& CreateAddRemovePanelFromSelectable(const ISelectablePositions& positions,
                                                                        ModelRef<IAddOrRemoveModel> model,
                                                                        float limitScreenRatio,
                                                                        float deltaX = 0, float deltaY = 0) {
    return CreatePanelFromSelectable<AddOrRemoveEditionPanelController, IAddOrRemoveModel>(
        "AddOrRemoveEditionPanel", SelectorPanel(), positions, std::move(model), limitScreenRatio, true,
        deltaX, deltaY);
  }

  // Opens the template next to the element, mirrored through the frame's centre when the element is in the
  // upper part of the screen (above limitScreenRatio of its height).
  template <typename TController, typename TModel>
  TController& CreatePanelFromSelectable(std::string_view templateName, engine::Object* parent,
                                         const ISelectablePositions& positions, ModelRef<TModel> model,
                                         float limitScreenRatio, bool replacePanelPosition, float deltaX,
                                         float deltaY) {
    engine::RectTransform* panelRect = positions.SelectionPanelRect();
    engine::RectTransform* indicatorRect = positions.SelectionIndicatorRect();
    if (!panelRect || !indicatorRect) throw std::logic_error("a selectable element without its rectangles");
    const float distanceFromCenter = panelRect->Position().y - indicatorRect->Position().y;
    return CreatePanelFromSelectable<TController, TModel>(templateName, parent, *panelRect, std::move(model),
                                                          limitScreenRatio, replacePanelPosition, deltaX,
                                                          deltaY, true, distanceFromCenter);
  }

  template <typename TController, typename TModel>
  TController& CreatePanelFromSelectable(std::string_view templateName, engine::Object* parent,
                                         engine::RectTransform& positionRect, ModelRef<TModel> model,
                                         float limitScreenRatio, bool replacePanelPosition, float deltaX,
                                         float deltaY, bool keepOnScreen, float distanceFromCenter) {
    static_assert(std::is_base_of_v<ControllerBase<TModel>, TController>);
    static_assert(std::is_base_of_v<IActionPanelController, TController>);
    TController& panel = ActionPanelUtil::CreatePanelFromWorldPosition<TController>(
        templateName, parent, positionRect, engine::Vec3{deltaX, deltaY, 0}, limitScreenRatio,
        replacePanelPosition, keepOnScreen, distanceFromCenter);
    panel.SetModel(std::move(model));
    _closeSubscriptions.push_back(
        panel.CloseRequest().Subscribe([this](const engine::rx::Unit&) { GameStep().ResetSelection(true); }));
    _openedPanels.emplace_back(static_cast<ControllerBase<>*>(&panel));
    return panel;
  }

 private:
  engine::RectTransform* IndicatorRect() const {
    T* selectable = Selectable();
    return selectable ? selectable->SelectionIndicatorRect() : nullptr;
  }

  void OnSelected() {
    if (!CanSelect() || !GameStep().AcceptsHandEdits()) return;
    if (_isSelected) {
      GameStep().ResetSelection(true);
      return;
    }
    if (PointerLocker::Instance(*_context).IsLocked()) return;
    GameStep().ResetSelection(false);
    GameStep().SetCurrentSelection(this);
    _isSelected = true;
    MoveSelectionIndicator(ExpansionMargin());
    // Replacing the subscription ends the earlier one: one release opens the selection once.
    _openSub = GlobalPointerUpEvent::OnPointerUpObservable(*_context).Subscribe(
        [this](const std::optional<engine::PointerEventData>&) { OnOpened(); });
  }

  void OnOpened() {
    if (_isSelected && _openedPanels.empty() && !_opening) {
      MoveSelectionIndicator(0);
      _opening = true;
      // A release is nobody's call to fail: a handler that cannot open is logged and stays selected.
      try {
        OnItemSelected();
      } catch (const std::exception& e) {
        engine::Log::Error("Opening the selection failed: {}", e.what());
      }
    }
    _opening = false;
  }

  engine::AppContext* _context;  // the selectable's app, which outlives every element of its scene
  TrackedPtr<T> _selectable;
  engine::rx::Subscription _selectionSub;
  engine::rx::Subscription _openSub;
  bool _isSelected = false;
  engine::Ref<SelectionIndicatorController> _selectionIndicator;
  engine::Ref<engine::Object> _selectorPanel;
  ISelectionGameStep* _gameStep;
  std::vector<engine::Ref<ControllerBase<>>> _openedPanels;
  std::vector<engine::rx::Subscription> _closeSubscriptions;
  bool _opening = false;
};

}  // namespace brelvin
