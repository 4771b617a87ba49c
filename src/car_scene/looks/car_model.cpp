/*
 * Turns a flat list of nodes into a tree of scene objects and wires a `CarGeometry` on its root.
 * `Instantiate` first creates the objects in list order, then switches off the inactive ones, then
 * looks up locators by name, and last collects the parts, the other body children and the factory
 * paints. Node indices tie it together: they serve as parent links, as part slots and as positions
 * in `made`.
 */
#include "car_scene/looks/car_model.h"

#include <cctype>

#include "car_scene/looks/car_geometry.h"
#include "customization/customizable_part.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarModel, Object, FIELD(triangles));

// The returned index is what later nodes use as `parent` and part slots as `node`, so nodes must
// not be reordered or removed afterwards.
int CarModel::Add(Node node) {
  nodes.push_back(std::move(node));
  return static_cast<int>(nodes.size()) - 1;
}

// With duplicate names the earliest node wins; -1 means there is none.
int CarModel::Find(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Ptr<SceneObject> CarModel::Instantiate(SceneObject* parent) const {
  if (nodes.empty()) return nullptr;
  std::vector<Ptr<SceneObject>> made(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    // A parent must come before its child, since its object has to exist already. Node 3 with
    // parent 1 goes under node 1; with parent 5 or -1 it goes under the root instead. Node 0 takes
    // the caller's parent.
    SceneObject* up = n.parent >= 0 && n.parent < static_cast<int>(i)
                          ? made[n.parent].get()
                          : (i == 0 ? parent : made[0].get());
    Ptr<SceneObject> o = SceneObject::Create(n.name, up);
    o->SetLocalPosition(n.position);
    o->SetLocalRotation(n.rotation);
    o->SetLocalScale(n.scale);
    if (n.mesh) {
      Ptr<MeshRenderer> r = o->AddComponent<MeshRenderer>();
      r->mesh = n.mesh;
      r->SetMaterials(n.materials);
    }
    made[i] = o;
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].active) made[i]->SetActive(false);
  }
  SceneObject* root = made[0].get();
  Ptr<CarGeometry> g = root->AddComponent<CarGeometry>();
  // A name the model lacks gives null, so the matching locator is simply left unset.
  auto at = [&](std::string_view name) -> SceneObject* {
    int i = Find(name);
    return i >= 0 ? made[i].get() : nullptr;
  };
  g->bodyLocator = at("body");
  g->frontWheels = at("wheels_front");
  g->rearWheels = at("wheels_rear");
  g->engineLocator = at("locator_engine");
  g->forcedInductionLocator = at("locator_forced_induction");
  g->drivetrainLocator = at("locator_drivetrain");
  g->intakeLocator = at("locator_intake");
  g->nitrousLocator = at("locator_nitrous");
  g->gripLocator = at("locator_grip");
  g->weightLocator = at("locator_weight");
  g->suspensionLocator = at("locator_suspension");
  g->tuningLocator = at("locator_tuning");
  g->bodyComponents->driverLocator = at("driver");
  g->bodyComponents->hoodFxLocator = at("hood_fx");
  g->bodyComponents->garageEnvironment = at("garage_environment");
  g->bodyComponents->raceEnvironment = at("race_environment");
  for (const PartSlot& slot : parts) {
    // Skips slots with no node (-1), with the root (0) or with an index past the end; `isPart`
    // below applies the same limits.
    if (slot.node <= 0 || slot.node >= static_cast<int>(made.size())) continue;
    g->parts.push_back(New<CustomizablePart>(made[slot.node].get(), slot.part, slot.variants));
  }
  // The body's own children, but for the parts, which register what their variants load.
  auto isPart = [&](const SceneObject* o) {
    for (const PartSlot& slot : parts) {
      if (slot.node > 0 && slot.node < static_cast<int>(made.size()) && made[slot.node].get() == o)
        return true;
    }
    return false;
  };
  if (SceneObject* body = g->bodyLocator.get()) {
    for (const Ptr<SceneObject>& child : body->Children()) {
      if (!isPart(child.get())) g->bodyParts.emplace_back(child.get());
    }
  }
  for (const Node& n : nodes) {
    for (const Ptr<Material>& m : n.materials) {
      // A factory paint ("a") and the paint of one material in it ("a_CarPaint_top").
      const bool stock = m && !m->name.empty() &&
                         std::isalpha(static_cast<unsigned char>(m->name[0])) &&
                         (m->name.size() == 1 || m->name[1] == '_');
      if (stock) g->stockPaintMaterials.push_back(m);
    }
  }
  return made[0];
}
