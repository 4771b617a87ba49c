/*
 * Puts a custom rim on a wheel: loads the rim model by name, draws its left or right mesh on a new
 * child object, then takes over the stock rim's position and rotation. The size comes from
 * comparing the two meshes' lip radii, so one model suits wheels of different sizes.
 */
#include "content/cars/generated_rim.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "content/cars/car_generator.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"

REFLECT(GeneratedRim, Component, FIELD(rim));

namespace {

SceneObject* ChildContaining(SceneObject& parent, std::string_view part) {
  for (const Ptr<SceneObject>& child : parent.Children())
    if (child.get() && child->Name().find(part) != std::string::npos) return child.get();
  return nullptr;
}

bool EndsWith(std::string_view s, std::string_view end) {
  // The size test must come first: the unsigned subtraction would wrap for a shorter name and
  // substr would throw.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

// Largest distance of a drawn vertex from the x axis, the axle: (0.1, 0.3, 0.4) gives 0.5. A mesh
// that draws nothing gives 0.
float GeneratedRim::LipRadius(const Mesh& mesh) {
  // Generated wheels share one vertex list between the tyre and the rim: only drawn ones count.
  const std::vector<glm::vec3>& vertices = mesh.Vertices();
  float radius = 0;
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    for (uint32_t i : mesh.Triangles(sub)) {
      if (i >= vertices.size()) continue;
      const glm::vec3& v = vertices[i];
      radius = std::max(radius, std::sqrt(v.y * v.y + v.z * v.z));
    }
  }
  return radius;
}

void GeneratedRim::Awake() {
  Ptr<CarContent::RimModel> model = Resources::Load<CarContent::RimModel>("RimModels/" + rim);
  SceneObject* self = GameObject();
  if (!model || !self) return;
  // Under a wheel: rim_custom below the wheel's locator, beside its stock rim.
  SceneObject* holder = self->Parent();
  SceneObject* locator = holder ? holder->Parent() : nullptr;
  SceneObject* stock = locator ? ChildContaining(*locator, "_stock") : nullptr;
  // Without a locator, or with any other suffix, the right-hand mesh is used.
  left_ = locator && (EndsWith(locator->Name(), "_fl") || EndsWith(locator->Name(), "_rl"));
  auto body = SceneObject::Create("rim", self);
  auto renderer = body->AddComponent<MeshRenderer>();
  renderer->mesh = left_ ? model->left : model->right;
  renderer->SetMaterials(model->materials);
  if (!stock) return;
  // The stock rim's place and turn, scaled from the model's lip to the stock rim's.
  float scale = 1;
  // A stock lip of 0.24 against an own lip of 0.3 gives a scale of 0.8; a zero radius keeps 1 and
  // avoids the division.
  const float own = renderer->mesh ? LipRadius(*renderer->mesh) : 0;
  if (auto* r = stock->GetComponentInChildren<MeshRenderer>(true); r && r->mesh && own > 0)
    scale = LipRadius(*r->mesh) / own;
  self->SetPosition(stock->Position());
  self->SetRotation(stock->Rotation());
  self->SetLocalScale(glm::vec3(scale));
}
