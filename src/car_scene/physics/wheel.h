#pragma once

// One wheel position of a scene car (front left, front right, rear left, rear right) and the
// alternative wheel assemblies the model holds for it: the stock wheel, perhaps a race wheel,
// and perhaps a low-profile tyre set beside it.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class SceneObject;
class Material;

class WheelVariant : public Object {
 public:
  explicit WheelVariant(SceneObject* locator);

  Ref<SceneObject> Locator;
  float Radius = 0;  // m, set by Wheel::SetSize
  Ref<SceneObject> Support;
  Ref<SceneObject> RimParent;
  Ref<SceneObject> StockRimParent;
  Ptr<Material> StockMaterial;
  std::vector<Ref<SceneObject>> Tires;
  Ref<SceneObject> LowProfileLocator;
  std::vector<Ref<SceneObject>> LowProfileTires;
};

// A decoration that turns its object by -1 degree about its local z axis every frame.
class HalloweenSawRotator : public Component {
  REFLECTED;

 public:
  void Update() override;
};

class Wheel : public Object {
 public:
  // Finds the variants under `model`: objects named "locator_wheel_" + suffix...
  Wheel(SceneObject* model, std::string suffix);

  const std::string& Suffix() const { return suffix_; }
  const std::vector<Ptr<WheelVariant>>& Variants() const { return variants_; }

  // Keeps the current variant while its locator is active, else takes the first active one.
  void InitCurrentVariant();
  // Rim diameter in inches, profile in percent, width in mm. The first sizing records the
  // radius; later ones scale the locator by the change.
  void SetSize(float rimDiameter, float profile, float width);
  // Moves the locator, keeping the wheel's parts where they were sideways.
  void SetPosition(const glm::vec3& local);
  void InstallLowProfile();
  void InstallDefaultProfile();

  SceneObject* Locator() const;
  float Radius() const;
  SceneObject* RimParent() const;
  SceneObject* StockRimParent() const;
  SceneObject* Support() const;
  Material* StockMaterial() const;
  SceneObject* LowProfileLocator() const;
  float Width() const;
  bool IsRaceWheel() const;
  bool HasCustomizableRim() const;
  std::vector<SceneObject*> NoRotationObjects() const;
  SceneObject* DefaultTire() const;
  SceneObject* LowProfileTire() const;
  SceneObject* Tire() const;
  bool IsLowProfileInstalled() const;

 private:
  void Find(SceneObject* node);

  std::string suffix_;
  std::vector<Ptr<WheelVariant>> variants_;
  Ptr<WheelVariant> current_;
};
