/*
 * Draws indexed triangles with one material pass at a time: it picks the program, sets the fixed
 * state, uploads the uniforms that changed and issues the draw through the `Gpu` device. A single
 * `State`, built on first use, holds the camera, the per-draw values and the blit's own mesh and
 * material. Mesh draws, raw vertex array draws and blits all end in `DrawBound`, which expects the
 * vertex array to be bound already. The camera must be set before the draws that need it, because
 * a draw refreshes only the object matrices. A blit borrows the camera and the active target and
 * puts both back.
 */
#include "engine/render/graphics.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/pass_switch.h"
#include "engine/render/property_block.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace {

// The vertex stage still goes through the matrices, so the copy covers the target only because
// `BlitOver` sets view, projection and model to identity.
constexpr std::string_view kBlitCopySource = R"(#pass Copy
#ztest always
#zwrite off
#cull off
#vertex
out vec2 uv;
void main() {
  uv = a_UV0;
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0));
}
#fragment
precision mediump float;
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 color;
void main() { color = texture(_MainTex, uv); }
)";

// The names are turned into ids once, when `State` is built, so that a draw looks values up by
// integer.
struct BuiltIns {
  int objectToWorld = ShaderPropertyId("_ObjectToWorld");
  int worldToObject = ShaderPropertyId("_WorldToObject");
  int view = ShaderPropertyId("_MatrixV");
  int projection = ShaderPropertyId("_MatrixP");
  int viewProjection = ShaderPropertyId("_MatrixVP");
  int cameraPosition = ShaderPropertyId("_WorldSpaceCameraPos");
  int mainTex = ShaderPropertyId("_MainTex");
  int bumpMap = ShaderPropertyId("_BumpMap");
  int normalMap = ShaderPropertyId("_NormalMap");
};

struct State {
  BuiltIns ids;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  PropertyBlock builtIns;  // camera and draw values, set in place each draw
  // Handed to a blit's draws as the overrides, so the source outranks a `_MainTex` that the
  // material already has.
  PropertyBlock blitValues;
  // Scratch for one uniform at a time; the next `Pack` overwrites it.
  std::vector<float> packed = std::vector<float>(4096);
  Ptr<Mesh> fullscreenTriangle;
  Ptr<Material> blitCopy;
};

State& S() {
  static State state;
  return state;
}

// The first block that has the id wins, whatever the value's type: a mistyped value hides a
// fitting one further down, and the callers then fall back to zero, identity or a default texture.
// The result points into the block that held it; null means that no block had it.
const PropertyValue* Lookup(int id, const PropertyBlock* overrides, const PropertyBlock& material,
                            const PropertyBlock& defaults) {
  const State& s = S();
  if (const PropertyValue* v = s.builtIns.Find(id)) return v;
  if (overrides) {
    if (const PropertyValue* v = overrides->Find(id)) return v;
  }
  if (const PropertyValue* v = material.Find(id)) return v;
  if (const PropertyValue* v = Shader::Globals().Find(id)) return v;
  return defaults.Find(id);
}

// Element k of a value as a vector: a float is (x, 0, 0, 0); arrays give their items.
glm::vec4 Element(const PropertyValue* v, int k) {
  if (!v) return glm::vec4(0.0f);
  switch (v->type) {
    case PropertyType::Float:
      return k == 0 ? glm::vec4(v->AsFloat(), 0, 0, 0) : glm::vec4(0.0f);
    case PropertyType::Vector:
      return k == 0 ? v->AsVector() : glm::vec4(0.0f);
    case PropertyType::VectorArray:
      return k < static_cast<int>(v->array.size()) ? v->array[static_cast<size_t>(k)]
                                                   : glm::vec4(0.0f);
    case PropertyType::Matrix:
      // Read as vectors, a matrix gives its four columns in turn.
      return k < 4 ? v->data[k] : glm::vec4(0.0f);
    case PropertyType::Texture:
      break;
  }
  return glm::vec4(0.0f);
}

// Writes the uniform's value into `out` in GL's layout; returns the number of floats.
int Pack(const ShaderUniform& u, const PropertyValue* v, float* out) {
  int n = 0;
  switch (u.glType) {
    // A missing or mistyped matrix becomes the identity rather than zero, so what it multiplies
    // stays as it was instead of collapsing to a point.
    case GL_FLOAT_MAT4: {
      glm::mat4 m = v && v->type == PropertyType::Matrix ? v->data : glm::mat4(1.0f);
      std::memcpy(out, &m[0][0], 64);
      return 16;
    }
    // Keeps the upper left 3×3 part, which drops the translation: nine packed floats, 36 bytes.
    case GL_FLOAT_MAT3: {
      glm::mat3 m = v && v->type == PropertyType::Matrix ? glm::mat3(v->data) : glm::mat3(1.0f);
      std::memcpy(out, &m[0][0], 36);
      return 9;
    }
    default:
      break;
  }
  // Integers and booleans fall under width 1 too: they travel as one float, and `Upload` casts
  // them back.
  int width = u.glType == GL_FLOAT_VEC2   ? 2
              : u.glType == GL_FLOAT_VEC3 ? 3
              : u.glType == GL_FLOAT_VEC4 ? 4
                                          : 1;
  // Elements past the end of the value are written as zeros, so the whole uniform is always
  // defined. A vec3 array of 2 given the single item (1, 2, 3, 4) becomes 1, 2, 3, 0, 0, 0, and n
  // is 6.
  for (int k = 0; k < u.count; ++k) {
    glm::vec4 e = Element(v, k);
    for (int c = 0; c < width; ++c) out[n++] = e[c];
  }
  return n;
}

// glUniform calls write to the program in use, so `DrawBound` selects the program before the
// uniforms are applied.
void Upload(const ShaderUniform& u, const float* p) {
  switch (u.glType) {
    case GL_FLOAT:
      glUniform1fv(u.location, u.count, p);
      break;
    case GL_FLOAT_VEC2:
      glUniform2fv(u.location, u.count, p);
      break;
    case GL_FLOAT_VEC3:
      glUniform3fv(u.location, u.count, p);
      break;
    case GL_FLOAT_VEC4:
      glUniform4fv(u.location, u.count, p);
      break;
    case GL_FLOAT_MAT3:
      glUniformMatrix3fv(u.location, 1, GL_FALSE, p);
      break;
    case GL_FLOAT_MAT4:
      glUniformMatrix4fv(u.location, 1, GL_FALSE, p);
      break;
    case GL_INT:
    case GL_BOOL:
      glUniform1i(u.location, static_cast<GLint>(p[0]));
      break;
    default:
      break;
  }
}

Texture* DefaultTexture(const ShaderUniform& u) {
  if (u.cube) return Cubemap::Black().get();
  const BuiltIns& ids = S().ids;
  if (u.propertyId == ids.bumpMap || u.propertyId == ids.normalMap)
    return Texture2D::FlatNormal().get();
  return Texture2D::White().get();
}

// Samplers are bound on every call and left to the device's cache to skip. Plain uniforms are
// compared with what this program was last given; GL keeps uniform values per program, so the copy
// stays right while other programs are used in between.
void ApplyUniforms(ShaderProgram& program, const PropertyBlock& material,
                   const PropertyBlock* overrides, const PropertyBlock& defaults) {
  Gpu& gpu = Gpu::Device();
  State& s = S();
  for (size_t i = 0; i < program.uniforms.size(); ++i) {
    const ShaderUniform& u = program.uniforms[i];
    const PropertyValue* v = Lookup(u.propertyId, overrides, material, defaults);
    if (u.unit >= 0) {
      Texture* t = v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
      // A 2D sampler cannot read a cube map nor the reverse, so a texture of the wrong kind is
      // replaced just like a missing one.
      if (!t || (t->Target() == TextureTarget::CubeMap) != u.cube) t = DefaultTexture(u);
      t->PrepareForSampling();
      gpu.BindTexture(u.unit, t->Target(), t->GlName());
      continue;
    }
    int n = Pack(u, v, s.packed.data());
    float* cached = program.cache.data() + u.cacheOffset;
    // The comparison is by bytes, so a value that differs only in representation, such as 0 and
    // -0, is uploaded again. Without the valid flag, a first value that happened to equal the
    // cache's initial content would never reach GL.
    if (program.cacheValid[i] && std::memcmp(cached, s.packed.data(), sizeof(float) * n) == 0)
      continue;
    std::memcpy(cached, s.packed.data(), sizeof(float) * n);
    program.cacheValid[i] = true;
    // Counted before the live check, so that headless runs report the same number of uploads.
    gpu.CountUniformUpload();
    if (gpu.Live()) Upload(u, s.packed.data());
  }
}

// Both matrices are written together so that they cannot disagree within a draw.
void SetDrawMatrices(const glm::mat4& model) {
  State& s = S();
  s.builtIns.SetMatrix(s.ids.objectToWorld, model);
  s.builtIns.SetMatrix(s.ids.worldToObject, glm::inverse(model));
}

Mesh& FullscreenTriangle() {
  State& s = S();
  if (!s.fullscreenTriangle) {
    s.fullscreenTriangle = New<Mesh>();
    s.fullscreenTriangle->name = "fullscreen triangle";
    // One triangle twice the size of the screen covers it without a diagonal seam. The UVs run
    // from 0 to 2 while x runs from -1 to 3, so at the screen's right edge, x = 1, u is exactly 1.
    const glm::vec3 positions[] = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    const glm::vec2 uvs[] = {{0, 0}, {2, 0}, {0, 2}};
    const std::uint32_t indices[] = {0, 2, 1};  // clockwise: the front
    s.fullscreenTriangle->SetVertices(positions);
    s.fullscreenTriangle->SetUVs(0, uvs);
    s.fullscreenTriangle->SetTriangles(std::span<const std::uint32_t>(indices));
  }
  return *s.fullscreenTriangle;
}

// Kept after the first blit, so the source is compiled once until `ForgetGpuObjects` drops it.
Material& BlitCopy() {
  State& s = S();
  if (!s.blitCopy) {
    std::string error;
    s.blitCopy = New<Material>(Shader::FromSource("Hidden/BlitCopy", kBlitCopySource, &error));
    s.blitCopy->name = "blit copy";
  }
  return *s.blitCopy;
}

// Draws with the vertex array that is bound. `fullScreen` ignores depth and faces, as blits do.
void DrawBound(int count, std::uint32_t firstIndex, bool wideIndices, const glm::mat4& model,
               Material& material, int pass, const PropertyBlock* overrides,
               bool fullScreen = false) {
  Gpu& gpu = Gpu::Device();
  Shader& shader = *material.GetShader();
  // An index outside the shader's passes falls back to the first pass.
  if (pass < 0 || pass >= shader.PassCount()) pass = 0;
  ShaderProgram* program = shader.Program(pass, material.KeywordMask());
  gpu.UseProgram(program->program);
  // A copy, so the full-screen changes below do not reach the shader's own pass state.
  RenderState state = shader.PassState(pass);
  if (fullScreen) {
    state.depthTest = CompareFunc::Always;
    state.depthWrite = false;
    state.cull = CullMode::Off;
  }
  gpu.SetRenderState(state);
  // The matrices must be in the built-in block before `ApplyUniforms` looks them up.
  SetDrawMatrices(model);
  ApplyUniforms(*program, material.Properties(), overrides, shader.Defaults());
  gpu.DrawTriangles(count, wideIndices, firstIndex);
}

}  // namespace

namespace Graphics {

void SetViewProjection(const glm::mat4& view, const glm::mat4& projection) {
  State& s = S();
  s.view = view;
  s.projection = projection;
  s.builtIns.SetMatrix(s.ids.view, view);
  s.builtIns.SetMatrix(s.ids.projection, projection);
  s.builtIns.SetMatrix(s.ids.viewProjection, projection * view);
  // The last column of the inverse view is the camera's place in the world. A view that shifts by
  // (0, 0, -5) gives (0, 0, 5, 1).
  glm::mat4 cameraToWorld = glm::inverse(view);
  s.builtIns.SetVector(s.ids.cameraPosition, cameraToWorld[3]);
}

const glm::mat4& View() {
  return S().view;
}

// Bottom and top are swapped to make y point down: in a 200 × 100 target, pixel (0, 0) maps to
// (-1, 1) and (200, 100) to (1, -1).
glm::mat4 PixelProjection(int width, int height) {
  return glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
}
const glm::mat4& Projection() {
  return S().projection;
}

void Clear(bool color, bool depth, const glm::vec4& colorValue) {
  Gpu& gpu = Gpu::Device();
  if (color) gpu.ClearColorValue(colorValue.r, colorValue.g, colorValue.b, colorValue.a);
  // GL confines a clear to the scissor rectangle, so the test is switched off to reach the whole
  // target. It stays off afterwards.
  gpu.Scissor({});
  gpu.Clear(color, depth);
}

void DrawIndexed(std::uint32_t vertexArray, int count, std::uint32_t firstIndex, bool wideIndices,
                 const glm::mat4& model, Material& material, int pass,
                 const PropertyBlock* overrides) {
  if (count <= 0) return;
  Gpu::Device().BindVertexArray(vertexArray);
  DrawBound(count, firstIndex, wideIndices, model, material, pass, overrides);
}

void DrawMeshNow(Mesh& mesh, const glm::mat4& model, Material& material, int pass, int subMesh,
                 const PropertyBlock* overrides) {
  // Asked once with the pass as given, before any sub-mesh is bound.
  if (const Shader* shader = material.GetShader().get(); shader && PassSwitch::Skips(*shader, pass))
    return;
  // For all sub-meshes of an empty mesh, last is -1 and the loop does not run.
  int first = subMesh < 0 ? 0 : subMesh;
  int last = subMesh < 0 ? mesh.SubMeshCount() - 1 : subMesh;
  for (int i = first; i <= last; ++i) {
    int count = 0;
    std::uint32_t firstIndex = 0;
    bool wide = false;
    if (mesh.BindForDraw(i, &count, &firstIndex, &wide))
      DrawBound(count, firstIndex, wide, model, material, pass, overrides);
  }
}

namespace {

// Draws `source` through the full-screen triangle into `destination`, over its whole picture or
// over `viewport` when one is given.
void BlitOver(Texture* source, RenderTexture* destination, Material* material, int pass,
              const IntRect* viewport) {
  State& s = S();
  // The source is prepared while the previous target is still active, before the destination takes
  // its place.
  if (source) source->PrepareForSampling();
  RenderTexture* previous = RenderTexture::Active();
  // Copies, not references: setting the identity camera below overwrites the originals.
  glm::mat4 view = s.view, projection = s.projection;
  // Making the destination active sets the viewport to all of it.
  RenderTexture::SetActive(destination);
  if (viewport) Gpu::Device().Viewport(*viewport);
  SetViewProjection(glm::mat4(1.0f), glm::mat4(1.0f));
  Material& m = material ? *material : BlitCopy();
  s.blitValues.SetTexture(s.ids.mainTex, Ptr<Texture>(source));
  Mesh& triangle = FullscreenTriangle();
  int passes = m.GetShader()->PassCount();
  // A negative pass runs every pass in order, each over the result of the one before in the same
  // destination.
  int first = pass < 0 ? 0 : pass, last = pass < 0 ? passes - 1 : pass;
  int count = 0;
  std::uint32_t firstIndex = 0;
  bool wide = false;
  for (int p = first; p <= last; ++p) {
    if (triangle.BindForDraw(0, &count, &firstIndex, &wide))
      DrawBound(count, firstIndex, wide, glm::mat4(1.0f), m, p, &s.blitValues, true);
  }
  // Drops the reference to the source, which the shared block would otherwise keep alive until the
  // next blit.
  s.blitValues.SetTexture(s.ids.mainTex, nullptr);
  SetViewProjection(view, projection);
  RenderTexture::SetActive(previous);
}

}  // namespace

void Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
  BlitOver(source, destination, material, pass, nullptr);
}

void BlitInto(Texture* source, RenderTexture* destination, const IntRect& viewport) {
  BlitOver(source, destination, nullptr, -1, &viewport);
}

// Only the two GPU-backed objects go; the camera and the property ids stay valid for the next
// start.
void ForgetGpuObjects() {
  State& s = S();
  s.fullscreenTriangle = nullptr;
  s.blitCopy = nullptr;
}

}  // namespace Graphics
