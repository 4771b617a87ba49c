#pragma once

// Dresses a scene car from its customization data: the chosen part variants, the body paint
// (stock paint variant and per-part custom paint), the window tint, rims and tyre profile,
// and the underglow. Every scene car carries one; the car adds it while it sets up and calls
// ApplyAll (or ApplyAllAsync), and may call ApplyAll again with other data at any time.
//
//   auto applier = car->AddComponent<CarCustomizationApplier>();
//   applier->ApplyAll(*data);
//
// Paint goes onto per-car copies of the model's materials, so two cars built from one model
// never share a painted material. Main thread only.

#include <map>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "customization/customization_manager.h"
#include "engine/render/gpu.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "player/settings.h"
#include "ui/device_services.h"

class AbstractGarageEnvironment;
class CarGeometry;
class CustomizablePart;
class DecalMapBuilder;
class GPUQualitySettings;
class PaintMapBuilder;
class RenderTexture;
class EnvironmentManager;
class SceneObject;
class Template;
class Wheel;

class AbstractCarCustomizationApplier : public Component {
  REFLECTED;

 public:
  Inject<MemoryCleaner> MemoryCleanerService{this};
  Inject<CarAssetManager> CarAssets{this};
  Inject<CustomizationManager> customizationManager{this};
  Inject<EnvironmentManager> environmentManager{this};
  Inject<PaintMapBuilder> paintMapBuilder{this};
  Inject<DecalMapBuilder> decalMapBuilder{this};
  Inject<GPUQualitySettings> gpuQualitySettings{this};

  void Awake() override;

  void ApplyAll(const CarCustomizationData& data);
  void ApplyAllAsync(Ptr<CarCustomizationData> data, Callback<> onComplete);

  virtual void ApplyPaintWithDecals(const CarCustomizationData& data);
  void ApplyStockMaterials(wire::CustomizationVariant stockPaintVariant);
  void ApplyTint(const CarCustomizationData& data);
  void ApplyRims(const CarCustomizationData& data);
  // The same with the rim models loaded asynchronously; `onComplete` once they are fitted.
  void ApplyRimsAsync(Ptr<CarCustomizationData> data, Callback<> onComplete);
  void ApplyUnderglow(const CarCustomizationData& data);
  void ApplyTyreProfile(const CarCustomizationData& data);

  glm::vec4 GetTintColor() const;
  glm::vec4 GetMainPaintColor() const;
  glm::vec4 GetRimsColor() const { return rimsColor_; }

  // This car's copy of a model material, or null.
  Material* CopyOf(const Material* original) const;
  const std::vector<std::pair<Ptr<Material>, Ptr<Material>>>& OriginalToCopiedMaterials() const {
    return copies_;
  }

  Ref<CarGeometry> Geometry;
  Ref<AbstractGarageEnvironment> GarageEnvironment;

 protected:
  virtual Ptr<Texture> DrawPaintMapTexture(const CarCustomizationData& data) = 0;
  void ApplyAllPaintMaterials(const CarCustomizationData& data);
  static void UpdateMaterialParameters(const std::vector<Material*>& materials,
                                       const Ptr<Texture>& paintMap,
                                       std::optional<glm::vec4> color);
  void ClearMaterialParameters();
  std::vector<Material*> Copies() const;
  // Colour only, to transparent black.
  static void Clear(RenderTexture* renderTexture);
  // Grows the painted texels of a map drawn into `drawn` (a temporary texture) one texel into
  // the empty ones around them, into `paintMap`, in one pass: a map outlined into a copy and
  // copied back costs a slow renderer's frame a second pass over 2048 x 2048 texels.
  void OutlineInto(RenderTexture* drawn, RenderTexture* paintMap);
  // A square paint-map texture (PaintMapSize) named after the car, and its release.
  Ptr<Texture2D> CreateTexture2D();
  static void DestroyTexture2D(Ptr<Texture2D>& texture);
  Ptr<RenderTexture> GetTemporaryRenderTexture();
  // The paint and decals of `data` drawn into `target`, which is cleared first and outlined.
  void DrawPaintAndDecals(RenderTexture* target, const CarCustomizationData& data);

  Ptr<Material> outlineMaterial;

 private:
  using MaterialPairs = std::vector<std::pair<Ptr<Material>, Ptr<Material>>>;
  void ApplyCustomParts(const CarCustomizationData& data);
  // The same with each changed part's variant loaded asynchronously.
  void ApplyCustomPartsAsync(Ptr<CarCustomizationData> data, Callback<> onComplete);
  // The variant every part should show, for the parts whose shown variant differs.
  std::vector<std::pair<CustomizablePart*, wire::CustomizationVariant>> PartsToChange(
      const CarCustomizationData& data) const;
  void FinishApplyCustomParts();
  // The custom rims' model name (when the data asks for listed rims) and whether a wheel is a
  // race wheel (which takes the race rims).
  std::pair<std::optional<std::string>, bool> RimsToLoad(const CarCustomizationData& data);
  void CreateMaterialCopies();
  void ApplyPaintMaterial(wire::CarPart part, CarCustomizationData::CarPartInfo& paintInfo);
  // The copy of `original` takes the shader and values of `source`.
  void TakeProperties(const Material* original, const Material& source);
  Material* FindPaintStockMaterial(wire::CustomizationVariant variant) const;
  Material* FindStockMaterial(wire::CustomizationVariant variant, const std::string& originalName,
                              Material* replacement) const;
  void FinishApplyRims(const Ptr<Template>& rims, const Ptr<Template>& raceRims,
                       const CarCustomizationData& data);
  static MaterialPairs CopyMaterials(SceneObject* root);
  void InstantiateRim(const Template& rims, Wheel& wheel, const MaterialPairs& copies,
                      bool defaultRims, bool remove);
  static void ApplyMaterials(const MaterialPairs& copies, SceneObject* rim);

  MaterialPairs copies_;
  glm::vec4 rimsColor_{1};
};

class CarCustomizationApplier : public AbstractCarCustomizationApplier {
  REFLECTED;

 public:
  void OnDestroy() override;
  // Null while the car shows nothing through a paint map (no decal, no livery).
  const Ptr<Texture2D>& PaintMap() const { return paintMap_; }

 protected:
  Ptr<Texture> DrawPaintMapTexture(const CarCustomizationData& data) override;

 private:
  Ptr<Texture2D> paintMap_;
};
