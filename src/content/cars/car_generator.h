#pragma once

// The car generator's entry points: the car models "Cars/NAME/NAME" and physics templates
// "Physics/NAME" of every car the catalogue names, made on first request from the archetypes
// and kits of "Cars/designs.yaml" and the car table. Loading either path through `Resources`
// builds it; the functions here are the same without the cache.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class CarModel;
class CarPhysicsTemplate;
class Material;
class Mesh;
class Template;

namespace CarContent {

// Registers the "Cars/" and "Physics/" providers (done once at start-up).
void Install();

// Null for a name the table does not hold.
Ptr<CarModel> BuildModel(std::string_view name, bool lowDetail = false);
Ptr<CarPhysicsTemplate> BuildPhysics(std::string_view name);

// Every car name of the table, in table order.
std::vector<std::string> CarNames();

// A rim of the rim table as a model: a mesh for a right-hand and a mirrored one for a
// left-hand wheel, laid out in a wheel's own frame as the cars' stock rims are (axle along x),
// at `kRimInches`, and its materials (shared by every copy, so that a dresser can swap them).
class RimModel : public Object {
  REFLECTED;

 public:
  static constexpr float kRimInches = 18;
  Ptr<Mesh> right, left;
  std::vector<Ptr<Material>> materials;  // one per sub-mesh
  float radius = 0;                      // of the rim's outer lip, metres
};
// Built afresh; null for a name the rim table does not hold. Loading "RimModels/NAME" through
// `Resources` builds it once.
Ptr<RimModel> BuildRim(std::string_view name);
// The rim's model template "Rims/NAME": one `GeneratedRim` that builds and fits itself.
Ptr<Template> RimTemplate(std::string_view name);

}  // namespace CarContent
