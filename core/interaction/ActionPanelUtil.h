#pragma once

#include "core/layout/ScreenUtil.h"
#include "core/layout/TrackPosition.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace brelvin {

struct ActionPanelUtil {
  // Instantiates "Prefabs/<templateName>" below `parent` and pins it next to `positionRect` with a
  // TrackPosition. An anchor above `limitScreenRatio` of the screen's height gets its panel mirrored to
  // the other side, 2 x distanceFromCenter lower; the tracker keeps the other side as OtherDelta.
  // `replacePanelPosition` does not change the placement. Throws when the template is unknown or its root
  // lacks the controller T.
  template <typename T>
  static T& CreatePanelFromWorldPosition(std::string_view templateName, engine::Object* parent,
                                         engine::RectTransform& positionRect, engine::Vec3 delta,
                                         float limitScreenRatio, bool /*replacePanelPosition*/,
                                         bool keepOnScreen, float distanceFromCenter) {
    const engine::Vec3 p = positionRect.Position();
    engine::AppContext& context = positionRect.Context();
    const float h = ScreenUtil::Size(context).y;
    const std::string path = "Prefabs/" + std::string(templateName);
    engine::Object& instance = parent ? context.Resources().Instantiate(path, *parent)
                                      : context.Resources().Instantiate(path, positionRect.GetScene());
    T* controller = instance.GetComponent<T>();
    if (!controller) {
      instance.GetScene().Destroy(instance);
      throw std::logic_error("the template " + path + " has no panel controller of the kind asked for");
    }
    auto& tracker = instance.AddComponent<TrackPosition>();
    tracker.KeepOnScreen = keepOnScreen;
    const engine::Vec2 near{delta.x, delta.y}, mirrored{delta.x, delta.y - 2 * distanceFromCenter};
    const bool upper = p.y > h * limitScreenRatio;
    tracker.Delta = upper ? mirrored : near;
    // The other side, for a panel that flips there when its own side leaves the screen.
    tracker.OtherDelta = upper ? near : mirrored;
    tracker.SetTarget(&instance.Rect());
    tracker.SetAnchor(&positionRect);
    return *controller;
  }
};

}  // namespace brelvin
