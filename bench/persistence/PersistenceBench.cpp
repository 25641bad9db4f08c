// Save and load of a full sheet's worth of records through PersistenceService, file writes and syncs
// included.
#include "core/persistence/CheckableData.h"
#include "core/persistence/CoreRecords.h"
#include "core/persistence/FileOps.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using brelvin::Json;
namespace fs = std::filesystem;

// Stand-ins with the members of the sheet's own records (a house has fifteen, a fence six, an estate part
// three), so that the file has the size and shape of a real full sheet without linking the game.
struct HouseRecord : brelvin::IData {
  int RowNumber = 0, Index = 0, StreetNumber = -1;
  // Indexed like kHouseFlags. The first eleven are saved, which with Id and the three ints make
  // fifteen members.
  bool Flags[12] = {};
};
struct FenceRecord : brelvin::IData {
  bool Flags[5] = {};
};
struct EstatePartRecord : brelvin::IData {
  bool IsSet = false, IsTemporary = false;
};

// Position i is the JSON key of Flags[i], so reordering one array alone would store a flag under
// another flag's name.
constexpr const char* kHouseFlags[] = {"IsTemporary",  "IsAllowed",  "HasPool",        "IsPoolValid",
                                       "IsRoundabout", "IsInfested", "IsBis",          "UsedInHousingEstate",
                                       "HasBarricade", "IsTrick",    "BisPenaltyFree", "Spare"};
constexpr const char* kFenceFlags[] = {"IsSet", "IsTemporary", "IsAllowed", "IsRoundabout", "IsInfested"};

// Flags 0 and 1 are written by hand ahead of StreetNumber, so the loop starts at 2. ReadHouse
// looks members up by key and can take all eleven in one loop.
void WriteHouse(const HouseRecord& r, Json& j) {
  j["Id"] = r.Id;
  j["RowNumber"] = r.RowNumber;
  j["Index"] = r.Index;
  j["IsTemporary"] = r.Flags[0];
  j["IsAllowed"] = r.Flags[1];
  j["StreetNumber"] = r.StreetNumber;
  for (int i = 2; i < 11; ++i) j[kHouseFlags[i]] = r.Flags[i];
}
void ReadHouse(const Json& j, HouseRecord& r) {
  r.Id = brelvin::json::ReadId(j);
  r.RowNumber = brelvin::json::ReadInt(j, "RowNumber");
  r.Index = brelvin::json::ReadInt(j, "Index");
  r.StreetNumber = brelvin::json::ReadInt(j, "StreetNumber");
  for (int i = 0; i < 11; ++i) r.Flags[i] = brelvin::json::ReadBool(j, kHouseFlags[i]);
}
void WriteFence(const FenceRecord& r, Json& j) {
  j["Id"] = r.Id;
  for (int i = 0; i < 5; ++i) j[kFenceFlags[i]] = r.Flags[i];
}
void ReadFence(const Json& j, FenceRecord& r) {
  r.Id = brelvin::json::ReadId(j);
  for (int i = 0; i < 5; ++i) r.Flags[i] = brelvin::json::ReadBool(j, kFenceFlags[i]);
}
void WritePart(const EstatePartRecord& r, Json& j) {
  j["Id"] = r.Id;
  j["IsSet"] = r.IsSet;
  j["IsTemporary"] = r.IsTemporary;
}
void ReadPart(const Json& j, EstatePartRecord& r) {
  r.Id = brelvin::json::ReadId(j);
  r.IsSet = brelvin::json::ReadBool(j, "IsSet");
  r.IsTemporary = brelvin::json::ReadBool(j, "IsTemporary");
}

// 33 houses, 33 fences, 33 estate parts and 60 score boxes: 159 records, about 30 KB.
void FillFullSheet(brelvin::PersistenceService& s) {
  // The registry is shared by the whole process and the benchmark functions run more than once, so
  // the same names and functions are registered again on each call.
  brelvin::RegisterCoreRecords(brelvin::RecordRegistry::Instance());
  auto& registry = brelvin::RecordRegistry::Instance();
  registry.Register<HouseRecord>("HouseRecord", "BrelvinBench", &WriteHouse, &ReadHouse);
  registry.Register<FenceRecord>("FenceRecord", "BrelvinBench", &WriteFence, &ReadFence);
  registry.Register<EstatePartRecord>("EstatePartRecord", "BrelvinBench", &WritePart, &ReadPart);
  const int lengths[] = {10, 11, 12};
  for (int street = 0; street < 3; ++street)
    for (int i = 0; i < lengths[street]; ++i) {
      // Street and position, such as "[2-11]" for the last house of the third street, keep the Ids
      // within each record type distinct.
      const std::string at = fmt::format("[{}-{}]", street, i);
      auto house = std::make_shared<HouseRecord>();
      house->Id = "LocationData" + at;
      house->RowNumber = street;
      house->Index = i;
      house->StreetNumber = i * 2 + 1;
      house->Flags[1] = true;
      s.AddOrUpdate(house);
      auto fence = std::make_shared<FenceRecord>();
      fence->Id = "FenceModel" + at;
      // Sets the fences at 0, 3, 6 and 9, four in each street whatever its length.
      fence->Flags[0] = i % 3 == 0;
      s.AddOrUpdate(fence);
      auto part = std::make_shared<EstatePartRecord>();
      part->Id = "HousingEstateModel" + at;
      part->IsSet = i % 4 == 0;
      s.AddOrUpdate(part);
    }
  for (int i = 0; i < 60; ++i) {
    auto box = std::make_shared<brelvin::CheckableData>();
    // Ten boxes to a track: i = 37 gives "CheckableModel-Track3 Box 7".
    box->Id = fmt::format("CheckableModel-Track{} Box {}", i / 10, i % 10);
    // For i = 37 the box is 7, so the values are 21, false, false, false. Boxes 0 to 3 have the
    // second value true, and box 9 the last.
    box->CheckableValue = brelvin::CheckableValue{i % 10 * 3, i % 10 < 4, false, i % 10 == 9};
    s.AddOrUpdate(box);
  }
}

struct Folder {
  Folder() {
    // mkdtemp overwrites the X characters in place, so it needs a writable string, which then
    // holds the name of the created folder.
    std::string pattern = (fs::temp_directory_path() / "brelvin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() {
    // With an error code remove_all reports a failure instead of throwing, which must not happen
    // in a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The same calls without the two syncs: what a save costs apart from waiting for the disk.
class NoSyncOps : public brelvin::FileOps {
 public:
  // Zero reports success, so a save carries on as if the sync had been done. The other operations
  // are inherited.
  int Fsync(int) override { return 0; }
};

void BM_Save(benchmark::State& state) {
  // Declared before the service, so it is destroyed after it and the folder is still there for as
  // long as the service lives.
  Folder folder;
  brelvin::PersistenceService s(folder.path);
  FillFullSheet(s);
  for (auto _ : state) s.Save();
  state.counters["records"] = static_cast<double>(s.DataDictionary().size());
  // The size is read after the loop because the first Save creates the file.
  state.counters["bytes"] = static_cast<double>(fs::file_size(s.SavePath()));
}
// Wall time, because waiting for the disk uses hardly any CPU time and would otherwise be missing
// from the figure.
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveWithoutSync(benchmark::State& state) {
  Folder folder;
  // The service gets a pointer to this object, so it must be declared first to outlive it.
  NoSyncOps ops;
  brelvin::PersistenceService s(folder.path, &ops);
  FillFullSheet(s);
  for (auto _ : state) s.Save();
}
BENCHMARK(BM_SaveWithoutSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
  Folder folder;
  brelvin::PersistenceService s(folder.path);
  FillFullSheet(s);
  // Gives the timed loads a file to read. It is saved once, outside the measurement.
  s.Save();
  for (auto _ : state) s.Load();
  state.counters["records"] = static_cast<double>(s.DataDictionary().size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ParseOnly(benchmark::State& state) {
  Folder folder;
  brelvin::PersistenceService s(folder.path);
  FillFullSheet(s);
  s.Save();
  std::ifstream in(s.SavePath(), std::ios::binary);
  // The file is read into memory before the loop, so only parsing is timed. The braces matter:
  // with parentheses this line would declare a function.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto _ : state) benchmark::DoNotOptimize(brelvin::PersistenceService::ParseSave(text));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
