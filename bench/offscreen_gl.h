// What the benchmarks that draw share: one offscreen GL context for the whole run, and a box.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/mesh.h"
#include "platform/window_offscreen.h"

namespace bench_gl {

// Null where the machine has no offscreen driver.
inline platform::OffscreenContext* Context() {
  static std::string error;
  static std::unique_ptr<platform::OffscreenContext> context =
      platform::OffscreenContext::Open(&error);
  return context.get();
}

// A box two metres on a side, centred on x and z, standing on `bottom`.
inline Ptr<Mesh> Box(float bottom) {
  const float b = bottom, t = bottom + 2;
  const glm::vec3 p[] = {{-1, b, -1}, {1, b, -1}, {1, t, -1}, {-1, t, -1},
                         {-1, b, 1},  {1, b, 1},  {1, t, 1},  {-1, t, 1}};
  const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                               3, 6, 2, 3, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
  auto mesh = New<Mesh>();
  mesh->SetVertices(p);
  mesh->SetTriangles(std::span<const std::uint32_t>(idx));
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace bench_gl
