// The picture of a car that the player shares: made from its own template for each share and
// gone once the picture is taken. In the garage it shows the car on the podium beside the car
// select panel of the current car (the detailed view); elsewhere the car with its brand's logo
// and name and "My <model>" (the overview). The template's panels sit on a canvas of their own
// that is drawn only into the picture, never on the screen.
//
//   Ptr<SceneObject> shot = Resources::LoadTemplate(path)->Instantiate();
//   shot->GetComponent<ScreenshotRoot>()->MakeShotBasedOnEnvironment(
//       car, {this, [this, shot](const std::vector<uint8_t>& png) {
//         ScreenshotRoot::ShareSreenShot(png, {this, &X::Shared}, {this, &X::NotShared});
//       }});
//
// A second shot while the screenshot renderer is busy is dropped with its callback, as the
// renderer drops it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"

class AbstractGarageEnvironment;
class Camera;
class CanvasDrawer;
class CarAssetManager;
class CarSelectInfo;
class EnvironmentManager;
class PlayerCar;
class ScreenshotRenderer;
class UiCanvas;
class UiPicture;
class UiText;

class ScreenshotRoot : public Component {
  REFLECTED;

 public:
  using Png = std::vector<std::uint8_t>;

  Inject<CarAssetManager> carAssets{this};
  Inject<EnvironmentManager> envManager{this};
  Inject<ScreenshotRenderer> screenshotRender{this};

  // Set from the template: the two views, each with its scene camera and the canvas drawn
  // over it.
  Ref<SceneObject> overviewRoot;
  Ref<Camera> overviewEnvironmentCam, overviewUiCam;
  Ref<UiCanvas> overviewCanvas;
  Ref<UiPicture> overviewBrandTexture;
  Ref<UiText> overviewBrandName, overviewCarName;
  Ref<SceneObject> detailedRoot;
  Ref<Camera> detailedEnvironmentCam, detailedUiCam;
  Ref<UiCanvas> detailedCanvas;
  Ref<CarSelectInfo> detailedInfoPanel;

  ScreenshotRoot();
  ~ScreenshotRoot() override;

  // The detailed view in the garage, else the overview of the player car's catalogue car.
  void MakeShotBasedOnEnvironment(const Ptr<PlayerCar>& car, Callback<const Png&> onFinished);
  void MakeOverviewShot(const Ptr<Cars::Car>& car, Callback<const Png&> onFinished);

  // Writes the picture to the cache's "Screenshots/Shot.png" (over an earlier one) and opens
  // the share sheet with it. `onShared` once the sheet opened; `onFailed` with the reason when
  // the picture could not be written or there is no share sheet.
  static void ShareSreenShot(const Png& png, Callback<> onShared,
                             Callback<const std::string&> onFailed);
  // Where the shared picture is written.
  static std::string SharePath();

  AbstractGarageEnvironment* Environment() const;

  void Awake() override;

 private:
  void Shoot(Camera* environmentCam, Camera* uiCam, UiCanvas* canvas);
  void Finish(const Png& png);
  void DrawCanvas(Camera* uiCam);

  Ref<AbstractGarageEnvironment> environment_;
  Callback<const Png&> onFinished_;
  Ref<UiCanvas> drawn_;
  Ref<Camera> subscribed_;
  std::unique_ptr<CanvasDrawer> drawer_;
};
