#pragma once

// The applier of the customization scene's car: its paint map is a render texture that stays
// bound to the car's material copies while the player edits, so a chosen colour or a moved decal
// redraws only what changed, over pictures cached when the edit began, and shows at once.
//
//   auto* applier = CarCustomizationApplierEditableDebug::AttachToCar(carObject);
//   applier->BeginCustomPaint(data);
//   applier->ApplyCustomPaint(wire::CarPart::HOOD, data);   // after data.Paint(...)
//   applier->EndCustomPaint();
//
// Custom paint is bracketed by BeginCustomPaint / EndCustomPaint, decal editing by
// BeginDecalEdit / EndDecalEdit; the operations between need those caches. The session calls
// every operation with its current data. Main thread only.

#include "car_scene/garage/garage_environment.h"
#include "customization/car_customization_applier.h"
#include "customization/decal_map_builder.h"
#include "customization/paint_map_builder.h"
#include "render/quality_settings.h"

class CarCustomizationApplierEditable : public AbstractCarCustomizationApplier {
  REFLECTED;

 public:
  void Awake() override;
  void OnDestroy() override;

  // Takes a new render texture (the old one may have been lost) and dresses the car again.
  void RestoreRenderTextureAndApplyAll(const CarCustomizationData& data);

  void BeginCustomPaint(const CarCustomizationData& data);
  // Redraws the paint of the renderers of one part (every one for ALL) over the cached paint,
  // and the cached decals over it.
  void ApplyCustomPaint(wire::CarPart part, const CarCustomizationData& data);
  void EndCustomPaint();

  void BeginDecalEdit();
  void EndDecalEdit();
  ProjectionPlane GetProjectionPlane(wire::DecalView decalView) const;
  void CacheDecalLayers(const CarCustomizationData& data, wire::DecalView decalView,
                        int layerIndexToSkip);
  void ApplyDecalLayer(const CarCustomizationData& data, wire::DecalView decalView,
                       int layerIndexToUpdate);
  void ApplyAllDecals(const CarCustomizationData& data);

  const Ptr<RenderTexture>& PaintMap() const { return paintMap_; }

 protected:
  Ptr<Texture> DrawPaintMapTexture(const CarCustomizationData& data) override;

 private:
  void TakePaintMap();
  // The paint of `renderers` into a temporary render texture, copied into `into`.
  void CachePaint(Ptr<RenderTexture>& into, bool decalsOnly, const CarCustomizationData* data);
  static void CopyInto(Texture* source, Ptr<RenderTexture>& into);

  Ptr<RenderTexture> paintMap_;
  // The paint without decals, and the decals alone on a transparent ground. Kept on the GPU.
  Ptr<RenderTexture> paintMapWithoutDecals_;
  Ptr<RenderTexture> decalsWithoutPaint_;
  Ptr<Material> applyStaticDecalMapMaterial_;
};

// In development builds the editable applier also remembers the data it last painted, so that a
// developer command can paint it again after the car's materials were refreshed.
class CarCustomizationApplierEditableDebug : public CarCustomizationApplierEditable {
  REFLECTED;

 public:
  // A debug applier in development builds, the plain editable one otherwise.
  static CarCustomizationApplierEditable* AttachToCar(SceneObject* car);

  void ApplyPaintWithDecals(const CarCustomizationData& data) override;
  void ReapplyEditorMaterials();

  Ptr<CarCustomizationData> appliedCustomizationData;
};
