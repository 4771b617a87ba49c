// The triple-buffered mesh and the spinning object.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/dynamic_mesh.h"
#include "render/rotate_transform.h"

namespace {

// The mesh starts on index 0. One swap moves it to 1, so the colours go into the second of three
// meshes while the vertices, set before any swap, must show up in all of them.
TEST(DynamicMesh, WritesPersistentDataEverywhereAndDynamicDataIntoTheCurrentMesh) {
  DynamicMesh mesh("Streaks");
  EXPECT_EQ(mesh.current().name, "Streaks0");
  const glm::vec3 quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh.SetPersistentVertices(quad);
  const glm::vec4 red[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
  mesh.Swap();
  mesh.SetDynamicColors(red);
  Mesh* written = &mesh.current();
  for (int i = 0; i < DynamicMesh::BufferCount; ++i) {
    EXPECT_EQ(mesh.current().VertexCount(), 4);
    EXPECT_GE(mesh.current().GetBounds().extents.x, 400000.0f);
    // The loop visits meshes 1, 2 and 0, and only the first visit may find colours.
    EXPECT_EQ(mesh.current().Colors().empty(), &mesh.current() != written);
    mesh.Swap();
  }
  // Three swaps come back round.
  EXPECT_EQ(&mesh.current(), written);
  EXPECT_EQ(mesh.currentIndex(), 1);
}

TEST(RotateTransform, TurnsBySpeedTimesTheFrameTime) {
  Runtime runtime;
  runtime.SetVirtualClock(true, 1'000'000);
  auto o = SceneObject::Create("Fan");
  auto spin = o->AddComponent<RotateTransform>();
  spin->Speed = {0, 90, 0};
  for (int i = 0; i < 60; ++i) runtime.Frame();  // a second
  glm::vec3 forward = o->Rotation() * glm::vec3(0, 0, 1);
  // Ninety degrees a second for one second carries +z onto the x axis, and std::abs accepts either
  // direction. The tolerance of 0.05 allows about 18 degrees of error, so one frame of 1.5 degrees
  // more or less still passes.
  EXPECT_NEAR(std::abs(forward.x), 1.0f, 0.05f);  // a quarter turn about y
  EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
  Destroy(o.get());
}

}  // namespace
