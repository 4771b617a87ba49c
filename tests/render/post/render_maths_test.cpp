// The render maths: blur constants, packing of mesh data, full-screen meshes, the keyword
// switch, the Poisson disc, colours as hue, saturation and brightness, and the 4×4 solver.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "render/post/render_maths.h"

namespace {

TEST(GaussianBlurConstants, ThreeTapsAtSigmaOne) {
  GaussianBlurConstantsCalculator c(3);
  c.Evaluate(1.0f);
  // Factors at x = -2.5, -1.5, -0.5 before normalisation.
  auto g = [](float x) { return std::exp(-x * x / 2.0f) / (2.0f * std::numbers::pi_v<float>); };
  float g0 = g(-2.5f), g1 = g(-1.5f), g2 = g(-0.5f);
  float total = g2 + 2.0f * (g0 + g1);
  g0 /= total;
  g1 /= total;
  g2 /= total;
  ASSERT_EQ(c.Weights().size(), 2u);
  EXPECT_FLOAT_EQ(c.Weights()[0], g2);
  EXPECT_FLOAT_EQ(c.Weights()[1], g0 + g1);
  EXPECT_FLOAT_EQ(c.Offsets()[0], 0.0f);
  EXPECT_FLOAT_EQ(c.Offsets()[1], 1.0f + g0 / (g0 + g1));
  // Another sigma changes the values.
  c.Evaluate(2.0f);
  EXPECT_NE(c.Weights()[0], g2);
  // The sigma last evaluated is not evaluated again. A new calculator counts -1 as that sigma,
  // so only a cache leaves its weights at zero here; work done again would fill them.
  GaussianBlurConstantsCalculator fresh(3);
  fresh.Evaluate(-1.0f);
  EXPECT_EQ(fresh.Weights()[0], 0.0f);
  EXPECT_EQ(fresh.Weights()[1], 0.0f);
}

TEST(GaussianBlurConstants, NineTapsSumToOneOverBothSides) {
  GaussianBlurConstantsCalculator c(9);
  c.Evaluate(2.5f);
  ASSERT_EQ(c.Weights().size(), 5u);
  float sum = c.Weights()[0];
  for (size_t i = 1; i < c.Weights().size(); ++i) sum += 2.0f * c.Weights()[i];
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
  for (size_t i = 1; i < c.Offsets().size(); ++i) EXPECT_GT(c.Offsets()[i], c.Offsets()[i - 1]);
}

TEST(MeshUtils, PacksShortsTwoToAWordAndNormalsAsFixedPoint) {
  const std::uint16_t values[] = {1, 2, 3, 0xFFFF, 5};
  std::vector<std::int32_t> ints = MeshUtils::PackUshortArray(values);
  ASSERT_EQ(ints.size(), 3u);
  EXPECT_EQ(static_cast<std::uint32_t>(ints[0]), 0x00020001u);
  EXPECT_EQ(static_cast<std::uint32_t>(ints[1]), 0xFFFF0003u);
  EXPECT_EQ(static_cast<std::uint32_t>(ints[2]), 5u);  // the fifth alone in the low half
  EXPECT_EQ(MeshUtils::UnpackUshortArray(ints, 5), std::vector<std::uint16_t>(values, values + 5));
  EXPECT_EQ(MeshUtils::PackNormalComponent(-1.0f), 0);
  EXPECT_EQ(MeshUtils::PackNormalComponent(1.0f), 65535);
  EXPECT_FLOAT_EQ(MeshUtils::UnpackNormalComponent(0), -1.0f);
  EXPECT_FLOAT_EQ(MeshUtils::UnpackNormalComponent(65535), 1.0f);
}

TEST(FullscreenMeshes, TesselatedQuadAndTriangle) {
  Ptr<Mesh> quad = FullscreenQuad::CreateTesselatedMesh("q", 2, 1);
  EXPECT_EQ(quad->VertexCount(), 6);
  // Row after row, and two triangles a cell from its lower left corner a, with n = 3 a row:
  // (a, a + n, a + n + 1) and (a, a + n + 1, a + 1).
  ASSERT_TRUE(quad->IsReadable()) << "without a GPU the arrays stay";
  EXPECT_EQ(quad->Vertices()[4], glm::vec3(0.5f, 1, 0));
  const std::span<const std::uint32_t> triangles = quad->Triangles();
  EXPECT_EQ(std::vector<std::uint32_t>(triangles.begin(), triangles.end()),
            (std::vector<std::uint32_t>{0, 3, 4, 0, 4, 1, 1, 4, 5, 1, 5, 2}));
  EXPECT_GE(quad->GetBounds().extents.x, 400000.0f);  // never culled
  Ptr<Mesh> triangle = FullscreenTriangle::Create("t");
  EXPECT_EQ(triangle->VertexCount(), 3);
  EXPECT_EQ(triangle->name, "t");
}

TEST(MaterialKeywordWrapper, SwitchesOnlyOnChange) {
  auto material = New<Material>(Shader::StandIn());
  MaterialKeywordWrapper blur(material, "_BLUR", true);
  EXPECT_TRUE(material->IsKeywordEnabled("_BLUR"));
  // A keyword changed behind its back is left alone while the value stays the same.
  material->DisableKeyword("_BLUR");
  blur.set_enabled(true);
  EXPECT_FALSE(material->IsKeywordEnabled("_BLUR"));
  blur.set_enabled(false);
  blur.set_enabled(true);
  EXPECT_TRUE(material->IsKeywordEnabled("_BLUR"));
}

TEST(PoissonDisc, PacksTwoScaledSamplesPerVector) {
  std::span<const glm::vec4> a = PoissonDisc::PrecomputePackedOffsets({0.5f, 0.25f}, 2.0f);
  ASSERT_EQ(a.size(), 6u);
  EXPECT_FLOAT_EQ(a[0].x, -0.326212f);
  EXPECT_FLOAT_EQ(a[0].y, -0.40581f * 0.5f);
  EXPECT_FLOAT_EQ(a[5].z, -0.791559f);
  std::span<const glm::vec4> b = PoissonDisc::PrecomputePackedOffsets({1, 1}, 1.0f);
  EXPECT_EQ(a.data(), b.data());  // one shared buffer
}

TEST(HSBColor, ConvertsBothWays) {
  struct Case {
    glm::vec4 rgb;
    float h, s, b;
  } cases[] = {{{1, 0, 0, 1}, 0.0f, 1, 1},           {{0, 1, 0, 0.5f}, 1.0f / 3, 1, 1},
               {{0, 0, 0.5f, 1}, 2.0f / 3, 1, 0.5f}, {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
               {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},  {{0, 0, 0, 1}, 0, 0, 0}};
  for (const Case& c : cases) {
    HSBColor hsb(c.rgb);
    EXPECT_NEAR(hsb.h, c.h, 1e-5f);
    EXPECT_NEAR(hsb.s, c.s, 1e-5f);
    EXPECT_NEAR(hsb.b, c.b, 1e-5f);
    glm::vec4 back = hsb.ToColor();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], c.rgb[i], 1e-5f);
  }
}

TEST(LinearEquationSolver, SolvesAndRefusesARowOutsideTheMatrix) {
  LinearEquationSolver solver;
  solver.SetEquation(0, 2, 0, 0, 0, 4);
  solver.SetEquation(1, 0, 1, 1, 0, 5);
  solver.SetEquation(2, 0, 0, 1, 0, 3);
  solver.SetEquation(3, 1, 0, 0, 1, 1);
  glm::vec4 x = solver.Solve();
  EXPECT_NEAR(x.x, 2, 1e-5f);
  EXPECT_NEAR(x.y, 2, 1e-5f);
  EXPECT_NEAR(x.z, 3, 1e-5f);
  EXPECT_NEAR(x.w, -1, 1e-5f);
  EXPECT_THROW(solver.SetEquation(4, 0, 0, 0, 0, 0), std::out_of_range);
  solver.Reset();
  EXPECT_EQ(solver.Solve(), glm::vec4(0));
}

TEST(ColorChannelToByte, ClampsAndRoundsHalfToEven) {
  EXPECT_EQ(ColorChannelToByte(-1.0f), 0);
  EXPECT_EQ(ColorChannelToByte(2.0f), 255);
  EXPECT_EQ(ColorChannelToByte(0.5f), 128);  // 127.5 rounds to even
}

}  // namespace
