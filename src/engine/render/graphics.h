#pragma once
// Immediate drawing: meshes with a material pass, blits, clears and the values of the camera
// being drawn.
//
// Draws go to the active render texture (`RenderTexture::SetActive`) with the view and
// projection last set here. Each draw looks a uniform's value up in this order: the renderer's
// own per-draw values (`_ObjectToWorld`, `_MatrixVP`, ...), the caller's overrides, the
// material, the shader globals; a value found nowhere is zero, or a white texture.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

#include "engine/render/gpu.h"

class Material;
class Mesh;
class PropertyBlock;
class RenderTexture;
class Texture;
struct ShaderProgram;

namespace Graphics {

// The camera's matrices for the draws that follow; also sets `_WorldSpaceCameraPos`.
void SetViewProjection(const glm::mat4& view, const glm::mat4& projection);
const glm::mat4& View();
const glm::mat4& Projection();
// An orthographic projection in pixels of a `width` × `height` target: origin top left, y down.
glm::mat4 PixelProjection(int width, int height);

// Clears the active target.
void Clear(bool color, bool depth, const glm::vec4& colorValue = glm::vec4(0.0f));

// Draws one sub-mesh (or all, for -1) of `mesh` through `model` with one pass of `material`.
void DrawMeshNow(Mesh& mesh, const glm::mat4& model, Material& material, int pass = 0,
                 int subMesh = -1, const PropertyBlock* overrides = nullptr);

// Draws indices of a bound vertex array: for geometry that is not a Mesh (the 2D batcher).
void DrawIndexed(std::uint32_t vertexArray, int count, std::uint32_t firstIndex, bool wideIndices,
                 const glm::mat4& model, Material& material, int pass,
                 const PropertyBlock* overrides);

// Copies `source` into `destination` (null: the screen) through a full-screen triangle: with
// `material` (its `_MainTex` is the source) and its `pass`, or -1 for every pass; without a
// material a plain copy.
void Blit(Texture* source, RenderTexture* destination, Material* material = nullptr, int pass = -1);
// A plain copy of `source` stretched over `viewport` of `destination` (null: the screen), in its
// pixels; what lies outside the viewport is left as it was, unless `viewport` reaches past it.
void BlitInto(Texture* source, RenderTexture* destination, const IntRect& viewport);
// Lets go of the blit's own mesh and material, whose GL objects went with a context that is gone
// (the renderer calls it when it stops); they are made again on the next blit.
void ForgetGpuObjects();

}  // namespace Graphics
