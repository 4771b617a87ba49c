#pragma once
// Small scenes drawn offscreen and read back, for pixel checks with a tolerance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "offscreen_fixture.h"

namespace render_testing {

class RenderTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    Graphics::SetViewProjection(glm::mat4(1.0f), glm::mat4(1.0f));
  }
  void TearDown() override {
    RenderTexture::SetActive(nullptr);
    RenderTexture::ClearPool();
    // Pictures read here may come from a folder the test has removed, or be the stand-ins of
    // missing ones whose log line a later test looks for.
    Texture2D::ForgetLoaded();
    OffscreenTest::TearDown();
  }

  // A rectangle in clip space at depth z, with texture coordinates 0..1.
  static Ptr<Mesh> Quad(float x0, float y0, float x1, float y1, float z = 0.0f) {
    auto mesh = New<Mesh>();
    const glm::vec3 p[] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    const glm::vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2};  // clockwise: facing the viewer
    mesh->SetVertices(p);
    mesh->SetUVs(0, uv);
    mesh->SetTriangles(std::span<const std::uint32_t>(idx));
    return mesh;
  }

  static Ptr<RenderTexture> Target(int size = 32, int samples = 1, int depth = 24) {
    RenderTextureDescriptor d;
    d.width = d.height = size;
    d.depthBits = depth;
    d.samples = samples;
    return New<RenderTexture>(d);
  }

  // The active target's pixels.
  static Ptr<Texture2D> ReadBack(RenderTexture& target) {
    RenderTexture::SetActive(&target);
    auto picture = New<Texture2D>(target.Width(), target.Height());
    picture->ReadPixels({0, 0, target.Width(), target.Height()}, 0, 0);
    return picture;
  }
};

inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a))
    return ::testing::AssertionFailure()
           << "(" << +actual.r << ", " << +actual.g << ", " << +actual.b << ", " << +actual.a
           << ") is not near (" << +expected.r << ", " << +expected.g << ", " << +expected.b << ", "
           << +expected.a << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace render_testing
