#pragma once

#include "core/models/ModelBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brelvin {

class BulletModel;
class RealEstateTypeModel;

// Makes bullets available as bullet-carrying real-estate boxes get ticked: with n such boxes ticked, bullets
// 1..n are available and the later ones are not. The first bullet keeps its laid-out availability.
class BulletsModel : public ModelBase {
 public:
  // The object below the player that holds the real-estate types.
  static constexpr const char* RealEstateObjectName = "RealEstate";

  // Collected by OnValidate: the bullets below this model, the real-estate types below "RealEstate".
  std::vector<BulletModel*> Bullets;
  std::vector<RealEstateTypeModel*> RealEstateTypes;

  // The ticked boxes that carry a bullet, over every type.
  std::int32_t TickedBulletBoxCount() const;
  // Bullets 1..count available, the later ones not; a count past the last bullet stops at the last bullet.
  void SetAvailables(std::int32_t count);

 protected:
  void OnValidate() override;

 private:
  void OnBulletChanged(const std::string& propertyName);
  engine::rx::Subscription _sub;
};

}  // namespace brelvin
