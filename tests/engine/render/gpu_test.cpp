#include "engine/render/gpu.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_stream.h"
#include "offscreen_fixture.h"

namespace {

using GpuTest = render_testing::OffscreenTest;

TEST_F(GpuTest, SkipsRedundantStateAndStaysInStepWithGl) {
  Gpu& gpu = Gpu::Device();
  RenderState opaque;
  RenderState transparent{BlendMode::Alpha, CompareFunc::LessEqual, false, CullMode::Off, true};
  std::uint32_t textures[2] = {gpu.CreateTexture(), gpu.CreateTexture()};

  auto frame = [&] {
    gpu.Viewport({0, 0, 64, 32});
    gpu.SetRenderState(opaque);
    gpu.BindTexture(0, TextureTarget::Texture2D, textures[0]);
    gpu.BindTexture(1, TextureTarget::Texture2D, textures[1]);
    gpu.SetRenderState(transparent);
    gpu.Scissor({4, 4, 8, 8});
    gpu.Scissor({});
  };
  frame();
  ASSERT_TRUE(gpu.CacheMatchesGl());
  gpu.ResetStats();
  frame();
  // The second frame changes only what differs within it: opaque ↔ transparent state and the
  // scissor switch.
  GpuStats second = gpu.Stats();
  EXPECT_TRUE(gpu.CacheMatchesGl());
  gpu.ResetStats();
  frame();
  EXPECT_EQ(gpu.Stats().stateChanges, second.stateChanges);
  EXPECT_GT(gpu.Stats().skippedChanges, 0u);
  // Opaque and transparent differ in blending, depth writes and culling (3 switches each way);
  // the scissor goes on and off, its rectangle already set.
  EXPECT_EQ(second.stateChanges, 3u + 3u + 2u);

  for (auto t : textures) gpu.DeleteTexture(t);
  EXPECT_TRUE(gpu.CacheMatchesGl());
}

TEST_F(GpuTest, AnUploadReachesItsTextureWhenAnotherUnitIsActive) {
  Gpu& gpu = Gpu::Device();
  std::uint32_t page = gpu.CreateTexture(), other = gpu.CreateTexture();
  gpu.BindTextureForUpload(TextureTarget::Texture2D, page);
  gpu.BindTexture(0, TextureTarget::Texture2D, other);  // unit 0 is now the active one
  gpu.BindTextureForUpload(TextureTarget::Texture2D, page);
  // What an upload writes to now is the texture bound on the active unit.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<std::uint32_t>(bound), page);
  EXPECT_TRUE(gpu.CacheMatchesGl());
  gpu.DeleteTexture(page);
  gpu.DeleteTexture(other);
}

TEST_F(GpuTest, DeletingABoundObjectForgetsIt) {
  Gpu& gpu = Gpu::Device();
  std::uint32_t a = gpu.CreateTexture();
  gpu.BindTexture(2, TextureTarget::Texture2D, a);
  gpu.DeleteTexture(a);
  std::uint32_t b = gpu.CreateTexture();  // GL may hand out the same name again
  gpu.BindTexture(2, TextureTarget::Texture2D, b);
  glActiveTexture(GL_TEXTURE2);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<std::uint32_t>(bound), b);
  gpu.InvalidateState();
  gpu.DeleteTexture(b);
}

TEST(GpuWithoutGl, EveryCallIsANoOpWithDistinctNames) {
  Gpu& gpu = Gpu::Device();
  gpu.Start(false);
  std::uint32_t a = gpu.CreateTexture(), b = gpu.CreateBuffer();
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  gpu.ResetStats();
  gpu.BindTexture(0, TextureTarget::Texture2D, a);
  gpu.SetRenderState({});
  gpu.Clear(true, true);
  gpu.DrawTriangles(6, false, 0);
  EXPECT_EQ(gpu.Stats().drawCalls, 1u);
  EXPECT_EQ(gpu.Stats().triangles, 2u);
  EXPECT_TRUE(gpu.CacheMatchesGl());
}

// Meshes drawn on one context and kept while that context goes and another starts: one drawn
// again uploads itself again on the new context; one dropped leaves the new context's objects
// alone (GL names start over in each context, so its old names may name them).
TEST_F(GpuTest, MeshesKeptAcrossANewContextUploadAgainAndDeleteNothingOfIt) {
  auto triangle = [] {
    auto mesh = New<Mesh>();
    const glm::vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(corners);
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2}, 0);
    return mesh;
  };
  auto boundVertexArray = [](Mesh& mesh) -> GLint {
    int count = 0;
    std::uint32_t first = 0;
    bool wide = false;
    if (!mesh.BindForDraw(0, &count, &first, &wide)) return -1;
    GLint vao = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    return vao;
  };

  std::string error;
  std::unique_ptr<platform::OffscreenContext> first = platform::OffscreenContext::Open(&error);
  ASSERT_NE(first, nullptr) << error;
  first->MakeCurrent();
  Gpu::Device().Start(true);
  Ptr<Mesh> kept = triangle(), dropped = triangle();
  ASSERT_GT(boundVertexArray(*kept), 0);
  ASSERT_GT(boundVertexArray(*dropped), 0);
  const std::uint32_t generation = Gpu::Device().Generation();

  Gpu::Device().Start(false);
  first.reset();
  std::unique_ptr<platform::OffscreenContext> second = platform::OffscreenContext::Open(&error);
  ASSERT_NE(second, nullptr) << error;
  second->MakeCurrent();
  Gpu::Device().Start(true);
  EXPECT_NE(Gpu::Device().Generation(), generation);

  Ptr<Mesh> fresh = triangle(), fresh2 = triangle();
  const GLint freshVaos[] = {boundVertexArray(*fresh), boundVertexArray(*fresh2)};
  const GLint keptVao = boundVertexArray(*kept);
  ASSERT_GT(keptVao, 0);
  EXPECT_TRUE(glIsVertexArray(static_cast<GLuint>(keptVao)));
  for (GLint vao : freshVaos) {
    ASSERT_GT(vao, 0);
    EXPECT_NE(keptVao, vao);
  }

  dropped = nullptr;
  for (GLint vao : freshVaos) EXPECT_TRUE(glIsVertexArray(static_cast<GLuint>(vao))) << vao;
  EXPECT_EQ(boundVertexArray(*fresh), freshVaos[0]);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  kept = fresh = fresh2 = nullptr;
  Gpu::Device().Start(false);
  second.reset();
  std::string sharedError;
  render_testing::SharedContext(&sharedError)->MakeCurrent();
  Gpu::Device().Start(true);
}

constexpr const char* kFlatShader = R"(#pass Main
#vertex
void main() { gl_Position = _MatrixVP * vec4(a_Position, 1.0); }
#fragment
precision mediump float;
out vec4 color;
void main() { color = vec4(1.0); }
)";

// Shaders, textures, render textures and vertex streams made on one context and kept while
// another starts: those dropped there leave the new context's objects of the same numbers
// alone, and a kept shader or readable texture used again makes itself anew on the new context.
TEST_F(GpuTest, TexturesAndStreamsKeptAcrossANewContextDeleteNothingOfIt) {
  auto shader = [] {
    std::string error;
    Ptr<Shader> made = Shader::FromSource("Test/Flat", kFlatShader, &error);
    EXPECT_TRUE(made && !made->IsStandIn()) << error;
    EXPECT_NE(made->Program(0, 0)->program, 0u);
    return made;
  };
  struct Vertex {
    float x, y;
  };
  auto streamed = [] {
    auto stream = std::make_unique<VertexStream>(
        std::initializer_list<VertexAttribute>{{kSlotPosition, 2, AttributeType::Float, 0}},
        static_cast<std::uint32_t>(sizeof(Vertex)));
    const Vertex corners[] = {{0, 0}, {1, 0}, {0, 1}};
    const std::uint32_t indices[] = {0, 1, 2};
    stream->Upload(corners, 3, indices);
    return stream;
  };
  auto texture = [] {
    auto t = New<Texture2D>(4, 4);
    t->Apply(false, false);
    return t;
  };
  auto target = [] {
    RenderTextureDescriptor d;
    d.width = d.height = 8;
    auto t = New<RenderTexture>(d);
    EXPECT_TRUE(t->Create());
    return t;
  };

  std::string error;
  std::unique_ptr<platform::OffscreenContext> first = platform::OffscreenContext::Open(&error);
  ASSERT_NE(first, nullptr) << error;
  first->MakeCurrent();
  Gpu::Device().Start(true);
  Ptr<Shader> keptShader = shader(), droppedShader = shader();
  Ptr<Texture2D> kept = texture(), dropped = texture();
  Ptr<RenderTexture> droppedTarget = target();
  auto droppedStream = streamed();
  ASSERT_NE(dropped->GlName(), 0u);

  Gpu::Device().Start(false);
  first.reset();
  std::unique_ptr<platform::OffscreenContext> second = platform::OffscreenContext::Open(&error);
  ASSERT_NE(second, nullptr) << error;
  second->MakeCurrent();
  Gpu::Device().Start(true);

  // The new context's first objects take the numbers the old one's had.
  Ptr<Shader> freshShaders[] = {shader(), shader()};
  Ptr<Texture2D> fresh[] = {texture(), texture(), texture(), texture()};
  Ptr<RenderTexture> freshTarget = target();
  auto freshStream = streamed();
  GLint freshVao = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &freshVao);
  ASSERT_GT(freshVao, 0);

  dropped = nullptr;
  droppedTarget = nullptr;
  droppedStream = nullptr;
  droppedShader = nullptr;
  for (const Ptr<Shader>& f : freshShaders) {
    const std::uint32_t program = f->Program(0, 0)->program;
    EXPECT_TRUE(glIsProgram(program)) << program;
    EXPECT_NE(keptShader->Program(0, 0)->program, program);
  }
  EXPECT_TRUE(glIsProgram(keptShader->Program(0, 0)->program));
  for (const Ptr<Texture2D>& t : fresh) EXPECT_TRUE(glIsTexture(t->GlName())) << t->GlName();
  EXPECT_TRUE(glIsTexture(freshTarget->GlName()));
  EXPECT_TRUE(glIsFramebuffer(freshTarget->DrawFramebuffer()));
  EXPECT_TRUE(glIsVertexArray(static_cast<GLuint>(freshVao)));

  kept->PrepareForSampling();
  EXPECT_TRUE(glIsTexture(kept->GlName()));
  for (const Ptr<Texture2D>& t : fresh) EXPECT_NE(kept->GlName(), t->GlName());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  kept = nullptr;
  keptShader = nullptr;
  for (Ptr<Shader>& f : freshShaders) f = nullptr;
  for (Ptr<Texture2D>& t : fresh) t = nullptr;
  freshTarget = nullptr;
  freshStream = nullptr;
  Gpu::Device().Start(false);
  second.reset();
  std::string sharedError;
  render_testing::SharedContext(&sharedError)->MakeCurrent();
  Gpu::Device().Start(true);
}

TEST_F(GpuTest, EachFramebufferKeepsItsLastWriteThroughBindsAndDeletes) {
  // Without GL: the device keeps its bookkeeping the same way.
  Gpu& gpu = Gpu::Device();
  gpu.Start(false);
  const std::uint32_t a = gpu.CreateFramebuffer(), b = gpu.CreateFramebuffer();
  gpu.BindFramebuffer(a);
  EXPECT_EQ(gpu.LastWriteTo(a), 0u) << "nothing drawn yet";
  gpu.Clear(true, true);
  const std::uint64_t cleared = gpu.WriteSerial();
  EXPECT_EQ(gpu.LastWriteTo(a), cleared);
  // Drawing into another target, by either bind, leaves the first one's mark as it was.
  gpu.BindDrawFramebuffer(b);
  gpu.DrawTriangles(3, false, 0);
  gpu.BindFramebuffer(a);
  gpu.BindFramebuffer(b);
  gpu.DrawTriangles(3, false, 0);
  EXPECT_EQ(gpu.LastWriteTo(a), cleared);
  EXPECT_EQ(gpu.LastWriteTo(b), gpu.WriteSerial());
  gpu.BindFramebuffer(a);
  gpu.DrawTriangles(3, false, 0);
  EXPECT_EQ(gpu.LastWriteTo(a), gpu.WriteSerial());
  EXPECT_LT(gpu.LastWriteTo(b), gpu.WriteSerial());
  // A deleted framebuffer's name starts again blank; a write while the binding is unknown may
  // have gone anywhere.
  gpu.DeleteFramebuffer(b);
  EXPECT_EQ(gpu.LastWriteTo(b), 0u);
  gpu.InvalidateState();
  gpu.Clear(true, false);
  EXPECT_EQ(gpu.LastWriteTo(b), gpu.WriteSerial());
  EXPECT_EQ(gpu.LastWriteTo(a), gpu.WriteSerial());
  gpu.Start(true);
}

}  // namespace
