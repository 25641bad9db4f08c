#pragma once

#include "core/interaction/PopupController.h"
#include "core/layout/RenderCamera.h"
#include "core/localization/LocalizedString.h"
#include "engine/async/Task.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Canvas;
}

namespace brelvin {

class FileOps;

// Takes a picture of the sheet and hands it to the device's share sheet; the target of the share button.
// The picture is drawn from a second layout of the sheet made for it (SnapshotCanvas), active only while a
// snapshot is taken; a button-less busy popup covers the wait.
//
// The file is replaced atomically, so a share sheet still reading the previous picture never sees half of
// the new one. A picture that cannot be drawn or written is logged and the popup closes all the same: the
// player is never left in front of a busy box that does not go away. What the player must know afterwards
// is said in the popup once the busy box is gone: that the picture could not be saved, that the device had
// nothing to share it with and opened its folder instead (a desktop without a mail app), or that nothing
// could be opened at all. Each message may hold "{0}", replaced by the picture's folder or file.
class SnapshotController : public engine::Component {
 public:
  static constexpr const char* kFileName = "snapshot.jpg";
  static constexpr double kSettleDelay = 0.5;
  static constexpr int kJpegQuality = 75;
  static constexpr float kPopupHeightFraction = 0.85f;

  engine::Ref<LocalizedString> Loading;
  engine::Ref<LocalizedString> Subject;
  engine::Ref<LocalizedString> Text;
  engine::Ref<LocalizedString> Title;
  engine::Ref<LocalizedString> WriteFailed;   // "{0}": the data folder
  engine::Ref<LocalizedString> FolderOpened;  // "{0}": the picture's file
  engine::Ref<LocalizedString> ShareFailed;   // "{0}": the picture's file
  engine::Ref<brelvin::PopupController> PopupController;
  engine::Ref<engine::Canvas> SnapshotCanvas;
  engine::Ref<brelvin::RenderCamera> RenderCamera;

  void TakeSnapshot();

  bool InProgress() const { return _inProgress; }
  // The picture read back from the camera, kept until the popup has been answered.
  const engine::render::Bitmap* Texture() const { return _texture.get(); }
  std::filesystem::path SnapshotPath() const;
  // The file system the picture is written through (the real one unless a test swaps it).
  void SetFileOps(FileOps* ops) { _fileOps = ops; }
  // The last message shown to the player, for the log and for tests; empty when none was needed.
  const std::string& LastMessage() const { return _lastMessage; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::async::Task<void> Run();
  // Reads the camera's image into the texture and writes it as JPEG; false (logged) on any failure.
  bool CaptureToFile(const std::filesystem::path& file);
  void Share(const std::filesystem::path& file);
  void SetCanvasActive(bool active) const;
  // The end of a showing, whether the picture made it or not: canvas off, texture released with the
  // popup's answer, popup answered.
  void Finish();
  void OnShareOutcome(const engine::ShareOutcome& outcome);
  // Shows `text` with "{0}" replaced by `path` in the popup, at once or as soon as the busy box is gone.
  void Tell(const engine::Ref<LocalizedString>& text, const std::filesystem::path& path);
  void ShowMessage(const std::string& message);

  bool _inProgress = false;
  std::shared_ptr<engine::render::Bitmap> _texture;
  std::optional<engine::async::Task<ModalResponse>> _popupTask;
  FileOps* _fileOps = nullptr;
  engine::rx::Subscription _outcomeSubscription;
  std::optional<std::filesystem::path> _awaitingOutcomeFor;
  std::optional<std::string> _pendingMessage;
  std::string _lastMessage;
};

}  // namespace brelvin
