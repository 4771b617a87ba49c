#pragma once

// A car model as a resource: a tree of named nodes with meshes and materials that
// `Instantiate` turns into scene objects carrying the car's `CarGeometry`. Models are found
// by resource path, "Cars/NAME/NAME"; the car generator provides them.
//
// Naming contract of the tree (the geometry is wired from it):
//   "body"                       body locator; its children are the body's parts
//   "wheels_front", "wheels_rear" parents of "locator_wheel_fl" .. "locator_wheel_rr"
//   "vfx_nitro*"                 exhaust points under a body part
//   "front_flare_left/right", "*flare*"   lamp points under a body part
//   "locator_engine" ...         the upgrade-screen points (see CarGeometry)
//   "driver", "hood_fx"          driver seat and crash-smoke point
//   a `parts` node under "body"  an empty customizable part; its variants are the resources
//                                "Cars/NAME/<node>_<letter>", loaded when the car is set up

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"

class Material;
class Mesh;
class SceneObject;

class CarModel : public Object {
  REFLECTED;

 public:
  struct Node {
    std::string name;
    int parent = -1;  // index of an earlier node; -1 only for node 0, the root
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    bool active = true;
    Ptr<Mesh> mesh;
    std::vector<Ptr<Material>> materials;  // one per sub-mesh
  };

  // A customizable body part: its node and the variants the model offers, stock first.
  struct PartSlot {
    int node = -1;
    wire::CarPart part = wire::CarPart::MAIN;
    std::vector<wire::CustomizationVariant> variants;
  };

  std::vector<Node> nodes;
  std::vector<PartSlot> parts;
  // Number of triangles of everything the model shows at once.
  int triangles = 0;

  int Add(Node node);
  int Find(std::string_view name) const;

  // Builds the tree under `parent` (or as a root of the active scene), with the car's
  // geometry component on the root. Meshes and materials are shared between instances.
  Ptr<SceneObject> Instantiate(SceneObject* parent = nullptr) const;
};
