/*
 * Takes one picture of a car, hands it to a callback as PNG bytes and then destroys its own scene
 * object. The two Make methods store the callback, set up one of the two views and pass its
 * cameras to Shoot, which asks the shared renderer for the picture. While that renders, the UI
 * camera's postRender event brings control back to DrawCanvas, which lays the view's panels over
 * the scene. Each way out goes through Finish, and an empty picture stands for failure. Sharing is
 * static and works from the bytes alone, so it does not need the destroyed object.
 */
#include "cars/screenshot_root.h"

#include <filesystem>
#include <fstream>

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "cars/garage/car_select_info.h"
#include "core/device/low_memory_handler.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/render/canvas_drawer.h"
#include "engine/render/gpu.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "platform/services/share_sheet.h"
#include "player/player_cars.h"
#include "render/screenshot_renderer.h"
#include "ui/text/localization.h"

REFLECT(ScreenshotRoot, Component, FIELD(overviewRoot), FIELD(overviewEnvironmentCam),
        FIELD(overviewUiCam), FIELD(overviewCanvas), FIELD(overviewBrandTexture),
        FIELD(overviewBrandName), FIELD(overviewCarName), FIELD(detailedRoot),
        FIELD(detailedEnvironmentCam), FIELD(detailedUiCam), FIELD(detailedCanvas),
        FIELD(detailedInfoPanel));

ScreenshotRoot::ScreenshotRoot() = default;
// Defined here, where CanvasDrawer is a complete type: the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
ScreenshotRoot::~ScreenshotRoot() = default;

AbstractGarageEnvironment* ScreenshotRoot::Environment() const {
  return environment_.get();
}

void ScreenshotRoot::Awake() {
  DependencyInjector::InjectObject(*this);
  if (EnvironmentManager* environments = envManager.get())
    environment_ = environments->GetAbstractGarageEnvironment();
  // The views' cameras and canvases draw into the picture only: the screen never shows them.
  for (UiCanvas* canvas : {overviewCanvas.get(), detailedCanvas.get()})
    if (canvas) canvas->SetEnabled(false);
  for (Camera* camera : {overviewEnvironmentCam.get(), overviewUiCam.get(),
                         detailedEnvironmentCam.get(), detailedUiCam.get()})
    if (camera) camera->SetEnabled(false);
}

void ScreenshotRoot::MakeShotBasedOnEnvironment(const Ptr<PlayerCar>& car,
                                                Callback<const Png&> onFinished) {
  // The cast gives null both for another kind of environment and for none at all, and either case
  // falls back to the overview.
  auto* garage = dynamic_cast<GarageEnvironment*>(environment_.get());
  if (!garage) {
    if (Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr) {
      MakeOverviewShot(stock, std::move(onFinished));
    } else {
      Log::Warning("ScreenshotRoot: no catalogue car to picture");
      // The callback is stored first because Finish fires whatever onFinished_ holds; the caller
      // thus gets an empty picture instead of waiting.
      onFinished_ = std::move(onFinished);
      Finish(Png{});
    }
    return;
  }
  // From here on car is not used: the picture shows whatever stands on the podium, and the panel
  // refreshes itself through UpdateInfo.
  onFinished_ = std::move(onFinished);
  GarageCarView* view = garage->viewCarController.get();
  // Turns the podium back to no rotation (glm takes w first, so this is the identity), which makes
  // the car face the same way in each picture however it was turned before.
  if (SceneObject* podium = view ? view->Podium() : garage->podium.get())
    podium->SetLocalRotation(glm::quat(1, 0, 0, 0));
  if (SceneObject* o = overviewRoot.get()) o->SetActive(false);
  if (SceneObject* o = detailedRoot.get()) o->SetActive(true);
  if (CarSelectInfo* info = detailedInfoPanel.get()) info->UpdateInfo();
  Shoot(detailedEnvironmentCam.get(), detailedUiCam.get(), detailedCanvas.get());
}

void ScreenshotRoot::MakeOverviewShot(const Ptr<Cars::Car>& car, Callback<const Png&> onFinished) {
  onFinished_ = std::move(onFinished);
  // Without a car the template's own texts and logo stay, and the picture is still taken.
  if (car) {
    // The raw brand text is the key for the logo; only the label gets the localized form.
    const std::string brand = CarInfoView::BrandText(*car);
    if (UiText* t = overviewBrandName.get()) t->SetText(Localize(brand));
    if (UiText* t = overviewCarName.get())
      t->SetText(Localize("labelFBSharingMy") + " " + car->ModelName());
    if (UiPicture* logo = overviewBrandTexture.get(); logo && carAssets)
      logo->SetPicture(carAssets->GetBrandLogo(brand));
  }
  // Only a customization environment lends its share camera. Position, rotation and field of view
  // are copied together so that the framing matches; elsewhere the template's camera stays as it
  // was placed.
  auto* customization = dynamic_cast<CustomizationEnvironment*>(environment_.get());
  if (Camera* share = customization ? customization->shareCamera.get() : nullptr) {
    if (Camera* eye = overviewEnvironmentCam.get()) {
      eye->GameObject()->SetPosition(share->GameObject()->Position());
      eye->GameObject()->SetRotation(share->GameObject()->Rotation());
      eye->fieldOfView = share->fieldOfView;
    }
  }
  if (SceneObject* o = overviewRoot.get()) o->SetActive(true);
  if (SceneObject* o = detailedRoot.get()) o->SetActive(false);
  Shoot(overviewEnvironmentCam.get(), overviewUiCam.get(), overviewCanvas.get());
}

void ScreenshotRoot::Shoot(Camera* environmentCam, Camera* uiCam, UiCanvas* canvas) {
  ScreenshotRenderer* renderer = screenshotRender.get();
  // The renderer drops a request while it is busy without a word; the caller would wait for
  // ever (with the input locked), so it hears at once that there is no picture.
  if (!renderer || renderer->InProcess()) {
    Log::Warning("ScreenshotRoot: the screenshot renderer is busy or missing");
    Finish(Png{});
    return;
  }
  // Set before the request, because DrawCanvas reads it when the UI camera has rendered.
  drawn_ = canvas;
  // Remembers the camera already listened to, so a repeated shot with it does not add a second
  // handler and draw the canvas twice.
  if (uiCam && subscribed_.get() != uiCam) {
    subscribed_ = uiCam;
    uiCam->postRender += {this, [this](Camera* camera) { DrawCanvas(camera); }};
  }
  renderer->MakeScreenshot(environmentCam, uiCam, {},
                           {{this, [this](const Png& png) { Finish(png); }}});
}

// The view's canvas over what the environment camera drew, at the picture's size.
void ScreenshotRoot::DrawCanvas(Camera*) {
  UiCanvas* canvas = drawn_.get();
  UiResources* resources = UiResources::Current();
  ScreenshotRenderer* renderer = screenshotRender.get();
  RenderTexture* target = renderer ? renderer->Canvas() : nullptr;
  // Returning here costs only the panels: the picture is still delivered, without the canvas over
  // it.
  if (!canvas || !resources || !target || !Gpu::Device().Live()) return;
  const glm::ivec2 size{target->Width(), target->Height()};
  // The canvas takes the picture's size before Rebuild, so the draw list is laid out for the
  // target and not for the screen.
  canvas->FollowScreen(size);
  canvas->Rebuild();
  if (!drawer_) drawer_ = std::make_unique<CanvasDrawer>();
  drawer_->Draw(canvas->DrawList(), resources->Fonts().Atlas(), resources->Pictures(), size.x,
                size.y);
}

// Moves the callback out and clears the member before firing, so it cannot fire twice for one
// shot. The whole scene object is destroyed afterwards, so callers inside this class must return
// right after calling it.
void ScreenshotRoot::Finish(const Png& png) {
  Callback<const Png&> done = std::move(onFinished_);
  onFinished_ = {};
  done.Fire(png);
  if (SceneObject* o = GameObject()) Destroy(o);
}

std::string ScreenshotRoot::SharePath() {
  std::string path = (platform::CurrentFolders().cache / "Screenshots" / "Shot.png").string();
  // Shortens each run of slashes by one character per pass until no pair is left: "a///b" becomes
  // "a//b", then "a/b".
  for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//"))
    path.erase(at, 1);
  return path;
}

void ScreenshotRoot::ShareSreenShot(const Png& png, Callback<> onShared,
                                    Callback<const std::string&> onFailed) {
  if (png.empty()) {
    onFailed.Fire("no picture was taken");
    return;
  }
  const std::string path = SharePath();
  std::error_code error;
  // The error_code overload reports a failure instead of throwing, and a folder that already
  // exists is no error. The result is checked together with the stream below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  {
    // The stream lives in its own block, so the file is closed before its path goes to the share
    // sheet.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (error || !out) {
      Log::Warning("the share picture could not be written to " + path);
      onFailed.Fire("the picture could not be saved");
      return;
    }
  }
  // The player is about to leave for another app: the game must not be unloaded meanwhile.
  if (Ptr<AndroidLowMemoryHandler> memory = DependencyInjector::Resolve<AndroidLowMemoryHandler>())
    memory->OnKillingAppAvailable(false);
  // The answer may come after this function has returned, so the lambda holds copies of both
  // callbacks. It says only whether the sheet opened, not whether the player sent the picture.
  platform::Installed<platform::ShareSheet>::Get().ShareFile(
      path, [onShared, onFailed](bool opened) {
        if (opened) {
          onShared.Fire();
        } else {
          Log::Info("no share sheet to hand the picture to");
          onFailed.Fire("this device has no share sheet");
        }
      });
}
