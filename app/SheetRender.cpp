#include "app/SheetRender.h"

#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "core/persistence/AtomicFileWriter.h"
#include "core/persistence/FileOps.h"
#include "core/persistence/GameSave.h"
#include "core/persistence/IPersistent.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/App.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/log/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/Scene.h"
#include "game/GameRecords.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace brelvin {
namespace {

// Game time the scene is given before it is drawn: what settles a moment after a load (the streets'
// estates, the scores' sums, a step entered one frame later) has settled.
constexpr int kSettleFrames = 20;
constexpr double kSettleFrameStep = 0.1;
constexpr int kJpegQuality = 90;

std::string Describe(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a save file";
  if (S_ISFIFO(st.st_mode)) return "it is a pipe, not a save file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a save file";
  if (S_ISSOCK(st.st_mode)) return "it is a socket, not a save file";
  return "it is not a regular file";
}

// Every record checked against its model before any model takes one, as the app's own load does: a file
// that does not fit the sheet changes nothing.
void ApplyRecords(PlayerModel& player, const PersistenceService::DataMap& records) {
  const std::vector<IPersistent*> models = player.CollectPersistentModels();
  auto recordOf = [&](const IPersistent* model) -> const IData* {
    const auto id = model ? model->PersistentId() : std::nullopt;
    if (!id || id->empty()) return nullptr;
    const auto it = records.find(*id);
    return it == records.end() ? nullptr : it->second.get();
  };
  for (const IPersistent* model : models)
    if (const IData* record = recordOf(model)) model->CheckRecord(*record);
  for (IPersistent* model : models)
    if (const IData* record = recordOf(model)) model->LoadFrom(*record);
  // As after the app's own load: an unfinished turn's provisional marks are not part of the sheet.
  player.Locations->RemoveTemporary();
}

}  // namespace

SaveFileRead ReadSaveFile(const std::filesystem::path& file) {
  // Non-blocking, so that a pipe or a device named by mistake is refused instead of waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {std::nullopt, "there is no such file"};
    return {std::nullopt, std::string("it cannot be opened: ") + std::strerror(errno)};
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {std::nullopt, std::string("it cannot be read: ") + std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) return {std::nullopt, Describe(st)};
  if (static_cast<unsigned long long>(st.st_size) > GameSave::MaxBytes)
    return {std::nullopt, "it is " + std::to_string(st.st_size) + " bytes, larger than any save (at most " +
                              std::to_string(GameSave::MaxBytes) + ")"};
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, std::string("it cannot be read: ") + std::strerror(errno)};
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (bytes.size() > GameSave::MaxBytes)
      return {std::nullopt,
              "it is larger than any save (at most " + std::to_string(GameSave::MaxBytes) + " bytes)"};
  }
  return {std::move(bytes), {}};
}

int RenderSave(const Options& o) {
  const std::filesystem::path& source = *o.render;
  const std::filesystem::path& target = *o.out;
  const auto fail = [&](const std::string& why) {
    engine::Log::Error("Cannot render {}: {}", source.string(), why);
    return 1;
  };
  SaveFileRead read = ReadSaveFile(source);
  if (!read.bytes) return fail(read.failure);
  // No data folder given: the backend makes a temporary one of its own and removes it at the end, so
  // nothing the scene might write on its way reaches the player's.
  engine::HeadlessOptions h;
  h.screen = o.size;
  h.language = o.language;
  h.frameStep = kSettleFrameStep;
  std::unique_ptr<engine::HeadlessPlatform> backend;
  std::unique_ptr<engine::App> app;
  try {
    backend = std::make_unique<engine::HeadlessPlatform>(h);
    app = std::make_unique<engine::App>(*backend);
  } catch (const std::exception& e) {
    engine::Log::Error("Cannot start: {}", e.what());
    return 1;
  }
  engine::Scene& scene = app->GetScene();

  // Building the scene registers the save records of this app, before anything reads a save.
  PlayerModel* player = nullptr;
  try {
    // The same scene the app shows. Its game loads the save a frame later, from the backend's own folder,
    // which holds nothing yet: the records are checked and applied below first.
    player = BuildSheetScene(scene, *backend, DefaultLayoutDir()).Player;
  } catch (const std::exception& e) {
    app.reset();
    engine::Log::Error("Cannot build the score sheet: {}", e.what());
    return 1;
  }
  // Found while the scene was built: without them the sheet cannot be drawn.
  try {
    app->WaitForFonts();
  } catch (const std::exception& e) {
    app.reset();
    engine::Log::Error("Cannot start: {}", e.what());
    return 1;
  }
  PersistenceService::DataMap records;
  try {
    records = PersistenceService::ParseSave(*read.bytes, RecordRegistry::Of(scene.Context()));
  } catch (const std::exception& e) {
    app.reset();
    return fail(std::string("it is not a save file (") + e.what() + ")");
  }
  try {
    ApplyRecords(*player, records);
  } catch (const std::exception& e) {
    app.reset();
    return fail(std::string("it does not fit the score sheet (") + e.what() + ")");
  }
  // What the game then loads, from the backend's folder, is this same save, checked above.
  if (!engine::Platform::WriteAllBytes(backend->DataPath() / PersistenceService::FileName, *read.bytes)) {
    app.reset();
    engine::Log::Error("Cannot render {}: no room to work in {}", source.string(),
                       backend->DataPath().string());
    return 1;
  }
  for (int i = 0; i < kSettleFrames; ++i) app->RunFrame();

  const engine::render::Bitmap picture = app->Capture();
  const std::string bytes = picture.Empty() ? std::string()
                            : PictureFormatOf(target) == PictureFormat::Jpeg
                                ? picture.EncodeJpeg(kJpegQuality)
                                : picture.EncodePng();
  app.reset();
  if (bytes.empty()) {
    engine::Log::Error("Cannot render {}: the sheet could not be drawn", source.string());
    return 1;
  }
  try {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    AtomicFileWriter::Write(FileOps::System(), folder, target.filename().string(), bytes,
                            /*keepBackup=*/false);
  } catch (const std::exception& e) {
    engine::Log::Error("Cannot write the picture {}: {}", target.string(), e.what());
    return 1;
  }
  engine::Log::Info("Drew {} into {}", source.string(), target.string());
  return 0;
}

}  // namespace brelvin
