#include "game/sheet/SheetRecords.h"

#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordRegistry.h"
#include "game/sheet/FenceData.h"
#include "game/sheet/GameData.h"
#include "game/sheet/HousingEstatePartData.h"
#include "game/sheet/IGameConfigurationData.h"
#include "game/sheet/LocationData.h"
#include "game/sheet/LocationRowData.h"
#include "game/sheet/TruckData.h"

#include <nlohmann/json.hpp>

namespace brelvin {
namespace {

constexpr const char* kModule = "Brelvin";

// Members are written in the file's order, right after "_type".

void WriteConfiguration(const IGameConfigurationData& r, Json& j) {
  j["Id"] = r.Id;
  j["SelectedIndex"] = r.SelectedIndex;
}
void ReadConfiguration(const Json& j, IGameConfigurationData& r) {
  r.Id = json::ReadId(j);
  r.SelectedIndex = json::ReadInt(j, "SelectedIndex");
}

void WriteGame(const GameData& r, Json& j) {
  j["Id"] = r.Id;
  json::WriteDate(j, "StartDate", r.StartDate);
}
void ReadGame(const Json& j, GameData& r) {
  r.Id = json::ReadId(j);
  r.StartDate = json::ReadDate(j, "StartDate");
}

void WriteLocation(const LocationData& r, Json& j) {
  j["Id"] = r.Id;
  j["RowNumber"] = r.RowNumber;
  j["Index"] = r.Index;
  j["IsTemporary"] = r.IsTemporary;
  j["IsAllowed"] = r.IsAllowed;
  j["StreetNumber"] = r.StreetNumber;
  j["HasPool"] = r.HasPool;
  j["IsPoolValid"] = r.IsPoolValid;
  j["IsRoundabout"] = r.IsRoundabout;
  j["IsInfested"] = r.IsInfested;
  j["IsBis"] = r.IsBis;
  j["UsedInHousingEstate"] = r.UsedInHousingEstate;
  j["HasBarricade"] = r.HasBarricade;
  j["IsTrick"] = r.IsTrick;
  j["BisPenaltyFree"] = r.BisPenaltyFree;
}
void ReadLocation(const Json& j, LocationData& r) {
  r.Id = json::ReadId(j);
  r.RowNumber = json::ReadInt(j, "RowNumber");
  r.Index = json::ReadInt(j, "Index");
  r.IsTemporary = json::ReadBool(j, "IsTemporary");
  r.IsAllowed = json::ReadBool(j, "IsAllowed");
  r.StreetNumber = json::ReadInt(j, "StreetNumber");
  r.HasPool = json::ReadBool(j, "HasPool");
  r.IsPoolValid = json::ReadBool(j, "IsPoolValid");
  r.IsRoundabout = json::ReadBool(j, "IsRoundabout");
  r.IsInfested = json::ReadBool(j, "IsInfested");
  r.IsBis = json::ReadBool(j, "IsBis");
  r.UsedInHousingEstate = json::ReadBool(j, "UsedInHousingEstate");
  r.HasBarricade = json::ReadBool(j, "HasBarricade");
  r.IsTrick = json::ReadBool(j, "IsTrick");
  r.BisPenaltyFree = json::ReadBool(j, "BisPenaltyFree");
}

void WriteRow(const LocationRowData& r, Json& j) {
  j["Id"] = r.Id;
  j["FillOrder"] = r.FillOrder;
}
void ReadRow(const Json& j, LocationRowData& r) {
  r.Id = json::ReadId(j);
  r.FillOrder = json::ReadIntArray(j, "FillOrder");
}

void WriteFence(const FenceData& r, Json& j) {
  j["Id"] = r.Id;
  j["IsSet"] = r.IsSet;
  j["IsTemporary"] = r.IsTemporary;
  j["IsAllowed"] = r.IsAllowed;
  j["IsRoundabout"] = r.IsRoundabout;
  j["IsInfested"] = r.IsInfested;
}
void ReadFence(const Json& j, FenceData& r) {
  r.Id = json::ReadId(j);
  r.IsSet = json::ReadBool(j, "IsSet");
  r.IsTemporary = json::ReadBool(j, "IsTemporary");
  r.IsAllowed = json::ReadBool(j, "IsAllowed");
  r.IsRoundabout = json::ReadBool(j, "IsRoundabout");
  r.IsInfested = json::ReadBool(j, "IsInfested");
}

void WriteEstatePart(const HousingEstatePartData& r, Json& j) {
  j["Id"] = r.Id;
  j["IsSet"] = r.IsSet;
  j["IsTemporary"] = r.IsTemporary;
}
void ReadEstatePart(const Json& j, HousingEstatePartData& r) {
  r.Id = json::ReadId(j);
  r.IsSet = json::ReadBool(j, "IsSet");
  r.IsTemporary = json::ReadBool(j, "IsTemporary");
}

void WriteTruck(const TruckData& r, Json& j) {
  j["Id"] = r.Id;
  j["IsTruckReverse"] = r.IsTruckReverse;
}
void ReadTruck(const Json& j, TruckData& r) {
  r.Id = json::ReadId(j);
  r.IsTruckReverse = json::ReadBool(j, "IsTruckReverse");
}

}  // namespace

void RegisterSheetRecords() {
  auto& registry = RecordRegistry::Instance();
  registry.Register<IGameConfigurationData>("IGameConfigurationData", kModule, &WriteConfiguration,
                                            &ReadConfiguration);
  registry.Register<GameData>("GameData", kModule, &WriteGame, &ReadGame);
  registry.Register<LocationData>("LocationData", kModule, &WriteLocation, &ReadLocation);
  registry.Register<LocationRowData>("LocationRowData", kModule, &WriteRow, &ReadRow);
  registry.Register<FenceData>("FenceData", kModule, &WriteFence, &ReadFence);
  registry.Register<HousingEstatePartData>("HousingEstatePartData", kModule, &WriteEstatePart,
                                           &ReadEstatePart);
  registry.Register<TruckData>("TruckData", kModule, &WriteTruck, &ReadTruck);
}

}  // namespace brelvin
