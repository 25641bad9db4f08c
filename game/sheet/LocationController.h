#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Ref.h"
#include "game/sheet/LocationModel.h"

namespace engine {
class CanvasGroup;
class Object;
class Text;
}  // namespace engine

namespace brelvin {

class FenceController;
class HouseController;
class HousingEstatePartController;
class LocationConfigurationController;

// The view of one house: its number (faded while temporary), and every mark the effects and map variants
// put on it. Each element is a scene object shown or hidden here; all of them may be absent, though without
// the overlay, the number text or the number container the view draws nothing.
class LocationController : public ModelControllerBase<LocationModel> {
 public:
  // Layout data, in the order the scene lays them out.
  engine::Ref<LocationConfigurationController> LocationConfiguration;
  engine::Ref<FenceController> Fence;
  engine::Ref<HouseController> House;
  engine::Ref<HousingEstatePartController> HousingEstatePart;
  engine::Ref<engine::Object> ForbiddenImage;
  engine::Ref<engine::Object> Overlay;
  engine::Ref<engine::Object> Roundabout;
  engine::Ref<engine::Object> ValidPool;
  engine::Ref<engine::Object> InvalidPool;
  engine::Ref<engine::Text> StreetNumberText;
  engine::Ref<engine::Object> Num;
  engine::Ref<engine::Object> Bis;
  engine::Ref<engine::CanvasGroup> NumCanvasGroup;
  engine::Ref<engine::Text> BunkerCapacity;
  engine::Ref<engine::Object> Barricade;
  engine::Ref<engine::Object> InfestedImage;
  engine::Ref<engine::Object> GardlandImage;
  engine::Ref<engine::Object> IceCreamCollectedImage;
  engine::Ref<engine::Object> IceCreamMissedImage;
  engine::Ref<engine::Object> TrickStroke;
  engine::Ref<engine::Object> TreatStroke;
  engine::Ref<engine::Object> BisPenaltyFreeImage;
  engine::Ref<engine::Object> CollectedEggsIcon;
  engine::Ref<engine::Text> CollectedEggsCountText;

  // Raised by whoever picks this house while a guided step listens; the view itself never raises it (houses
  // are pressed through their selectable items). The argument is this view.
  engine::rx::Event<LocationController&> Selected;
  // Each raise of Selected, as a stream: subscribing adds a listener to Selected, disposing removes it.
  engine::rx::Observable<LocationController*> SelectedObservable();

  // Undoes a number the player did not confirm: the house is emptied, no longer temporary, and loses the
  // pool built with the number.
  void ResetLocation();
  void DisableSelection();
  void EnableSelection();

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
