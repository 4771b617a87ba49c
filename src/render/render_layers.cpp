/*
 * Names the render layers and decides from the quality level whether reflections use the cheaper
 * car models.
 */
#include "render/render_layers.h"

#include "core/settings/options.h"
#include "engine/render/layers.h"

namespace RenderLayers {

void DefineAll() {
  Layers::Define(kRoad, "Road");
  Layers::Define(kRaceReflection, "RaceReflection");
  Layers::Define(kReflectionRenderOnly, "ReflectionRenderOnly");
  Layers::Define(kReflectionNoCull, "ReflectionNoCull");
  Layers::Define(kGarageEnvironmentWater, "GarageEnvironmentWater");
  Layers::Define(kScenery, "Scenery");
  Layers::Define(kCar, "Car");
  Layers::Define(kPlayerCar, "PlayerCar");
  Layers::Define(kOpponentCar, "OpponentCar");
  Layers::Define(kReflectionCar, "ReflectionCar");
}

// Reads the level on each call, so a changed setting counts from the next call on.
bool ReflectionDrawsCheapCars() {
  return Options::QualityLevelIndex() >= 2;
}

}  // namespace RenderLayers
