// A scene car's lights: lens flares at the flare points of the body ("Flares/Flare_front",
// "Flares/Flare_rear", ... by the point's name), light objects at the front and rear light points,
// and in races brake lights that follow the brake pedal. The environment's `CarLightsSetter`
// says whether flares are wanted, how bright the lights are and which light objects to make.
//
//   car->AddComponent<CarLights>()->Init(*car, *setter, /*race=*/true);
#pragma once

#include <string>
#include <vector>

#include "engine/render/lens_flare.h"
#include "engine/runtime/component.h"

class CarBase;
class CarGeometry;
class CarLightOnGround;
class SceneObject;

// The lights settings of a scene, set by its designers.
class CarLightsSetter : public Component {
  REFLECTED;

 public:
  bool dontCreateFlares = false;
  float brightness = 1;
  // Templates of the light objects at the front and rear light points; empty: none.
  std::string frontLight, rearLight;
};

class CarLights : public Component {
  REFLECTED;

 public:
  void Init(CarBase& car, const CarLightsSetter& setter, bool race);
  // Race mode: the rear lights are lit while the brake is pressed.
  void Update() override;

  // The flare template of a flare point: "Flare" + "_rear" | "_front" + "fog" | "diod" |
  // "glow" + "small", each when the point's name says so.
  static std::string FlareName(const std::string& locatorName);
  // The flare of a car's lamp: a small core and a faint halo on the lamp itself, in fractions of
  // the screen height.
  static std::vector<FlareElement> LampFlareElements();
  const std::vector<Ref<SceneObject>>& RearLights() const { return rearLights_; }

 private:
  void CreateFlares(const CarLightsSetter& setter);
  void SetLights(const CarLightsSetter& setter);
  SceneObject* CreateLights(SceneObject* locator, const std::string& templatePath,
                            CarGeometry& geometry, float brightness);

  Ref<CarBase> car_;
  std::vector<Ref<SceneObject>> rearLights_;
  bool race_ = false;
  Ref<CarLightOnGround> clog_;
};
