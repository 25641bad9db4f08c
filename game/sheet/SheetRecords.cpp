/*
 * Describes how the sheet's save data maps to C++ structs. Each function in the unnamed namespace
 * builds a field table for one record type, pairing a name in the save with a pointer to the
 * struct member that holds its value. RegisterSheetRecords hands those tables to the registry,
 * each under its type name and the shared module name. The tables hold no game state, and checking
 * a value's range is left to the models that receive the records.
 */
#include "game/sheet/SheetRecords.h"

#include "core/persistence/RecordField.h"
#include "core/persistence/RecordRegistry.h"
#include "game/sheet/FenceData.h"
#include "game/sheet/GameData.h"
#include "game/sheet/HousingEstatePartData.h"
#include "game/sheet/IGameConfigurationData.h"
#include "game/sheet/LocationData.h"
#include "game/sheet/LocationRowData.h"
#include "game/sheet/TruckData.h"

namespace brelvin {
namespace {

// Second half of each record's type name, as in "FenceData, Brelvin"; changing it renames all
// seven types at once.
constexpr const char* kModule = "Brelvin";

// Each record's members after "_type" and "Id", in the file's order. House numbers and the other values a
// model cannot take are refused by the models' own record checks, which know the sheet.

RecordFields<IGameConfigurationData> ConfigurationFields() {
  return {fields::Int("SelectedIndex", &IGameConfigurationData::SelectedIndex)};
}

RecordFields<GameData> GameFields() {
  return {fields::Date("StartDate", &GameData::StartDate)};
}

RecordFields<LocationData> LocationFields() {
  using R = LocationData;
  // The string and the member pointer are tied together only by this line. Swapping two Bool
  // pointers would still compile, and each flag would then be saved under the other's name.
  return {fields::Int("RowNumber", &R::RowNumber),
          fields::Int("Index", &R::Index),
          fields::Bool("IsTemporary", &R::IsTemporary),
          fields::Bool("IsAllowed", &R::IsAllowed),
          fields::Int("StreetNumber", &R::StreetNumber),
          fields::Bool("HasPool", &R::HasPool),
          fields::Bool("IsPoolValid", &R::IsPoolValid),
          fields::Bool("IsRoundabout", &R::IsRoundabout),
          fields::Bool("IsInfested", &R::IsInfested),
          fields::Bool("IsBis", &R::IsBis),
          fields::Bool("UsedInHousingEstate", &R::UsedInHousingEstate),
          fields::Bool("HasBarricade", &R::HasBarricade),
          fields::Bool("IsTrick", &R::IsTrick),
          fields::Bool("BisPenaltyFree", &R::BisPenaltyFree)};
}

RecordFields<LocationRowData> RowFields() {
  return {fields::IntArray("FillOrder", &LocationRowData::FillOrder)};
}

RecordFields<FenceData> FenceFields() {
  using R = FenceData;
  return {fields::Bool("IsSet", &R::IsSet), fields::Bool("IsTemporary", &R::IsTemporary),
          fields::Bool("IsAllowed", &R::IsAllowed), fields::Bool("IsRoundabout", &R::IsRoundabout),
          fields::Bool("IsInfested", &R::IsInfested)};
}

RecordFields<HousingEstatePartData> EstatePartFields() {
  return {fields::Bool("IsSet", &HousingEstatePartData::IsSet),
          fields::Bool("IsTemporary", &HousingEstatePartData::IsTemporary)};
}

RecordFields<TruckData> TruckFields() {
  // Only the direction is listed. The truck's position has no field, so it is not part of the
  // record and has to come from the street's pass.
  return {fields::Bool("IsTruckReverse", &TruckData::IsTruckReverse)};
}

}  // namespace

void RegisterSheetRecords(RecordRegistry& registry) {
  // The struct given as template argument must be the one whose members the table points to; the
  // name string is separate text and does not follow a rename of the struct.
  registry.Register<IGameConfigurationData>("IGameConfigurationData", kModule, ConfigurationFields());
  registry.Register<GameData>("GameData", kModule, GameFields());
  registry.Register<LocationData>("LocationData", kModule, LocationFields());
  registry.Register<LocationRowData>("LocationRowData", kModule, RowFields());
  registry.Register<FenceData>("FenceData", kModule, FenceFields());
  registry.Register<HousingEstatePartData>("HousingEstatePartData", kModule, EstatePartFields());
  registry.Register<TruckData>("TruckData", kModule, TruckFields());
}

}  // namespace brelvin
