/*
 * Lays quads on the ground and draws them as one mesh. `LateUpdate` only marks the shadow due; a
 * camera starting to draw, or a read of the vertices or colours, then runs `RefreshShadow`, which
 * builds the mesh if there is none, moves the patches and uploads. Patches write through
 * references into the arrays of their `GroundShadow`, so they must not outlive it.
 */
#include "render/shadows/ground_shadow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/ray_tracer.h"

REFLECT(GroundShadow, Component);

namespace {
// The shortest turn between two directions of whatever length. A near-zero vector gives no turn,
// as normalising it would divide by zero.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
  return glm::rotation(from / lf, to / lt);
}

uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

// ---- PatchMesh

PatchMesh::PatchMesh(int index, std::vector<glm::vec3>& vertices, std::vector<glm::u8vec4>& colors,
                     std::vector<uint32_t>& triangles, std::vector<glm::vec2>& uv, glm::vec2 uvx)
    : index(index), vertices(vertices), colors(colors) {
  // The arrays must already have room for this patch, as nothing here grows them. Patch 1 fills
  // vertices 4 to 7 and indices 6 to 11.
  size_t v = static_cast<size_t>(index) * vertexCount;
  size_t t = static_cast<size_t>(index) * trianglesCount;
  uv[v] = {uvx.x, 0};
  uv[v + 1] = {uvx.x, 1};
  uv[v + 2] = {uvx.y, 0};
  uv[v + 3] = {uvx.y, 1};
  auto k = static_cast<uint32_t>(v);
  // Two triangles sharing the diagonal k+1, k+2, both wound the same way.
  const uint32_t order[trianglesCount] = {k + 2, k + 1, k, k + 1, k + 2, k + 3};
  std::copy(order, order + trianglesCount, triangles.begin() + static_cast<std::ptrdiff_t>(t));
}

void PatchMesh::Update(glm::u8vec4 color, const glm::vec3& startRight, const glm::vec3& startLeft,
                       const glm::vec3& endRight, const glm::vec3& endLeft) {
  size_t v = static_cast<size_t>(index) * vertexCount;
  vertices[v] = startRight;
  vertices[v + 1] = startLeft;
  vertices[v + 2] = endRight;
  vertices[v + 3] = endLeft;
  std::fill(colors.begin() + static_cast<std::ptrdiff_t>(v),
            colors.begin() + static_cast<std::ptrdiff_t>(v + vertexCount), color);
}

// ---- ShadowPatch

ShadowPatch::ShadowPatch(int index, std::vector<glm::vec3>& vertices,
                         std::vector<glm::u8vec4>& colors, std::vector<uint32_t>& triangles,
                         std::vector<glm::vec2>& uv, float width, float length, glm::vec2 uvx,
                         glm::vec2 part)
    : PatchMesh(index, vertices, colors, triangles, uv, uvx) {
  // Half sizes about the centre: a caster 2 wide with `part.x` 0.5 gives w = 0.5, a patch 1 wide.
  float w = part.x * width / 2, l = part.y * length / 2;
  startRight = {w, 0, -l};
  startLeft = {w, 0, l};
  endRight = {-w, 0, -l};
  endLeft = {-w, 0, l};
}

void ShadowPatch::Update() {
  SceneObject* root = rootTransform.get();
  SceneObject* caster = casterTransform.get();
  if (!root || !caster) return;
  origin = caster->Position() + root->Rotation() * localPosition;
  vehicle::TraceResult hit;
  // Starts one unit above the origin, so ground slightly higher than the origin is still met.
  glm::dvec3 from = glm::dvec3(origin + glm::vec3(0, 1, 0));
  glm::dvec3 to = glm::dvec3(origin + lightDirection * maxDistance);
  if (rayTracer && rayTracer->RayTrace(from, to, hit)) {
    Update(glm::vec3(hit.point), glm::vec3(hit.normal));
  } else {
    Update(glm::vec3(1) * maxDistance, {0, 1, 0});
  }
}

void ShadowPatch::Update(const glm::vec3& hit, const glm::vec3& normal) {
  SceneObject* root = rootTransform.get();
  SceneObject* caster = casterTransform.get();
  if (!root || !caster) return;
  glm::quat tilt = FromTo({0, 1, 0}, normal);
  currentDistance = glm::length(hit - origin);
  // Strength falls linearly with distance and with the ground's slope. With `maxDistance` 2, a hit
  // 0.5 away, `alpha` 0.8 and level ground it is 0.8 × 0.75 = 0.6, stored as 153.
  float fade = maxDistance > 0 ? std::clamp(1 - currentDistance / maxDistance, 0.f, 1.f) : 0.f;
  float v = alpha * fade * normal.y;
  uint8_t c = Channel(v);
  glm::vec3 heading = caster->Rotation() * shadowForward;
  // Only the heading counts: without its height the caster's pitch and roll do not turn the patch.
  heading.y = 0;
  glm::quat yaw = FromTo(shadowForward, heading);
  // Read from the right: turn to the heading, tilt to the ground, then go from world to the root's
  // space, where the mesh's vertices live.
  glm::quat r = glm::inverse(root->Rotation()) * tilt * yaw;
  glm::vec3 centre = root->InverseTransformPoint(hit);
  PatchMesh::Update({c, c, c, c}, centre + r * startRight, centre + r * startLeft,
                    centre + r * endRight, centre + r * endLeft);
}

// ---- GroundShadow

GroundShadow::GroundShadow() = default;
GroundShadow::~GroundShadow() = default;

// The patch gets the tracer held now; assigning `rayTracer` later does not reach it.
// `casterTransform` is left to the caller, and until it is set the patch's `Update` does nothing.
std::unique_ptr<ShadowPatch> GroundShadow::MakePatch(int index, float width, float length,
                                                     glm::vec2 uvx, glm::vec2 part) {
  auto patch = std::make_unique<ShadowPatch>(index, vertices_, colors_, triangles_, uv_, width,
                                             length, uvx, part);
  patch->rootTransform = GameObject();
  patch->rayTracer = rayTracer;
  return patch;
}

void GroundShadow::CreateMeshAndPatches() {
  int count = PatchesCount();
  mesh_ = New<Mesh>();
  mesh_->name = "GroundShadow";
  // The arrays get their full size before `CreateShadowPatches`, because each patch writes its
  // texture coordinates and indices while being constructed. Two patches need 8 vertices and 12
  // indices.
  vertices_.assign(static_cast<size_t>(count) * PatchMesh::vertexCount, glm::vec3(0));
  uv_.assign(vertices_.size(), glm::vec2(0));
  colors_.assign(vertices_.size(), glm::u8vec4(0));
  triangles_.assign(static_cast<size_t>(count) * PatchMesh::trianglesCount, 0);
  CreateShadowPatches();
  Upload(true);
  if (auto* renderer = GameObject()->GetComponent<MeshRenderer>()) renderer->mesh = mesh_;
}

// Normals, texture coordinates and indices stay the same after the build, so later refreshes send
// only positions and colours, the latter turned from bytes to 0..1.
void GroundShadow::Upload(bool all) {
  std::vector<glm::vec4> colors(colors_.size());
  for (size_t i = 0; i < colors_.size(); ++i) colors[i] = glm::vec4(colors_[i]) / 255.f;
  mesh_->SetVertices(vertices_);
  mesh_->SetColors(colors);
  if (all) {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0, 1, 0));
    mesh_->SetNormals(normals);
    mesh_->SetUVs(0, uv_);
    mesh_->SetTriangles(std::span<const uint32_t>(triangles_), 0, false);
  }
  // A fixed box in local space, not worked out from the vertices.
  mesh_->SetBounds(Bounds::FromMinMax(glm::vec3(-1.5f), glm::vec3(1.5f)));
}

void GroundShadow::UpdateShadowPatches() {
  if (bodyShadow) bodyShadow->Update();
  if (sunShadow && sun.get()) sunShadow->Update();
}

void GroundShadow::RefreshShadow() {
  if (!mesh_) CreateMeshAndPatches();
  UpdateShadowPatches();
  Upload(false);
}

void GroundShadow::RefreshIfDue() {
  if (!due_) return;
  // Cleared first, so several cameras drawing in one frame place the shadow once.
  due_ = false;
  RefreshShadow();
}

void GroundShadow::LateUpdate() {
  due_ = true;
}

void GroundShadow::OnEnable() {
  Camera::AnyCameraDrawing() += {this, &GroundShadow::RefreshIfDue};
}

void GroundShadow::OnDisable() {
  Camera::AnyCameraDrawing() -= {this, &GroundShadow::RefreshIfDue};
  due_ = false;
  // The renderer is emptied only if it still shows this mesh; one given to it by other code stays.
  if (auto* renderer = GameObject()->GetComponent<MeshRenderer>();
      renderer && renderer->mesh == mesh_) {
    renderer->mesh = nullptr;
  }
  mesh_ = nullptr;
  bodyShadow.reset();
  sunShadow.reset();
}
