#include "app/AppShell.h"

#include "app/MapZoomController.h"
#include "app/SheetScene.h"
#include "core/interaction/MenuController.h"
#include "core/layout/DynamicFramerate.h"
#include "core/layout/GraphicsSettings.h"
#include "core/layout/Preloader.h"
#include "core/layout/RenderCamera.h"
#include "core/layout/SnapshotController.h"
#include "core/localization/LocalizedString.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <string>

namespace brelvin {
namespace {

// The loop's rate, the drawing rate while the player touches the screen and the one after 3 s of quiet.
constexpr int kTargetFrameRate = 60;
constexpr int kActiveFramerate = 60;
constexpr int kIdleFramerate = 20;
// Around the sheet in the picture: the paper the screen shows behind it.
constexpr engine::Color kPaper{0.96f, 0.945f, 0.91f, 1};

// The panels and selectors the player opens first, built once at start-up so the first press does not
// pay for them.
constexpr const char* kWarmTemplates[] = {
    "Prefabs/HouseNumberSelectorPanel",   "Prefabs/NumberListSelectorPanel",
    "Prefabs/FilledOrEmptySelectorPanel", "Prefabs/GenericSelectorPanel",
    "Prefabs/AddOrRemoveEditionPanel",    "Prefabs/Validation",
};

LocalizedString& Localized(engine::Object& parent, const char* name, const char* key,
                           const SheetScene& sheet) {
  auto& text = parent.AddChild(name).AddComponent<LocalizedString>();
  text.SetKey(key);
  text.SetLocalizationManager(sheet.Localization);
  return text;
}

}  // namespace

AppShell BuildAppShell(engine::Scene& scene, SheetScene& sheet) {
  AppShell out;
  engine::Object& shell = scene.CreateObject("AppShell");
  // Configured while inactive, as laid-out components are: they wake with their fields set.
  shell.SetActive(false);

  out.Graphics = &shell.AddComponent<GraphicsSettings>();
  out.Graphics->targetFrameRate = kTargetFrameRate;
  auto& framerate = shell.AddChild("Framerate");
  out.Framerate = &framerate.AddComponent<DynamicFramerate>();
  out.Framerate->ActiveFramerate = kActiveFramerate;
  out.Framerate->IdleFramerate = kIdleFramerate;

  auto& preload = shell.AddChild("Preloader");
  out.Preload = &preload.AddComponent<Preloader>();
  const engine::Resources& resources = scene.Context().Resources();
  for (const char* path : kWarmTemplates)
    if (resources.HasPrefab(path)) out.Preload->Templates.emplace_back(path);

  // The picture: the sheet as the screen lays it out, without the bars, cards, menus and popups around it.
  engine::Object& snapshotCanvas = scene.CreateObject("SnapshotCanvas");
  snapshotCanvas.SetAsFirstSibling();
  auto& pictureCanvas = snapshotCanvas.AddComponent<engine::Canvas>();
  snapshotCanvas.SetActive(false);
  engine::Object& share = shell.AddChild("Share");
  auto& camera = share.AddComponent<RenderCamera>();
  if (sheet.Canvas) camera.TargetCanvas = sheet.Canvas->GetComponent<engine::Canvas>();
  camera.TargetRoot = sheet.Map;
  camera.Background = kPaper;
  auto& snapshot = share.AddComponent<SnapshotController>();
  snapshot.Loading = &Localized(share, "Loading", "snapshot_loading", sheet);
  snapshot.Text = &Localized(share, "Text", "snapshot_text", sheet);
  snapshot.Title = &Localized(share, "Title", "snapshot_title", sheet);
  snapshot.Subject = &Localized(share, "Subject", "snapshot_subject", sheet);
  snapshot.WriteFailed = &Localized(share, "WriteFailed", "snapshot_write_failed", sheet);
  snapshot.FolderOpened = &Localized(share, "FolderOpened", "snapshot_folder_opened", sheet);
  snapshot.ShareFailed = &Localized(share, "ShareFailed", "snapshot_share_failed", sheet);
  snapshot.PopupController = sheet.Popup;
  snapshot.SnapshotCanvas = &pictureCanvas;
  snapshot.RenderCamera = &camera;
  out.Snapshot = &snapshot;

  if (sheet.Menu) {
    engine::Object* item = sheet.Menu->GetObject().Find("Content/ShareItem");
    if (engine::Button* button = item ? item->GetComponent<engine::Button>() : nullptr) {
      button->SetInteractable(true);
      engine::Ref<MenuController> menu(sheet.Menu);
      engine::Ref<SnapshotController> taker(&snapshot);
      engine::Ref<MapZoomController> zoom(sheet.Zoom);
      button->OnClick().Add([menu, taker, zoom] {
        if (auto* m = menu.Get()) m->TryClose();
        // The picture is of the whole sheet: the view goes back to fit first.
        if (auto* z = zoom.Get()) z->ZoomOut(false);
        if (auto* s = taker.Get()) s->TakeSnapshot();
      });
    }
  }
  shell.SetActive(true);
  return out;
}

}  // namespace brelvin
