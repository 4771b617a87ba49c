#pragma once

// A developer's pictures of cars: when its scene starts it builds the cars of `cars` (or,
// with an empty list and `singly`, every catalogue car), each where its placement object
// stands, dressed with its rim, stock paint or the test colours, and shoots them with the
// maker's cameras (see ScreenshotMaker) — all together, or each alone (`singly`), or alone
// once per rim of its catalogue (`customRim`). A car of an asset the client does not carry,
// or a "tank" test car, is left out of the picture and keeps its place in the name.
//
//   strevo --scene CarScreenshots        Screenshots/AllCars/<time>_<car>_<rim>_<camera>.png
//
// Cars live only until their batch is shot; the run goes once through the list and then
// stays idle. Main thread only.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "app/screenshots/screenshot_maker.h"
#include "car_scene/garage/car_garage.h"
#include "engine/runtime/routine.h"
#include "ui/screens/scene_test_car.h"

class CarBase;
class CarFactory;
class CustomizationManager;
class GPUQualitySettings;
class OfflineTestCarManager;
class PlayerCar;
class SceneObject;
class Settings;
namespace wire {
class CarPartInfo;
class CustomizationAsset;
}  // namespace wire

// The garage car of the shots: its front wheels stand straight unless turned on purpose.
class CarGarageScreenshot : public CarGarage {
  REFLECTED;

 public:
  // Steering input, −1 full left to 1 full right, without steering assistance.
  void SetFrontWheelsAngle(float steer);

 protected:
  void InitWheels(const Ptr<wire::CarDetails>& details) override;
};

class CarScreenshotMaker : public ScreenshotMaker {
  REFLECTED;

 public:
  // One car to shoot. In data `carTransform` is the path of its placement object below the
  // maker; the object's name up to its first blank is the car's asset name.
  struct CarDesc {
    bool isEnabled = true;
    std::string carTransform;
    SceneTestPlayerCar testCar;
    bool harlequin = false;
    std::string rimAssetName;
    bool paintRim = false;
    glm::vec4 rimColor{1, 1, 1, 1};
    float frontWheelsAngle = 0;
    // Made for the run.
    Ref<SceneObject> transform;
    Ptr<PlayerCar> playerCar;
    Ref<CarBase> car;
    Ptr<wire::CustomizationAsset> rim;
    static bool ParseData(const DataNode& node, CarDesc& out, ParseContext& ctx);
  };

  CarScreenshotMaker();
  ~CarScreenshotMaker() override;

  Inject<Settings> settings{this};
  Inject<CarFactory> carFactory{this};
  Inject<OfflineTestCarManager> testCarManager{this};
  Inject<GPUQualitySettings> gpuQualitySettings{this};
  Inject<CustomizationManager> customizationManager{this};

  bool raceEnvironment = false;
  bool customRim = false;
  bool lowTireProfile = false;
  bool singly = false;
  std::vector<CarDesc> cars{CarDesc{}};
  std::string allCarsFolderName = "AllCars";
  bool isAllCarsMode = false;

  void Start() override;

  // One enabled entry per catalogue car, by ascending id, without repeating an asset name.
  std::vector<CarDesc> GetCarsDescFromSettings() const;
  // The entry's rim asset named `rimAssetName` among its catalogue car's rims, or null.
  Ptr<wire::CustomizationAsset> GetCustomizationAssetByName(const CarDesc& desc) const;
  // The test colours and the chosen rim written into the entry's player car.
  void CustomizeCar(CarDesc& desc) const;
  static Ptr<wire::CarPartInfo> CreatePaintInfo(glm::vec4 color);
  // Hides every car model already standing in the scene.
  static void DeactivateAllCarsInScene();
  // The name of a batch's pictures: one car with its rim, or the cars joined by "+".
  std::string ShotName(const std::vector<CarDesc*>& batch) const;

  // Whether the run went through its list, and the files it wrote.
  bool Finished() const { return finished_; }
  const std::vector<std::string>& Written() const { return written_; }

 private:
  [[nodiscard]] Routine Run();
  [[nodiscard]] Routine BatchShot(std::vector<CarDesc*> batch);
  bool BuildCar(CarDesc& desc);
  void ApplyStockPaint(CarDesc& desc);
  Ptr<wire::CustomizationAsset> FirstRim(const CarDesc& desc) const;

  bool finished_ = false;
  std::vector<std::string> written_;
};
