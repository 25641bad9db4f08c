#include "game/scoring/ScoringRecords.h"

#include "core/persistence/CheckableData.h"
#include "core/persistence/JsonFields.h"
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

#include <nlohmann/json.hpp>

#include <string>

namespace brelvin {
namespace {

constexpr const char* kModule = "Brelvin";

// Members are written in the file's order, right after "_type". Readers refuse values no sheet of ours
// writes, so a damaged file is set aside instead of loading nonsense.

std::int32_t ReadIntIn(const Json& j, const char* key, std::int32_t min, std::int32_t max) {
  const std::int32_t value = json::ReadInt(j, key);
  if (value < min || value > max)
    throw SaveFormatError("member \"" + std::string(key) + "\" is " + std::to_string(value) + ", outside " +
                          std::to_string(min) + ".." + std::to_string(max));
  return value;
}

void WriteSingleScore(const SingleScoreData& r, Json& j) {
  j["Id"] = r.Id;
  j["Score"] = r.Score;
}
void ReadSingleScore(const Json& j, SingleScoreData& r) {
  r.Id = json::ReadId(j);
  r.Score = json::ReadInt(j, "Score");
}

void WriteLandscaper(const LandscaperData& r, Json& j) {
  j["Id"] = r.Id;
  Json values = Json::array();
  for (const auto& v : r.CheckableValues) values.push_back(WriteCheckableValue(v));
  j["CheckableValues"] = std::move(values);
}
void ReadLandscaper(const Json& j, LandscaperData& r) {
  r.Id = json::ReadId(j);
  for (const Json& v : json::ReadArray(j, "CheckableValues")) r.CheckableValues.push_back(ReadCheckableValue(v));
}

void WriteBullet(const BulletData& r, Json& j) {
  j["Id"] = r.Id;
  j["IsUsed"] = r.IsUsed;
}
void ReadBullet(const Json& j, BulletData& r) {
  r.Id = json::ReadId(j);
  r.IsUsed = json::ReadBool(j, "IsUsed");
}

void WriteCreamConeBonus(const CreamConeBonusData& r, Json& j) {
  j["Id"] = r.Id;
  json::WriteNullableBool(j, "IsChecked", r.IsChecked);
}
void ReadCreamConeBonus(const Json& j, CreamConeBonusData& r) {
  r.Id = json::ReadId(j);
  r.IsChecked = json::ReadNullableBool(j, "IsChecked");
}

void WriteTreatsBonuses(const TreatsBonusesData& r, Json& j) {
  j["Id"] = r.Id;
  j["SelectedIndex"] = r.SelectedIndex;
  Json strokes = Json::array();
  for (bool s : r.Strokes) strokes.push_back(s);
  j["Strokes"] = std::move(strokes);
}
void ReadTreatsBonuses(const Json& j, TreatsBonusesData& r) {
  r.Id = json::ReadId(j);
  // Any kept index loads (one outside the entries keeps nothing); the strokes are one per printed score.
  r.SelectedIndex = json::ReadInt(j, "SelectedIndex");
  r.Strokes = json::ReadBoolArray(j, "Strokes");
  if (r.Strokes.size() != 3)
    throw SaveFormatError("member \"Strokes\" holds " + std::to_string(r.Strokes.size()) + " entries, not 3");
}

void WriteTrickBonus(const TrickBonusData& r, Json& j) {
  j["Id"] = r.Id;
  j["SelectedIndex"] = r.SelectedIndex;
}
void ReadTrickBonus(const Json& j, TrickBonusData& r) {
  r.Id = json::ReadId(j);
  r.SelectedIndex = ReadIntIn(j, "SelectedIndex", 0, 3);
}

void WriteZombieProgress(const ZombieProgressData& r, Json& j) {
  j["Id"] = r.Id;
  j["Progress"] = r.Progress;
}
void ReadZombieProgress(const Json& j, ZombieProgressData& r) {
  r.Id = json::ReadId(j);
  r.Progress = ReadIntIn(j, "Progress", 0, 2);
}

void WriteRealEstateType(const RealEstateTypeData& r, Json& j) { j["Id"] = r.Id; }
void ReadRealEstateType(const Json& j, RealEstateTypeData& r) { r.Id = json::ReadId(j); }

void WritePlanCard(const PlanCardData& r, Json& j) {
  j["Id"] = r.Id;
  j["MaxPoints"] = r.MaxPoints;
  j["MinPoints"] = r.MinPoints;
  Json sizes = Json::array();
  for (std::int32_t s : r.PlanSizes) sizes.push_back(s);
  j["PlanSizes"] = std::move(sizes);
  j["ScoreStatus"] = r.ScoreStatus;
  j["IsApproved"] = r.IsApproved;
}
void ReadPlanCard(const Json& j, PlanCardData& r) {
  r.Id = json::ReadId(j);
  r.MaxPoints = json::ReadInt(j, "MaxPoints");
  r.MinPoints = json::ReadInt(j, "MinPoints");
  r.PlanSizes = json::ReadIntArray(j, "PlanSizes");
  // A plan asks for at least one estate, each of at least one house; an empty plan would score at once.
  if (r.PlanSizes.empty()) throw SaveFormatError("member \"PlanSizes\" is empty");
  for (std::int32_t size : r.PlanSizes)
    if (size < 1) throw SaveFormatError("member \"PlanSizes\" holds the size " + std::to_string(size));
  r.ScoreStatus = ReadIntIn(j, "ScoreStatus", 0, 2);
  r.IsApproved = json::ReadBool(j, "IsApproved");
}

}  // namespace

void RegisterScoringRecords() {
  auto& registry = RecordRegistry::Instance();
  registry.Register<SingleScoreData>("SingleScoreData", kModule, &WriteSingleScore, &ReadSingleScore);
  registry.Register<LandscaperData>("LandscaperData", kModule, &WriteLandscaper, &ReadLandscaper);
  registry.Register<BulletData>("BulletData", kModule, &WriteBullet, &ReadBullet);
  registry.Register<CreamConeBonusData>("CreamConeBonusData", kModule, &WriteCreamConeBonus, &ReadCreamConeBonus);
  registry.Register<TreatsBonusesData>("TreatsBonusesData", kModule, &WriteTreatsBonuses, &ReadTreatsBonuses);
  registry.Register<TrickBonusData>("TrickBonusData", kModule, &WriteTrickBonus, &ReadTrickBonus);
  registry.Register<ZombieProgressData>("ZombieProgressData", kModule, &WriteZombieProgress, &ReadZombieProgress);
  registry.Register<RealEstateTypeData>("RealEstateTypeData", kModule, &WriteRealEstateType, &ReadRealEstateType);
  registry.Register<PlanCardData>("PlanCardData", kModule, &WritePlanCard, &ReadPlanCard);
}

}  // namespace brelvin
