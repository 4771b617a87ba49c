#pragma once

// Car assets by their naming rules: shader materials, paint materials of a finish and colour,
// and rim models. A missing asset gives null, so that a missing model never stops a scene.
//
//   Inject<CarAssetManager> carAssets{this};
//   Ptr<Material> paint = carAssets->CreateMaterial(wire::PaintFinishType::MATTE, red);
//   Ptr<Template> rims = carAssets->LoadRimPrefab("alurad4");
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/template.h"
#include "wire/PaintFinishType.h"

class CarCustomizationData;
class CarPaintMaterialLibrary;

class CarAssetManager : public Object {
  REFLECTED;

 public:
  CarAssetManager();
  ~CarAssetManager() override;

  // A material of the shader "ShaderLibrary/" + name, or of the name itself; null when
  // neither exists.
  Ptr<Material> CreateMaterial(std::string_view shaderName);
  // A new paint material; null without a finish.
  Ptr<Material> CreateMaterial(std::optional<wire::PaintFinishType> finish, const glm::vec4& color);

  // Picture names for the toolkit's texture widgets: the brand's logo "Brands/" + the name
  // without blanks, a rim's thumbnail "RimThumbnails/" + its id; empty when there is none.
  virtual std::string GetBrandLogo(const std::string& brandName);
  virtual std::string GetRimThumbnail(const std::string& rimId);

  // The model "Rims/" + name, or null.
  virtual Ptr<Template> LoadRimPrefab(const std::string& name);
  virtual void LoadRimPrefabAsync(const std::string& name, Callback<Ptr<Template>> onLoaded);

  // The customization last edited per catalogue car, kept for the paint screens.
  Ptr<Map<int32_t, Ptr<CarCustomizationData>>> CarToCustomizationData =
      New<Map<int32_t, Ptr<CarCustomizationData>>>();

 private:
  Ptr<CarPaintMaterialLibrary> carPaintMaterialLibrary_;
};
