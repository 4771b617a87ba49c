// Two render textures drawn by one draw: each output lands in its own picture, a multisampled
// source resolved mid-draw keeps the draw in the pair, any other target ends it, and a pair
// that cannot be drawn at once is refused with a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_target_set.h"
#include "engine/runtime/log_sink.h"
#include "render_fixture.h"

namespace {

using render_testing::Near;
using RenderTargetSetTest = render_testing::RenderTest;

constexpr const char* kTwoOutputs = R"(#pass Both
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
void main() {
  uv = a_UV0;
  gl_Position = vec4(a_Position, 1.0);
}
#fragment
precision mediump float;
uniform sampler2D _MainTex;
in vec2 uv;
layout(location = 0) out vec4 first;
layout(location = 1) out vec4 second;
void main() {
  vec4 c = texture(_MainTex, uv);
  first = c;
  second = vec4(1.0 - c.rgb, 1.0);
}
)";

struct Warnings {
  Warnings() {
    id = LogSink::AddObserver([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~Warnings() { LogSink::RemoveObserver(id); }
  int id = 0;
  std::vector<std::string> lines;
};

Ptr<RenderTexture> Picture(const char* name, int size = 16, int samples = 1) {
  RenderTextureDescriptor d;
  d.width = d.height = size;
  d.samples = samples;
  auto t = New<RenderTexture>(d);
  t->name = name;
  return t;
}

TEST_F(RenderTargetSetTest, OneDrawWritesEachOutputIntoItsOwnPicture) {
  std::string error;
  auto material = New<Material>(Shader::FromSource("Test/TwoOutputs", kTwoOutputs, &error));
  ASSERT_FALSE(material->GetShader()->IsStandIn()) << error;
  // The source is multisampled, so sampling it resolves it in the middle of the draw.
  auto source = Target(16, 4, 0);
  RenderTexture::SetActive(source.get());
  Graphics::Clear(true, false, {0.2f, 0.6f, 1.0f, 1.0f});
  material->SetTexture("_MainTex", source);

  auto set = New<RenderTargetSet>(Picture("A"), Picture("B"));
  ASSERT_TRUE(RenderTargetSet::SetActive(*set));
  EXPECT_EQ(RenderTexture::Active(), &set->First());
  Graphics::Clear(true, false, {1, 0, 0, 1});                              // clears both
  Graphics::DrawMeshNow(*Quad(-1, -1, 0, 1), glm::mat4(1.0f), *material);  // the left half
  EXPECT_TRUE(Gpu::Device().CacheMatchesGl());
  auto first = ReadBack(set->First()), second = ReadBack(set->Second());
  EXPECT_TRUE(Near(first->GetPixel(4, 8), {51, 153, 255, 255}));
  EXPECT_TRUE(Near(second->GetPixel(4, 8), {204, 102, 0, 255}));
  EXPECT_TRUE(Near(first->GetPixel(12, 8), {255, 0, 0, 255})) << "the clear reached the first";
  EXPECT_TRUE(Near(second->GetPixel(12, 8), {255, 0, 0, 255})) << "the clear reached the second";

  // A plain target afterwards gets the draw alone.
  auto other = Target(16, 1, 0);
  RenderTexture::SetActive(other.get());
  Graphics::Clear(true, false, {0, 0, 0, 1});
  Graphics::DrawMeshNow(*Quad(-1, -1, 1, 1), glm::mat4(1.0f), *material);
  EXPECT_TRUE(Near(ReadBack(*other)->GetPixel(12, 8), {51, 153, 255, 255}));
  EXPECT_TRUE(Near(ReadBack(set->Second())->GetPixel(12, 8), {255, 0, 0, 255}));

  // Pictures whose buffers were made again are attached again.
  set->Second().ReleaseBuffers();
  ASSERT_TRUE(RenderTargetSet::SetActive(*set));
  Graphics::Clear(true, false, {0, 1, 0, 1});
  EXPECT_TRUE(Near(ReadBack(set->Second())->GetPixel(8, 8), {0, 255, 0, 255}));
  EXPECT_TRUE(Gpu::Device().CacheMatchesGl());
}

TEST_F(RenderTargetSetTest, APairThatCannotBeDrawnAtOnceIsRefusedWithAWarning) {
  struct Case {
    const char* why;
    Ptr<RenderTexture> first, second;
  };
  const Case cases[] = {
      {"their sizes differ", Picture("Big", 16), Picture("Small", 8)},
      {"one is multisampled", Picture("Plain"), Picture("Smooth", 16, 4)},
  };
  for (const Case& c : cases) {
    auto before = Target(16, 1, 0);
    RenderTexture::SetActive(before.get());
    Warnings warnings;
    auto set = New<RenderTargetSet>(c.first, c.second);
    EXPECT_FALSE(RenderTargetSet::SetActive(*set)) << c.why;
    EXPECT_TRUE(set->Refused()) << c.why;
    EXPECT_FALSE(set->Create()) << "a refused pair stays refused";
    ASSERT_EQ(warnings.lines.size(), 1u) << c.why;
    EXPECT_NE(warnings.lines[0].find(c.why), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[0].find(c.first->name), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(RenderTexture::Active(), before.get()) << "the target stays where it was";
    EXPECT_TRUE(Gpu::Device().CacheMatchesGl()) << c.why;
  }
}

}  // namespace
