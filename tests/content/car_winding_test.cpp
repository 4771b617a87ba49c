// The generated cars draw their paint and surfaces with back faces culled, so every triangle
// of those meshes must wind clockwise as seen from the side its normals face (the renderer's
// front face); a triangle wound the other way would vanish from outside.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "car_scene/car_scene_fixture.h"
#include "car_scene/looks/car_model.h"
#include "content/cars/car_generator.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"

namespace {

class CarWindingTest : public CarSceneFixture {};

// Square metres of surface.
struct Count {
  double front = 0, back = 0;
};

// Adds up the triangles of the sub-meshes drawn with `shader` whose winding agrees with their
// vertex normals (front) and those that disagree (back).
void CountWinding(const Mesh& mesh, const std::vector<Ptr<Material>>& materials,
                  const std::string& shader, Count& count) {
  const auto& p = mesh.Vertices();
  const auto& n = mesh.Normals();
  for (int s = 0; s < mesh.SubMeshCount() && s < static_cast<int>(materials.size()); ++s) {
    if (!materials[s] || materials[s]->GetShader()->Name() != shader) continue;
    auto t = mesh.Triangles(s);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      glm::vec3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
      glm::vec3 face = glm::cross(b - a, c - a);
      glm::vec3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
      (glm::dot(face, normal) >= 0 ? count.front : count.back) += glm::length(face) / 2;
    }
  }
}

}  // namespace

TEST_F(CarWindingTest, PaintAndSurfacesWindTheirFrontFacesOutward) {
  for (const std::string& name : CarContent::CarNames()) {
    for (bool lowDetail : {false, true}) {
      Ptr<CarModel> model = CarContent::BuildModel(name, lowDetail);
      ASSERT_TRUE(model) << name;
      for (const char* shader : {"Strevo/CarPaint", "Strevo/CarSurface"}) {
        Count count;
        for (const CarModel::Node& node : model->nodes)
          if (node.mesh) CountWinding(*node.mesh, node.materials, shader, count);
        EXPECT_GT(count.front, 1) << name << " " << shader;
        // Slivers where smoothed normals lean across a sharp crease, and the black insides of
        // a few vents, no more: a sheet wound inward would vanish from outside.
        EXPECT_LE(count.back * 100, count.front)
            << name << (lowDetail ? " (low detail) " : " ") << shader << ": " << count.back
            << " of " << count.front + count.back << " m2 wound inward";
      }
    }
  }
}
