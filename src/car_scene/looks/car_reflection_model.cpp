/*
 * Hangs a second model under a car, moves its whole tree to the reflection layer, and keeps its
 * materials matched to the car's. Attach does the set-up once: it places the model, pairs its
 * renderers with the car's by path, then copies materials over those pairs. From then on
 * LateUpdate repeats only the copying, so parts added to either tree later stay unpaired.
 */
#include "car_scene/looks/car_reflection_model.h"

#include "car_scene/looks/car_geometry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"
#include "render/render_layers.h"

REFLECT(CarReflectionModel, Component);

namespace {

void PutOnLayer(SceneObject* node, int layer) {
  node->SetLayer(layer);
  for (const Ptr<SceneObject>& child : node->Children()) {
    if (child.get()) PutOnLayer(child.get(), layer);
  }
}

}  // namespace

CarReflectionModel* CarReflectionModel::Attach(SceneObject* car, const Ptr<SceneObject>& model) {
  if (!car || !model) return nullptr;
  // The model's own geometry would claim locators and wheels that the car already has.
  if (CarGeometry* geometry = model->GetComponent<CarGeometry>()) DestroyImmediate(geometry);
  model->SetParent(car, false);
  model->SetLocalPosition(glm::vec3(0));
  model->SetLocalRotation(glm::quat(1, 0, 0, 0));
  model->SetLocalScale(glm::vec3(1));
  model->SetName("ReflectionModel");
  RenderLayers::DefineAll();
  PutOnLayer(model.get(), RenderLayers::kReflectionCar);
  for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
    r->castShadows = false;
    r->receiveShadows = false;
  }
  CarReflectionModel* self = model->AddComponent<CarReflectionModel>().get();
  // Pairing comes first because SyncMaterials works only through pairs_, which is empty on a new
  // component.
  self->Pair(car);
  self->SyncMaterials();
  return self;
}

void CarReflectionModel::Pair(SceneObject* car) {
  pairs_.clear();
  // Both trees come from the same generator, so a part has the same path under either root.
  auto walk = [&](auto&& self, SceneObject* node, const std::string& path) -> void {
    if (auto* r = node->GetComponent<MeshRenderer>()) {
      // The path starts below the model's root and leaves out "ReflectionModel", so the search
      // from the car looks for the full model's part. The root's own path is empty, so a renderer
      // there gets no pair.
      SceneObject* twin = path.empty() ? nullptr : car->Find(path);
      if (auto* full = twin ? twin->GetComponent<MeshRenderer>() : nullptr)
        pairs_.emplace_back(Ref<MeshRenderer>(r), Ref<MeshRenderer>(full));
    }
    for (const Ptr<SceneObject>& child : node->Children()) {
      if (child.get())
        self(self, child.get(), path.empty() ? child->Name() : path + "/" + child->Name());
    }
  };
  walk(walk, GameObject(), "");
}

void CarReflectionModel::SyncMaterials() {
  for (auto& [own, full] : pairs_) {
    MeshRenderer* mine = own.get();
    MeshRenderer* source = full.get();
    if (!mine || !source) continue;
    std::vector<Ptr<Material>> theirs = source->Materials();
    std::vector<Ptr<Material>> materials = mine->Materials();
    // SetMaterials runs only when a slot took another material; a slot that finds no namesake
    // keeps its own.
    bool changed = false;
    for (Ptr<Material>& m : materials) {
      if (!m) continue;
      for (const Ptr<Material>& t : theirs) {
        if (t && t.get() != m.get() && t->name == m->name) {
          m = t;
          changed = true;
          break;
        }
      }
    }
    if (changed) mine->SetMaterials(std::move(materials));
  }
}

void CarReflectionModel::LateUpdate() {
  // Paint and lamps may change during the race (a customization finishing late, brake lights).
  SyncMaterials();
}
