#include "content/cars/generated_car_part.h"

#include <map>

#include "car_scene/looks/car_geometry.h"
#include "content/cars/car_generator.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"

REFLECT(GeneratedCarPart, Component, FIELD(car), FIELD(piece));

namespace {

// The materials of every renderer under `root`, shown or not, by name (the first of a name).
void CollectMaterials(SceneObject& root, std::map<std::string, Ptr<Material>>& into) {
  if (auto* r = root.GetComponent<MeshRenderer>()) {
    for (const Ptr<Material>& m : r->Materials()) {
      if (m) into.emplace(m->name, m);
    }
  }
  for (const Ptr<SceneObject>& child : root.Children()) {
    if (child.get()) CollectMaterials(*child, into);
  }
}

}  // namespace

void GeneratedCarPart::Awake() {
  SceneObject* self = GameObject();
  Ptr<CarContent::PieceModel> model =
      Resources::Load<CarContent::PieceModel>("PieceModels/" + car + "/" + piece);
  if (!self || !model || !model->mesh) return;
  std::vector<Ptr<Material>> materials = model->materials;
  // The body's and the other pieces' materials, so that each paint is one material on the car.
  CarGeometry* geometry = self->GetComponentInParent<CarGeometry>();
  if (SceneObject* bodyRoot = geometry ? geometry->BodyLocator() : nullptr) {
    std::map<std::string, Ptr<Material>> body;
    CollectMaterials(*bodyRoot, body);
    for (Ptr<Material>& m : materials) {
      if (auto it = body.find(m->name); it != body.end()) m = it->second;
    }
  }
  Ptr<MeshRenderer> renderer = self->AddComponent<MeshRenderer>();
  renderer->mesh = model->mesh;
  renderer->SetMaterials(materials);
}
