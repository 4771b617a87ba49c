/*
 * Keeps the edited car's paint map in one pooled render texture and redraws it as paint and decals
 * change. A full draw builds the picture in a second temporary texture, paint first and decals
 * over it, and then outlines it into paintMap_, which the material copies show. Cached pictures of
 * the paint alone and the decals alone let an edit start from finished layers; the Begin methods
 * fill the ones they need and the End methods drop them. The debug variant also keeps a copy of
 * the data last painted.
 */
#include "customization/car_customization_applier_editable.h"

#include <algorithm>

#include "car_scene/looks/car_geometry.h"
#include "customization/paint_map_builder.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarCustomizationApplierEditable, AbstractCarCustomizationApplier);
REFLECT(CarCustomizationApplierEditableDebug, CarCustomizationApplierEditable);

void CarCustomizationApplierEditable::Awake() {
  AbstractCarCustomizationApplier::Awake();
  TakePaintMap();
}

void CarCustomizationApplierEditable::TakePaintMap() {
  paintMap_ = GetTemporaryRenderTexture();
  paintMap_->name = "PaintMap_" + GameObject()->Name();
}

// The material parameters are cleared before the map goes back to the pool, so the copies do not
// keep showing a texture that may be handed to another user. The two caches are only dropped,
// because CopyInto makes them with New and not from the pool.
void CarCustomizationApplierEditable::OnDestroy() {
  ClearMaterialParameters();
  if (paintMap_) RenderTexture::ReleaseTemporary(paintMap_);
  paintMap_ = nullptr;
  paintMapWithoutDecals_ = decalsWithoutPaint_ = nullptr;
  MemoryCleanerService->CleanMemory();
}

// The first copy sizes the cache after `source`; later copies reuse that texture, so a caller that
// wants a new one nulls `into` first.
void CarCustomizationApplierEditable::CopyInto(Texture* source, Ptr<RenderTexture>& into) {
  if (!into) {
    into = New<RenderTexture>(
        RenderTextureDescriptor{.width = source->Width(), .height = source->Height()});
  }
  Graphics::Blit(source, into.get());
}

Ptr<Texture> CarCustomizationApplierEditable::DrawPaintMapTexture(
    const CarCustomizationData& data) {
  Ptr<RenderTexture> drawn = GetTemporaryRenderTexture();
  Clear(drawn.get());
  paintMapBuilder->DrawPaintMap(drawn.get(), Geometry->MeshRenderers());
  // Refreshes the cache only while one is held, and before the decals are drawn: one step later it
  // would contain them, and a moved decal would leave its old image behind.
  if (paintMapWithoutDecals_) CopyInto(drawn.get(), paintMapWithoutDecals_);
  decalMapBuilder->DrawDecals(drawn.get(), data);
  OutlineInto(drawn.get(), paintMap_.get());
  RenderTexture::ReleaseTemporary(drawn);
  return paintMap_;
}

void CarCustomizationApplierEditable::RestoreRenderTextureAndApplyAll(
    const CarCustomizationData& data) {
  if (paintMap_) RenderTexture::ReleaseTemporary(paintMap_);
  TakePaintMap();
  // The copies are still bound to the released texture until this applies the new one.
  ApplyAll(data);
}

// `data` is read only for decals, so a paint call may pass null. The picture is cached without an
// outline, which is added when the finished map goes into paintMap_.
void CarCustomizationApplierEditable::CachePaint(Ptr<RenderTexture>& into, bool decalsOnly,
                                                 const CarCustomizationData* data) {
  Ptr<RenderTexture> temporary = GetTemporaryRenderTexture();
  Clear(temporary.get());
  if (decalsOnly) {
    decalMapBuilder->DrawDecals(temporary.get(), *data);
  } else {
    paintMapBuilder->DrawPaintMap(temporary.get(), Geometry->MeshRenderers());
  }
  CopyInto(temporary.get(), into);
  RenderTexture::ReleaseTemporary(temporary);
}

void CarCustomizationApplierEditable::BeginCustomPaint(const CarCustomizationData& data) {
  CachePaint(paintMapWithoutDecals_, false, nullptr);
  // The paint is cached afresh at each call, but a decal picture already held is kept until
  // EndCustomPaint drops it.
  if (!decalsWithoutPaint_) CachePaint(decalsWithoutPaint_, true, &data);
}

void CarCustomizationApplierEditable::ApplyCustomPaint(wire::CarPart part,
                                                       const CarCustomizationData& data) {
  Material* partMaterial = nullptr;
  // ALL leaves partMaterial null, which later selects every live renderer. A part without a
  // material ends the call before anything has changed.
  if (part != wire::CarPart::ALL) {
    partMaterial = Geometry->GetPartMaterial(part);
    if (!partMaterial) return;
  }
  ApplyAllPaintMaterials(data);
  // Without both caches the call ends here, with the materials updated but no partial redraw of
  // the map.
  if (!paintMapWithoutDecals_ || !decalsWithoutPaint_) return;
  Ptr<RenderTexture> drawn = GetTemporaryRenderTexture();
  // The blit below fills the whole texture, so its old contents need neither loading nor clearing.
  drawn->DiscardContents();
  Graphics::Blit(paintMapWithoutDecals_.get(), drawn.get());
  std::vector<CarBodyComponents::MeshRendererCache> renderers;
  for (const auto& cache : Geometry->MeshRenderers()) {
    MeshRenderer* renderer = cache.meshRenderer.get();
    if (!renderer) continue;
    // A body drawn by one renderer holds every part's material: copies keep their model's name.
    bool shows = !partMaterial || std::ranges::any_of(renderer->Materials(), [&](const auto& m) {
      return m && m->name == partMaterial->name;
    });
    // If two of four renderers hold a material with the part's name, those two are redrawn and the
    // others keep their cached paint.
    if (shows) renderers.push_back(cache);
  }
  paintMapBuilder->DrawPaintMap(drawn.get(), renderers);
  if (!applyStaticDecalMapMaterial_) {
    applyStaticDecalMapMaterial_ = CarAssets->CreateMaterial("PaintMap/ApplyStaticDecalMap");
  }
  // The decals go back on last because the redrawn renderers have covered them. A blit without
  // this material would replace the paint with the decals' transparent ground.
  Graphics::Blit(decalsWithoutPaint_.get(), drawn.get(), applyStaticDecalMapMaterial_.get());
  OutlineInto(drawn.get(), paintMap_.get());
  RenderTexture::ReleaseTemporary(drawn);
  UpdateMaterialParameters(Copies(), paintMap_, std::nullopt);
}

void CarCustomizationApplierEditable::EndCustomPaint() {
  paintMapWithoutDecals_ = nullptr;
  decalsWithoutPaint_ = nullptr;
}

void CarCustomizationApplierEditable::BeginDecalEdit() {
  // Nulling the cache first makes CachePaint allocate a new texture instead of drawing into one
  // left by an earlier edit.
  paintMapWithoutDecals_ = nullptr;
  CachePaint(paintMapWithoutDecals_, false, nullptr);
  decalMapBuilder->BeginEdit();
}

void CarCustomizationApplierEditable::EndDecalEdit() {
  // CacheDecalLayers lends the builder a raw pointer to the cached paint, so the edit ends before
  // that texture is dropped.
  decalMapBuilder->EndEdit();
  paintMapWithoutDecals_ = nullptr;
}

ProjectionPlane CarCustomizationApplierEditable::GetProjectionPlane(
    wire::DecalView decalView) const {
  // A car without a body locator projects its decals relative to its own root object.
  SceneObject* body = Geometry->BodyLocator() ? Geometry->BodyLocator() : GameObject();
  return DecalMapBuilder::GetProjectionPlane(*body, decalView);
}

void CarCustomizationApplierEditable::CacheDecalLayers(const CarCustomizationData& data,
                                                       wire::DecalView decalView,
                                                       int layerIndexToSkip) {
  decalMapBuilder->CacheLayers(data, decalView, layerIndexToSkip, paintMapWithoutDecals_.get());
}

void CarCustomizationApplierEditable::ApplyDecalLayer(const CarCustomizationData& data,
                                                      wire::DecalView decalView,
                                                      int layerIndexToUpdate) {
  if (layerIndexToUpdate < 0 || !decalMapBuilder->Editing()) return;
  // While a decal moves its texels are not grown into the empty ones around them: two more
  // passes over the map each frame cost more than the layer itself, and the editor draws every
  // decal again, outlined, when the move ends (ApplyAllDecals).
  decalMapBuilder->DrawLayer(paintMap_.get(), data, decalView, layerIndexToUpdate);
}

void CarCustomizationApplierEditable::ApplyAllDecals(const CarCustomizationData& data) {
  Ptr<RenderTexture> drawn = GetTemporaryRenderTexture();
  if (paintMapWithoutDecals_) {
    drawn->DiscardContents();
    Graphics::Blit(paintMapWithoutDecals_.get(), drawn.get());
  } else {
    // With no cached paint the decals are drawn on an empty ground, and the resulting map holds
    // decals only.
    Clear(drawn.get());
  }
  decalMapBuilder->DrawDecals(drawn.get(), data);
  OutlineInto(drawn.get(), paintMap_.get());
  RenderTexture::ReleaseTemporary(drawn);
}

// ---- CarCustomizationApplierEditableDebug

CarCustomizationApplierEditable* CarCustomizationApplierEditableDebug::AttachToCar(
    SceneObject* car) {
#if STREVO_DEVELOPMENT
  return car->AddComponent<CarCustomizationApplierEditableDebug>().get();
#else
  return car->AddComponent<CarCustomizationApplierEditable>().get();
#endif
}

void CarCustomizationApplierEditableDebug::ApplyPaintWithDecals(const CarCustomizationData& data) {
  // A copy, so later edits to the caller's data do not alter what ReapplyEditorMaterials paints.
  appliedCustomizationData = data.Clone();
  CarCustomizationApplierEditable::ApplyPaintWithDecals(data);
}

void CarCustomizationApplierEditableDebug::ReapplyEditorMaterials() {
  if (!appliedCustomizationData) return;
  // Applying the paint stores a fresh copy in the member, which would free the data it is
  // still reading; the data is held here until both applies are done.
  Ptr<CarCustomizationData> data = appliedCustomizationData;
  ApplyRims(*data);
  ApplyPaintWithDecals(*data);
}
