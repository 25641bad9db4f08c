#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/IActionPanelController.h"
#include "core/interaction/ISelectorModel.h"
#include "core/interaction/Option.h"
#include "engine/resources/Sprite.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace brelvin {

class SelectorOptionController;
class Vector2PropertyAnimator;

// A row of options with a frame around the chosen one. Pressing another option chooses it (the frame
// glides there, the panel stays open); pressing the chosen one again confirms and asks to close.
class SelectorController : public ControllerBase<ISelectorModel>, public IActionPanelController {
 public:
  static constexpr float kGrayedOutOpacity = 0.5f;
  static constexpr const char* kItemTemplate = "Prefabs/GenericSelectorItem";

  std::vector<engine::Ref<SelectorOptionController>> Options;
  // The frame around the chosen option; its first Vector2PropertyAnimator drives its size, the second its
  // position.
  engine::Ref<engine::Object> OutlineSelector;
  engine::Ref<engine::Object> ListContent;
  engine::Ref<engine::RectTransform> Background;

  engine::rx::Observable<engine::rx::Unit> CloseRequest() const override { return _closeSubject; }
  engine::Object& PanelObject() const override { return GetObject(); }

  void Select(const SelectorOptionController& option);
  void Select(std::int32_t index);
  void MoveToOption(std::int32_t index, bool animate);
  void SetOptions(const std::vector<Option>& options);
  void SetItems(const std::vector<engine::Sprite>& sprites);
  void SetItems(const std::vector<std::string>& paths);
  void ComputeBackgroundWidth();
  void SetOptionsOpactity(std::int32_t index);

 protected:
  void Refresh(bool setup) override;
  void OnDestroy() override { ControllerBase<ISelectorModel>::OnDestroy(); }

 private:
  // Makes exactly `count` option views under ListContent and returns them in order.
  std::vector<SelectorOptionController*> GenerateOptionViews(std::size_t count);
  void ComputeBackgroundWidthFrom(const std::vector<SelectorOptionController*>& views);

  engine::rx::Subject<engine::rx::Unit> _closeSubject;
  std::vector<engine::rx::Subscription> _optionsSubs;
  // Presses listened to through SetItems: the option's event handler token, ended when the option is rebuilt.
  struct ItemListener {
    engine::Ref<engine::Component> handler;
    std::uint64_t token;
  };
  std::vector<ItemListener> _itemListeners;
};

}  // namespace brelvin
