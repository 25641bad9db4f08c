#include "game/scoring/ScoreViewRecords.h"

#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordRegistry.h"
#include "game/scoring/CityTitleData.h"

#include <nlohmann/json.hpp>

namespace brelvin {
namespace {

using Json = nlohmann::ordered_json;

void WriteCityTitle(const CityTitleData& r, Json& j) {
  j["Id"] = r.Id;
  j["Title"] = r.Title;
}
void ReadCityTitle(const Json& j, CityTitleData& r) {
  r.Id = json::ReadId(j);
  r.Title = json::ReadString(j, "Title").value_or("");
}

}  // namespace

void RegisterScoreViewRecords() {
  RecordRegistry::Instance().Register<CityTitleData>("CityTitleData", "Brelvin", &WriteCityTitle,
                                                     &ReadCityTitle);
}

}  // namespace brelvin
