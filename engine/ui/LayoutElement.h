/*
 * Holds fixed size values for the layout pass to read and computes nothing, so the inherited
 * Calculate functions stay empty. The setters go through Set, which stores a changed value and
 * calls Dirty; while the element is inactive Dirty queues nothing, and OnEnable makes up for it.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Overrides the layout sizes of its object (a negative value leaves that size to others), or takes the
// object out of its parent's layout (IgnoreLayout).
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool IgnoreLayout() const override { return _ignoreLayout; }
  void SetIgnoreLayout(bool v) { Set(_ignoreLayout, v); }
  float MinWidth() const override { return _minWidth; }
  void SetMinWidth(float v) { Set(_minWidth, v); }
  float MinHeight() const override { return _minHeight; }
  void SetMinHeight(float v) { Set(_minHeight, v); }
  float PreferredWidth() const override { return _preferredWidth; }
  void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
  float PreferredHeight() const override { return _preferredHeight; }
  void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
  float FlexibleWidth() const override { return _flexibleWidth; }
  void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
  float FlexibleHeight() const override { return _flexibleHeight; }
  void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
  int LayoutPriority() const override { return _priority; }
  void SetLayoutPriority(int v) { Set(_priority, v); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The comparison keeps a repeated write from queuing a rebuild.
  template <typename T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    Dirty();
  }
  void Dirty();

  bool _ignoreLayout = false;
  // With all sizes negative at first, a new element overrides nothing until one is set.
  float _minWidth = -1, _minHeight = -1;
  float _preferredWidth = -1, _preferredHeight = -1;
  float _flexibleWidth = -1, _flexibleHeight = -1;
  // One above the interface default of 0, so a PreferredWidth of 120 here beats the 80 a layout
  // group on the same object reports.
  int _priority = 1;
};

}  // namespace engine
