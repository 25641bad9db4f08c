#pragma once

#include "core/interaction/PopupController.h"
#include "core/layout/RenderCamera.h"
#include "core/localization/LocalizedString.h"
#include "engine/async/Task.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <filesystem>
#include <memory>
#include <optional>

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
// player is never left in front of a busy box that does not go away.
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

 protected:
  void OnDisable() override;

 private:
  engine::async::Task<void> Run();
  // Reads the camera's image into the texture and writes it as JPEG; false (logged) on any failure.
  bool CaptureToFile(const std::filesystem::path& file);
  void Share(const std::filesystem::path& file) const;
  void SetCanvasActive(bool active) const;
  // The end of a showing, whether the picture made it or not: canvas off, texture released with the
  // popup's answer, popup answered.
  void Finish();

  bool _inProgress = false;
  std::shared_ptr<engine::render::Bitmap> _texture;
  std::optional<engine::async::Task<ModalResponse>> _popupTask;
  FileOps* _fileOps = nullptr;
};

}  // namespace brelvin
