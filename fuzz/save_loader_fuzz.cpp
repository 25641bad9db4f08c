// libFuzzer target for the save-file loader: arbitrary bytes as the "save.json" of a real player sheet,
// built from the app's layout data, loaded the way the app loads it at start-up.
//
// A fault is: a crash or sanitizer report; anything escaping LoadAllData; a refused file that still changed
// the sheet, left no warning, or was not kept aside byte for byte; a loaded file whose sheet does not come
// back the same after a save and a restart (LoadIntoASheet says how exactly); and, for the bare parse, a
// round-trip difference (SaveLoaderOracle.h).
#include "SaveLoaderOracle.h"
#include "engine/AppContext.h"

#include "core/persistence/IPersistent.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/async/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameRecords.h"
#include "game/sheet/PlayerModel.h"
#include "game/PlayerSheetFactory.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Context;
Context& Shared();

struct Context {
  brelvin::SheetLayout layout;
  fs::path folder;
  std::vector<std::string> warnings;

  Context() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    brelvin::RegisterGameRecords(brelvin::RecordRegistry::Instance());
    layout = brelvin::LoadSheetLayout(fs::path(engine::Resources::DefaultAssetsRoot()) / "layout");
    // On a memory file system where there is one: every load that succeeds is saved twice, with fsyncs.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "brelvin-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Shared().folder, ec);
    });
  }
};

Context& Shared() {
  static Context context;
  return context;
}

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "save_loader_fuzz: %s\n", what.c_str());
  std::abort();
}

void Settle(engine::Scene& scene) {
  auto& scheduler = scene.Context().Scheduler();
  for (int i = 0; i < 20; ++i) {
    scheduler.BeginFrame(0.05f);
    scheduler.RunContinuations();
  }
}

// Every persistent model's record as it would be written. With `judgedAgain`, without what a load judges
// afresh from the neighbours instead of taking it from the file: whether an open fence may be drawn (the
// houses beside it recompute it as they load, so a file may say otherwise without being wrong).
std::map<std::string, std::string> Records(const brelvin::PlayerModel& player, bool judgedAgain = false) {
  std::map<std::string, std::string> out;
  for (brelvin::IPersistent* model : player.CollectPersistentModels()) {
    const auto record = model->SaveTo();
    if (!record || record->Id.empty()) continue;
    nlohmann::ordered_json json = brelvin::RecordRegistry::Instance().Write(*record);
    if (judgedAgain && json["_type"] == "FenceData, Brelvin" && !json["IsSet"].get<bool>() &&
        !json["IsRoundabout"].get<bool>() && !json["IsInfested"].get<bool>())
      json.erase("IsAllowed");
    out[record->Id] = json.dump();
  }
  return out;
}

std::string Differences(const std::map<std::string, std::string>& mine,
                        const std::map<std::string, std::string>& theirs) {
  std::string diff;
  for (const auto& [id, record] : mine) {
    const auto it = theirs.find(id);
    if (it == theirs.end() || it->second != record)
      diff += "\n  " + id + ": " + record + " | " + (it == theirs.end() ? "(none)" : it->second);
  }
  for (const auto& [id, record] : theirs)
    if (!mine.count(id)) diff += "\n  " + id + ": (none) | " + record;
  return diff;
}

// Saves `from` and loads the file into a fresh sheet of the same scene.
brelvin::PlayerModel& ThroughASave(brelvin::PlayerModel& from, engine::Scene& scene, const char* name) {
  Context& c = Shared();
  from.SaveAll();
  brelvin::PlayerModel& fresh = brelvin::BuildPlayerSheet(scene.CreateObject(name), c.layout);
  fresh.SetDataFolder(c.folder);
  fresh.LoadAllData();
  Settle(scene);
  if (!c.warnings.empty()) Fault("a sheet's own save was refused: " + c.warnings[0]);
  return fresh;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// The sheet a file is loaded into. A refused file must leave it as it was, so it is kept from one input to the
// next while files are refused (building a sheet costs more than most inputs), and built anew after a load.
struct Target {
  std::unique_ptr<engine::Scene> scene;
  brelvin::PlayerModel* player = nullptr;
  std::map<std::string, std::string> records;

  void Build() {
    player = nullptr;
    scene = std::make_unique<engine::Scene>();
    player = &brelvin::BuildPlayerSheet(scene->CreateObject("Root"), Shared().layout);
    player->SetDataFolder(Shared().folder);
    Settle(*scene);
    records = Records(*player);
  }
};

// `parses`: whether the bare parse took the bytes. When it did not, the load is refused before any model is
// reached, and comparing the whole sheet (the costliest step here) is skipped.
void LoadIntoASheet(std::string_view bytes, bool parses) {
  Context& c = Shared();
  // Never destroyed: at exit the engine's own statics may already be gone.
  static Target& target = *new Target;
  if (!target.player) target.Build();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(c.folder, ec)) fs::remove(e.path(), ec);
  {
    std::ofstream out(c.folder / "save.json", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  c.warnings.clear();
  target.player->LoadAllData();  // never throws: anything escaping stops the fuzzer here

  if (!c.warnings.empty()) {
    if (c.warnings.size() != 1) Fault("more than one warning for one load");
    if (c.warnings[0].rfind("An error occured while loading data: ", 0) != 0) Fault("unexpected warning: " + c.warnings[0]);
    if (!target.player->Persistence().DataDictionary().empty()) Fault("a refused file left records behind");
    if (parses)
      if (const std::string diff = Differences(target.records, Records(*target.player)); !diff.empty())
        Fault("a refused file changed the sheet (" + c.warnings[0] + "):" + diff);
    fs::path aside;
    for (const auto& e : fs::directory_iterator(c.folder))
      if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) aside = e.path();
    if (aside.empty() || ReadFile(aside) != bytes) Fault("a refused file was not kept aside as it was");
    return;
  }

  // It loaded. A complete file (a record for every model, as every save of ours is) gives a sheet that comes
  // back after a save and a restart; any file gives one that comes back exactly from then on. (A partial
  // file need not: a model without a record keeps its fresh state, and marks that the file gives its
  // neighbours because of it are judged again once its record exists.)
  Settle(*target.scene);
  brelvin::PlayerModel& player = *target.player;
  bool complete = true;
  const auto loadedRecords = player.Persistence().DataDictionary();
  for (brelvin::IPersistent* model : player.CollectPersistentModels())
    if (const auto id = model->PersistentId(); id && !id->empty() && !loadedRecords.count(*id)) complete = false;
  brelvin::PlayerModel& restarted = ThroughASave(player, *target.scene, "Restarted");
  if (complete)
    if (const std::string diff = Differences(Records(player, true), Records(restarted, true)); !diff.empty())
      Fault("a loaded sheet changed on its way through a save:" + diff);
  brelvin::PlayerModel& again = ThroughASave(restarted, *target.scene, "Again");
  if (const std::string diff = Differences(Records(restarted), Records(again)); !diff.empty())
    Fault("a sheet changed on its second way through a save:" + diff);
  target.Build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A round-trip difference throws std::logic_error, which escapes and stops the fuzzer with the input.
  const bool parses = save_fuzz::CheckSaveBytes(bytes);
  LoadIntoASheet(bytes, parses);
  return 0;
}
