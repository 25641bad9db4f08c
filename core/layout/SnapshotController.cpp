#include "core/layout/SnapshotController.h"

#include "core/persistence/AtomicFileWriter.h"
#include "core/persistence/FileOps.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

#include <exception>
#include <string>
#include <utility>

namespace brelvin {
namespace {

std::optional<std::string> ValueOf(const engine::Ref<LocalizedString>& text) {
  if (const LocalizedString* s = text.Get()) return s->Value();
  return std::nullopt;
}

std::string WithPath(std::string text, const std::filesystem::path& path) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, path.string());
  return text;
}

}  // namespace

std::filesystem::path SnapshotController::SnapshotPath() const {
  return Context().Platform().DataPath() / kFileName;
}

void SnapshotController::SetCanvasActive(bool active) const {
  if (engine::Canvas* canvas = SnapshotCanvas.Get()) canvas->GetObject().SetActive(active);
}

void SnapshotController::TakeSnapshot() {
  // The popup's overlay already keeps the share button from being pressed twice; this also covers a
  // second call from code, which would otherwise race the first one for the file and the popup.
  if (_inProgress) return;
  if (!IsActiveAndEnabled()) {
    engine::Log::Warning("{} is inactive: no snapshot taken", Name());
    return;
  }
  _inProgress = true;
  SetCanvasActive(true);
  Run();
}

engine::async::Task<void> SnapshotController::Run() {
  engine::Ref<SnapshotController> self(this);
  const auto deactivations = DeactivationCount();
  // A routine of this component stops with it; OnDisable has then closed the showing already.
  const auto stopped = [&] { return !self || self->DeactivationCount() != deactivations; };

  auto model = std::make_shared<PopupModel>();
  model->SetTitle(std::string());
  model->SetLoadingText(ValueOf(Loading).value_or(""));
  model->SetShowActionButtons(false);
  model->SetParentHeightFraction(kPopupHeightFraction);
  model->SetHasBackground(false);
  model->SetIsLoading(true);
  _popupTask.reset();
  if (brelvin::PopupController* popup = PopupController.Get()) _popupTask = popup->Open(model);

  co_await engine::async::Delay(*this, kSettleDelay);
  // The canvas activated above has now been through a layout pass and a frame.
  co_await engine::async::EndOfFrame(*this);
  if (stopped()) co_return;

  const std::filesystem::path file = SnapshotPath();
  const bool written = CaptureToFile(file);
  model->SetIsLoading(false);
  if (written) {
    co_await engine::async::EndOfFrame(*this);
    if (stopped()) co_return;
    Share(file);
  } else {
    Tell(WriteFailed, file.parent_path());
  }
  Finish();
}

bool SnapshotController::CaptureToFile(const std::filesystem::path& file) {
  try {
    const brelvin::RenderCamera* camera = RenderCamera.Get();
    if (!camera) {
      engine::Log::Error("Cannot take the snapshot: no camera");
      return false;
    }
    auto image = std::make_shared<engine::render::Bitmap>(camera->RenderTargetTexture());
    if (image->Empty()) {
      engine::Log::Error("Cannot take the snapshot: the sheet could not be drawn");
      return false;
    }
    _texture = image;
    const std::string bytes = image->EncodeJpeg(kJpegQuality);
    if (bytes.empty()) {
      engine::Log::Error("Cannot take the snapshot: the picture could not be encoded");
      return false;
    }
    AtomicFileWriter::Write(_fileOps ? *_fileOps : FileOps::System(), file.parent_path(),
                            file.filename().string(), bytes, /*keepBackup=*/false);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error("Cannot write the snapshot {}: {}", file.string(), e.what());
    return false;
  }
}

void SnapshotController::Share(const std::filesystem::path& file) {
  _awaitingOutcomeFor = file;
  engine::ShareRequest request;
  request.file = file;
  request.text = ValueOf(Text);
  request.title = ValueOf(Title);
  request.subject = ValueOf(Subject);
  Context().Platform().Share(request);
}

void SnapshotController::Finish() {
  SetCanvasActive(false);
  _inProgress = false;
  auto popupTask = std::exchange(_popupTask, std::nullopt);
  brelvin::PopupController* popup = PopupController.Get();
  if (popupTask && popup) {
    engine::Ref<SnapshotController> self(this);
    popupTask->Then([self] {
      if (SnapshotController* me = self.Get()) me->_texture.reset();
    });
    popup->SetCancel();
  } else {
    _texture.reset();
  }
  if (auto message = std::exchange(_pendingMessage, std::nullopt)) ShowMessage(*message);
}

void SnapshotController::OnEnable() {
  // The outcome of a share may come frames after the request; only the one for this controller's last
  // request is answered, so another part of the app sharing a file is none of its business.
  if (!Context().HasPlatform()) return;
  engine::Ref<SnapshotController> self(this);
  _outcomeSubscription =
      Context().Platform().ShareOutcomes().Subscribe([self](const engine::ShareOutcome& o) {
        if (SnapshotController* me = self.Get()) me->OnShareOutcome(o);
      });
}

void SnapshotController::OnShareOutcome(const engine::ShareOutcome& outcome) {
  if (!_awaitingOutcomeFor || *_awaitingOutcomeFor != outcome.file) return;
  _awaitingOutcomeFor.reset();
  switch (outcome.kind) {
    case engine::ShareOutcome::Kind::Sent:
      break;
    case engine::ShareOutcome::Kind::FolderOpened:
      Tell(FolderOpened, outcome.file);
      break;
    case engine::ShareOutcome::Kind::Failed:
      engine::Log::Warning("The snapshot {} could not be shared: {}", outcome.file.string(), outcome.detail);
      Tell(ShareFailed, outcome.file);
      break;
  }
}

void SnapshotController::Tell(const engine::Ref<LocalizedString>& text, const std::filesystem::path& path) {
  const std::optional<std::string> value = ValueOf(text);
  if (!value || value->empty()) return;
  const std::string message = WithPath(*value, path);
  // Never over the busy box: it is answered first, and the message follows it.
  if (_inProgress) {
    _pendingMessage = message;
    return;
  }
  ShowMessage(message);
}

void SnapshotController::ShowMessage(const std::string& message) {
  _lastMessage = message;
  engine::Log::Info("Told the player: {}", message);
  brelvin::PopupController* popup = PopupController.Get();
  // A popup the player is answering (a confirmation) is not taken over; the log keeps the message.
  if (!popup || popup->IsOpen()) return;
  auto model = std::make_shared<PopupModel>();
  model->SetTitle(message);
  model->SetShowActionButtons(true);
  model->SetHasBackground(true);
  model->SetIsLoading(false);
  popup->Open(model);
}

void SnapshotController::OnDisable() {
  // Deactivated mid-way: the routine stops, but the busy popup and the off-screen canvas must not stay.
  if (_inProgress) {
    engine::Log::Warning("Snapshot abandoned: {} was deactivated", Name());
    _pendingMessage.reset();
    Finish();
  }
  _outcomeSubscription.Dispose();
  _awaitingOutcomeFor.reset();
}

}  // namespace brelvin
