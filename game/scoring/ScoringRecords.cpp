#include "game/scoring/ScoringRecords.h"

#include "core/persistence/CheckableData.h"
#include "core/persistence/RecordField.h"
#include "core/persistence/RecordRegistry.h"
#include "game/scoring/BulletData.h"
#include "game/scoring/CreamConeBonusData.h"
#include "game/scoring/LandscaperData.h"
#include "game/scoring/PlanCardData.h"
#include "game/scoring/RealEstateTypeData.h"
#include "game/scoring/SingleScoreData.h"
#include "game/scoring/TreatsBonusesData.h"
#include "game/scoring/TrickBonusData.h"
#include "game/scoring/ZombieProgressData.h"

namespace brelvin {
namespace {

constexpr const char* kModule = "Brelvin";

// Each record's members after "_type" and "Id", in the file's order. Readers refuse values no sheet of ours
// writes, so a damaged file is set aside instead of loading nonsense.

RecordFields<SingleScoreData> SingleScoreFields() {
  return {fields::Int("Score", &SingleScoreData::Score)};
}

RecordFields<LandscaperData> LandscaperFields() {
  return {BoxesField("CheckableValues", &LandscaperData::CheckableValues)};
}

RecordFields<BulletData> BulletFields() {
  return {fields::Bool("IsUsed", &BulletData::IsUsed)};
}

RecordFields<CreamConeBonusData> CreamConeBonusFields() {
  return {fields::NullableBool("IsChecked", &CreamConeBonusData::IsChecked)};
}

RecordFields<TreatsBonusesData> TreatsBonusesFields() {
  // Any kept index loads (one outside the entries keeps nothing); the strokes are one per printed score.
  return {fields::Int("SelectedIndex", &TreatsBonusesData::SelectedIndex),
          fields::BoolArray("Strokes", &TreatsBonusesData::Strokes, 3)};
}

RecordFields<TrickBonusData> TrickBonusFields() {
  return {fields::Int("SelectedIndex", &TrickBonusData::SelectedIndex, 0, 3)};
}

RecordFields<ZombieProgressData> ZombieProgressFields() {
  return {fields::Int("Progress", &ZombieProgressData::Progress, 0, 2)};
}

RecordFields<RealEstateTypeData> RealEstateTypeFields() {
  return {};
}

RecordFields<PlanCardData> PlanCardFields() {
  using R = PlanCardData;
  // A plan asks for at least one estate, each of at least one house; an empty plan would score at once.
  return {fields::Int("MaxPoints", &R::MaxPoints),
          fields::Int("MinPoints", &R::MinPoints),
          fields::IntArray("PlanSizes", &R::PlanSizes, /*nonEmpty=*/true, /*minElement=*/1),
          fields::Int("ScoreStatus", &R::ScoreStatus, 0, 2),
          fields::Bool("IsApproved", &R::IsApproved),
          fields::OptionalInt("HandScore", &R::HandScore)};
}

}  // namespace

void RegisterScoringRecords(RecordRegistry& registry) {
  registry.Register<SingleScoreData>("SingleScoreData", kModule, SingleScoreFields());
  registry.Register<LandscaperData>("LandscaperData", kModule, LandscaperFields());
  registry.Register<BulletData>("BulletData", kModule, BulletFields());
  registry.Register<CreamConeBonusData>("CreamConeBonusData", kModule, CreamConeBonusFields());
  registry.Register<TreatsBonusesData>("TreatsBonusesData", kModule, TreatsBonusesFields());
  registry.Register<TrickBonusData>("TrickBonusData", kModule, TrickBonusFields());
  registry.Register<ZombieProgressData>("ZombieProgressData", kModule, ZombieProgressFields());
  registry.Register<RealEstateTypeData>("RealEstateTypeData", kModule, RealEstateTypeFields());
  registry.Register<PlanCardData>("PlanCardData", kModule, PlanCardFields());
}

}  // namespace brelvin
