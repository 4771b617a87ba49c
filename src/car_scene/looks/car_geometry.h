#pragma once

// What a car model is made of and where its fixed points are: the body components collected
// from the model (renderers, part paints, glass, effect and light points, the four wheels),
// and the geometry component every car model carries.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "car_scene/physics/wheel.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"

class CarUnderglow;
class CustomizablePart;
class Material;
class MeshRenderer;
class Shader;
class SceneObject;

namespace vehicle {
class RayTracer;
}
namespace wire {
class CarDetails;
}

// Centre and half-size of the body, in the car's frame (m).
struct CarBounds {
  glm::vec3 centre{0};
  glm::vec3 extents{0};
};

class CarBodyComponents : public Object {
 public:
  struct MeshRendererCache {
    Ref<MeshRenderer> meshRenderer;
    Ptr<Material> sharedMaterial;
    // Every material the renderer had when collected, the shared one first: a generated body
    // draws several parts' paint as sub-meshes of one renderer.
    std::vector<Ptr<Material>> materials;
  };
  static constexpr int kPartCount = 12;

  // Designer-set objects of the model.
  Ref<SceneObject> garageEnvironment;
  Ref<SceneObject> raceEnvironment;
  Ref<SceneObject> lightProbeAnchor;
  Ref<SceneObject> driverLocator;
  Ref<SceneObject> hoodFxLocator;
  Ref<SceneObject> nitroNewYearFxLocator;
  Ref<SceneObject> frontLightLeftLocator;
  Ref<SceneObject> frontLightRightLocator;
  Ref<SceneObject> rearLightLocator;

  void AddFrontWheels(SceneObject* transform);
  void AddRearWheels(SceneObject* transform);
  // Renderers, then locators, of a loaded part variant.
  void AddComponents(SceneObject* root);

  bool ContainsPartMaterial(const Material* material) const;
  Material* GetPartMaterial(wire::CarPart part) const;
  void SetGarageEnvironment();
  void SetRaceEnvironment();

  const std::vector<MeshRendererCache>& MeshRenderers() const { return meshRenderers_; }
  Material* WindowMaterial() const { return windowMaterial_.get(); }
  const std::vector<Ref<SceneObject>>& ExhaustFxLocators() const { return exhaustFxLocators_; }
  SceneObject* FrontFlareLeftLocator() const { return frontFlareLeft_.get(); }
  SceneObject* FrontFlareRightLocator() const { return frontFlareRight_.get(); }
  const std::vector<Ref<SceneObject>>& FlareLocators() const { return flareLocators_; }
  const std::vector<Ref<SceneObject>>& LightLocators() const { return lightLocators_; }
  const std::array<Ptr<Wheel>, 4>& Wheels() const { return wheels_; }

  // The part whose material key the name holds (lowest part first), or none.
  static std::optional<wire::CarPart> ParseCarPartByMaterial(std::string_view name);

 private:
  void AddMeshRenderers(SceneObject* root);
  void AddLocators(SceneObject* root);
  void AddLightLocator(SceneObject* locator) { lightLocators_.emplace_back(locator); }
  void AddFlareLocator(SceneObject* locator) { flareLocators_.emplace_back(locator); }

  std::vector<MeshRendererCache> meshRenderers_;
  std::array<Ptr<Material>, kPartCount> partMaterials_{};
  Ptr<Material> windowMaterial_;
  std::vector<Ref<SceneObject>> exhaustFxLocators_;
  Ref<SceneObject> frontFlareLeft_, frontFlareRight_;
  std::vector<Ref<SceneObject>> flareLocators_;
  std::vector<Ref<SceneObject>> lightLocators_;
  std::array<Ptr<Wheel>, 4> wheels_{};
};

class CarGeometry : public Component {
  REFLECTED;

 public:
  CarGeometry();
  ~CarGeometry() override;

  // Designer-set locators.
  Ref<SceneObject> bodyLocator;
  Ref<SceneObject> engineLocator, forcedInductionLocator, drivetrainLocator, intakeLocator,
      nitrousLocator, gripLocator, weightLocator, suspensionLocator, tuningLocator;
  // The parts that hold the wheels and the body (the model's own objects).
  Ref<SceneObject> frontWheels, rearWheels;
  std::vector<Ref<SceneObject>> bodyParts;
  // The model's customizable parts with their variants; none on a model without variants.
  std::vector<Ptr<CustomizablePart>> parts;
  Ptr<CarBodyComponents> bodyComponents = New<CarBodyComponents>();
  std::vector<Ptr<Material>> stockPaintMaterials;

  // Set-up, once, by the scene car: body offset, body bounds, the car's ray tracer.
  void Init(const glm::vec3& position, const CarBounds& bounds, bool lazyLoading,
            vehicle::RayTracer* rayTracer);
  void InitWheelsGeometry(const wire::CarDetails& details);
  void InitWheelCurrentVariants();

  Wheel* GetWheel(int slot) const;
  Wheel* WheelFrontLeft() const { return GetWheel(0); }
  Wheel* WheelFrontRight() const { return GetWheel(1); }
  Wheel* WheelRearLeft() const { return GetWheel(2); }
  Wheel* WheelRearRight() const { return GetWheel(3); }
  std::array<Wheel*, 4> Wheels() const;

  bool IsPaintablePart(wire::CarPart part) const;
  // The customizable part of that kind, or null.
  CustomizablePart* GetPart(wire::CarPart part) const;
  bool ContainsPartMaterial(const Material* m) const {
    return bodyComponents->ContainsPartMaterial(m);
  }
  Material* GetPartMaterial(wire::CarPart part) const {
    return bodyComponents->GetPartMaterial(part);
  }
  void SetGarageEnvironment() { bodyComponents->SetGarageEnvironment(); }
  void SetRaceEnvironment() { bodyComponents->SetRaceEnvironment(); }
  const std::vector<CarBodyComponents::MeshRendererCache>& MeshRenderers() const {
    return bodyComponents->MeshRenderers();
  }
  Material* WindowMaterial() const { return bodyComponents->WindowMaterial(); }
  bool HasWindows() const { return WindowMaterial() != nullptr; }
  const std::map<wire::CustomizationVariant, Ptr<Material>>& StockPaintVariants();

  static bool IsCarPaint(const Material* material);
  static bool IsCarPaint(const Shader* shader);

  SceneObject* BodyLocator() const { return bodyLocator.get(); }
  SceneObject* FrontLocator() const { return frontLocator_.get(); }
  SceneObject* DriverLocator() const { return bodyComponents->driverLocator.get(); }
  SceneObject* HoodFxLocator() const { return bodyComponents->hoodFxLocator.get(); }
  const std::vector<Ref<SceneObject>>& ExhaustFxLocators() const {
    return bodyComponents->ExhaustFxLocators();
  }
  SceneObject* NitroNewYearFxLocator() const { return bodyComponents->nitroNewYearFxLocator.get(); }
  SceneObject* FrontFlareLeftLocator() const { return bodyComponents->FrontFlareLeftLocator(); }
  SceneObject* FrontFlareRightLocator() const { return bodyComponents->FrontFlareRightLocator(); }
  SceneObject* FrontLightLeftLocator() const { return bodyComponents->frontLightLeftLocator.get(); }
  SceneObject* FrontLightRightLocator() const {
    return bodyComponents->frontLightRightLocator.get();
  }
  SceneObject* RearLightLocator() const { return bodyComponents->rearLightLocator.get(); }
  const std::vector<Ref<SceneObject>>& FlareLocators() const {
    return bodyComponents->FlareLocators();
  }
  const std::vector<Ref<SceneObject>>& LightLocators() const {
    return bodyComponents->LightLocators();
  }

  // The underglow under the body ("CarVfx/CarUnderglow"): made and initialised once, or null
  // when its template is missing; removing destroys it.
  CarUnderglow* AddUnderglow();
  void RemoveUnderglow();
  CarUnderglow* Underglow() const;

  CarBounds Bounds;
  vehicle::RayTracer* RayTracer = nullptr;

 private:
  void InitFrontLocator();
  Ref<CarUnderglow> underglow_;

  Ref<SceneObject> frontLocator_;
  std::string folder_;
  std::map<wire::CustomizationVariant, Ptr<Material>> stockPaintVariants_;
  bool stockPaintVariantsBuilt_ = false;
};
