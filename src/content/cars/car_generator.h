#pragma once

// The car generator's entry points: the car models "Cars/NAME/NAME" and physics templates
// "Physics/NAME" of every car the catalogue names, made on first request from the archetypes
// and kits of "Cars/designs.yaml" and the car table. Loading either path through `Resources`
// builds it; the functions here are the same without the cache.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"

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

// Where the built model's four wheel locators stand in the car's frame (front left, front right,
// rear left, rear right; m), which is where a scene car's simulated wheels sit. Reckoned from
// the car's design alone, without building its meshes. None for a name the table does not hold.
std::optional<std::array<glm::vec3, 4>> WheelLocators(std::string_view name);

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

// The body kit of every generated car: each customizable part's node under the model's "body"
// and the variants it offers, the stock variant S first. A variant is a piece of the body on its
// own, "NODE_LETTER" (hood_a), whose template "Cars/NAME/NODE_LETTER" the "Cars/" template
// provider makes; the body mesh itself is built without the pieces. Offline, the car factory
// lists the parts a model offers in the catalogue's custom parts.
struct BodyKitPart {
  wire::CarPart part;
  const char* node;
  std::vector<wire::CustomizationVariant> variants;
};
std::span<const BodyKitPart> BodyKit();

// One piece of a car's body kit as a model: its mesh in the body's frame (null for a variant that
// adds nothing, such as no spoiler) and one material per sub-mesh, named as the body's own are.
class PieceModel : public Object {
  REFLECTED;

 public:
  Ptr<Mesh> mesh;
  std::vector<Ptr<Material>> materials;
};
// Built afresh; null for a car, node or variant the kit does not hold. Loading
// "PieceModels/NAME/PIECE" through `Resources` builds it once.
Ptr<PieceModel> BuildPiece(std::string_view car, std::string_view piece);
// The variant's template: one `GeneratedCarPart` that builds its renderer when it is made.
Ptr<Template> PieceTemplate(std::string_view car, std::string_view piece);

}  // namespace CarContent
