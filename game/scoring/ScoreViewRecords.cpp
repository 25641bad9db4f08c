#include "game/scoring/ScoreViewRecords.h"

#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordField.h"
#include "core/persistence/RecordRegistry.h"
#include "game/scoring/CityTitleData.h"

#include <nlohmann/json.hpp>

#include <string>

namespace brelvin {
namespace {

// The town's name exactly as typed; a saved null reads as no name.
RecordFields<CityTitleData> CityTitleFields() {
  return {fields::Custom(
      "Title", &CityTitleData::Title,
      [](nlohmann::ordered_json& j, const std::string& key, const std::string& title) { j[key] = title; },
      [](const nlohmann::ordered_json& j, const std::string& key) {
        return json::ReadString(j, key).value_or("");
      })};
}

}  // namespace

void RegisterScoreViewRecords(RecordRegistry& registry) {
  registry.Register<CityTitleData>("CityTitleData", "Brelvin", CityTitleFields());
}

}  // namespace brelvin
