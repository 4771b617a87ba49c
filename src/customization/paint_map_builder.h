#pragma once

// Draws a car's paint into its paint map: every car-paint sub-mesh of the given renderers, in
// texture space, with its material's livery inputs. The map holds premultiplied colour over a
// transparent ground: stock liveries here, the decals of DecalMapBuilder over them. The car-paint
// materials sample it as "_PaintMap" and lay it over their own colour.
//
//   Inject<PaintMapBuilder> paint{this};
//   paint->DrawPaintMap(target, geometry->MeshRenderers());   // target cleared beforehand
//
// A shared service; main thread only.

#include <vector>

#include "customization/car_customization_data.h"
// After the records its inline members need.
#include "car_scene/looks/car_geometry.h"
#include "core/injector.h"
#include "engine/render/material.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class CarAssetManager;
class RenderTexture;

class PaintMapBuilder : public Object {
  REFLECTED;

 public:
  static constexpr const char* kShader = "PaintMap/GeneratePaintMapStatic";

  Inject<CarAssetManager> carAssetManager{this};

  // Draws into `destination`, which is not cleared here; no target is active afterwards.
  void DrawPaintMap(RenderTexture* destination,
                    const std::vector<CarBodyComponents::MeshRendererCache>& meshRenderers);

  // The material of the paint-map shader, shared by every car this service draws.
  Ptr<Material> staticPaintMapMaterial;

 protected:
  void PostConstruct();
};
