/*
 * Derives how many bullets are available from the ticked bullet boxes of the real-estate ladders.
 * OnValidate collects both sides and subscribes to the boxes; each change then triggers a full
 * recount.
 */
#include "game/scoring/BulletsModel.h"

#include "engine/rx/Rx.h"
#include "engine/scene/Object.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/RealEstateTypeModel.h"

#include <algorithm>
#include <vector>

namespace brelvin {

namespace {
// The "RealEstate" object of the sheet: below the bullets' own ancestors, nearest first.
engine::Object* FindRealEstateObject(const engine::Object& from) {
  // Looks only at the direct children of each ancestor, and gives null when no level has a match,
  // which leaves the ladder list empty.
  for (const engine::Object* ancestor = from.Parent(); ancestor; ancestor = ancestor->Parent())
    for (const auto& child : ancestor->Children())
      if (child->Name() == BulletsModel::RealEstateObjectName) return child.get();
  return nullptr;
}
}  // namespace

void BulletsModel::OnValidate() {
  ModelBase::OnValidate();
  Bullets = GetObject().GetComponentsInChildren<BulletModel>(true);
  RealEstateTypes.clear();
  if (engine::Object* realEstate = FindRealEstateObject(GetObject()))
    RealEstateTypes = realEstate->GetComponentsInChildren<RealEstateTypeModel>(true);

  std::vector<engine::rx::Observable<std::string>> boxes;
  for (const RealEstateTypeModel* type : RealEstateTypes)
    for (const RealEstateCheckModel* box : type->RealEstateChecks)
      if (box) boxes.push_back(box->PropertyObservable());
  // Replaces the subscription of an earlier validation, whose set of boxes may be outdated.
  _sub.Dispose();
  _sub = engine::rx::Merge<std::string>(boxes).Subscribe(
      [this](const std::string& name) { OnBulletChanged(name); });
}

std::int32_t BulletsModel::TickedBulletBoxCount() const {
  std::int32_t count = 0;
  for (const RealEstateTypeModel* type : RealEstateTypes)
    for (const RealEstateCheckModel* box : type->RealEstateChecks)
      if (box && box->HasBullet() && box->IsChecked()) ++count;
  return count;
}

// The name is ignored because the recount is complete whichever property changed.
void BulletsModel::OnBulletChanged(const std::string& /*propertyName*/) {
  SetAvailables(TickedBulletBoxCount());
}

// Works in both directions: with four bullets and a count of 2, bullets 1 and 2 become available
// and 3 does not; a box unticked later takes bullet 2 back.
void BulletsModel::SetAvailables(std::int32_t count) {
  // Bullet 0 keeps its laid-out availability; a count past the last bullet stops at the last bullet.
  for (std::size_t i = 1; i < Bullets.size(); ++i)
    if (Bullets[i]) Bullets[i]->SetIsAvailable(static_cast<std::int32_t>(i) <= count);
}

}  // namespace brelvin
