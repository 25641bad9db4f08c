// libFuzzer target for the string tables: arbitrary bytes as the French table, loaded by a manager the way
// the app loads it at start-up, with the app's own English table beside it.
//
// A fault is: a crash or sanitizer report; anything escaping the load; a table refused without an error in
// the log or without the English table taking over; a table loaded whose lookups disagree with a plain
// reading of the same bytes.
#include "core/localization/LocalizationData.h"
#include "core/localization/LocalizationManager.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Context {
  fs::path root;
  std::string english;
  int errors = 0;
};

Context& Ctx() {
  static Context ctx = [] {
    Context c;
    c.root = fs::temp_directory_path() / ("brelvin-table-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(c.root / "Localization");
    c.english = "{\"items\":[{\"key\":\"which\",\"value\":\"en-table\"}]}";
    std::ofstream(c.root / "Localization" / "strings.en.json", std::ios::binary) << c.english;
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([](engine::LogLevel level, std::string_view) {
      if (level == engine::LogLevel::Error) ++Ctx().errors;
    });
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Ctx().root, ec);
    });
    return c;
  }();
  return ctx;
}

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "string table fault: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Context& ctx = Ctx();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(ctx.root / "Localization" / "strings.fr.json", std::ios::binary | std::ios::trunc) << bytes;

  // What a plain reading says the file holds.
  bool usable = true;
  bool repeated = false;
  std::map<std::string, std::string, std::less<>> expected;
  try {
    for (auto& item : brelvin::ParseLocalizationData(bytes).data.items)
      if (!repeated && !expected.try_emplace(item.key, item.value).second) repeated = true;
  } catch (const brelvin::LocalizationTableError&) {
    usable = false;
  }

  ctx.errors = 0;
  engine::Scene scene;
  scene.Context().Resources().SetAssetsRoot(ctx.root.string());
  brelvin::LocalizationManager::ResetInstance();
  auto& manager = scene.CreateObject("Localization").AddComponent<brelvin::LocalizationManager>();
  try {
    manager.LoadLocalizedText("Localization/strings.fr", "Localization/strings.en");
  } catch (...) {
    Fault("the load let an exception out");
  }
  if (!usable) {
    if (ctx.errors == 0) Fault("a refused table left no error");
    if (!manager.IsReady() || manager.GetLocalizedValue("which") != "en-table")
      Fault("a refused table did not hand over to English");
  } else if (repeated) {
    if (manager.IsReady() || ctx.errors == 0) Fault("a repeated key did not stop the load with an error");
  } else {
    if (!manager.IsReady()) Fault("a usable table left the manager not ready");
    for (const auto& [key, value] : expected)
      if (manager.GetLocalizedValue(key) != value) Fault("a lookup disagrees with the file");
    if (manager.LocalizedText().size() != expected.size()) Fault("the table holds other keys than the file");
  }
  brelvin::LocalizationManager::ResetInstance();
  return 0;
}
