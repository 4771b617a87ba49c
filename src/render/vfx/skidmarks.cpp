#include "render/vfx/skidmarks.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"

REFLECT(WheelSkidmarkRenderer, Component, FIELD(PatchesCount), FIELD(material));
REFLECT(WheelSkidmark, Component, FIELD(PatchIndex));

// --- PatchMesh ---

PatchMesh::PatchMesh(int index, std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colors,
                     std::vector<glm::vec2>& uv, std::vector<std::uint32_t>& triangles,
                     glm::vec2 uvx)
    : index_(index), vertices_(&vertices), colors_(&colors) {
  auto v = static_cast<size_t>(index * vertexCount);
  uv[v] = {uvx.x, 0};
  uv[v + 1] = {uvx.x, 1};
  uv[v + 2] = {uvx.y, 0};
  uv[v + 3] = {uvx.y, 1};
  auto t = static_cast<size_t>(index * trianglesCount);
  auto b = static_cast<std::uint32_t>(v);
  const std::uint32_t tri[] = {b + 2, b + 1, b, b + 1, b + 2, b + 3};
  std::copy(std::begin(tri), std::end(tri), triangles.begin() + static_cast<std::ptrdiff_t>(t));
}

void PatchMesh::Update(const glm::vec4& color, const glm::vec3& startRight,
                       const glm::vec3& startLeft, const glm::vec3& endRight,
                       const glm::vec3& endLeft) {
  auto v = static_cast<size_t>(index_ * vertexCount);
  (*vertices_)[v] = startRight;
  (*vertices_)[v + 1] = startLeft;
  (*vertices_)[v + 2] = endRight;
  (*vertices_)[v + 3] = endLeft;
  for (size_t i = 0; i < 4; ++i) (*colors_)[v + i] = color;
}

glm::vec4 QuantizedColor(float v) {
  float c = std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;  // ties to even
  return glm::vec4(c);
}

// --- WheelSkidmarkRenderer::Patch ---

namespace {

glm::vec3 DirectionOrZero(const glm::vec3& d) {
  float len = glm::length(d);
  return len > 0.00001f ? d / len : glm::vec3(0);
}

bool IsZero(const glm::vec3& v) {
  return glm::length(v) <= std::numeric_limits<float>::epsilon();
}

}  // namespace

void WheelSkidmarkRenderer::Patch::Update(const PatchEdge& edge, const PatchEdge& startEdge) {
  edge_ = edge;
  startEdge_ = startEdge;
  direction_ = DirectionOrZero(edge.Left - startEdge.Left);
  Write();
}

bool WheelSkidmarkRenderer::Patch::Update(const PatchEdge& edge) {
  glm::vec3 d = DirectionOrZero(edge.Left - edge_.Left);
  bool zeroOld = IsZero(direction_), zeroNew = IsZero(d);
  if (zeroOld != zeroNew) return false;
  if (!zeroOld) {
    float lengths = glm::length(direction_) * glm::length(d);
    if (lengths >= 1e-15f) {
      float c = std::clamp(glm::dot(direction_, d) / lengths, -1.0f, 1.0f);
      if (glm::degrees(std::acos(c)) >= 8.0f) return false;
    }
  }
  edge_ = edge;
  Write();
  return true;
}

void WheelSkidmarkRenderer::Patch::Write() {
  PatchMesh::Update(QuantizedColor(startEdge_.Intensity), startEdge_.Right, startEdge_.Left,
                    edge_.Right, edge_.Left);
}

// --- WheelSkidmarkRenderer ---

void WheelSkidmarkRenderer::Start() {
  int n = std::max(PatchesCount, 1);
  PatchesCount = n;
  vertices_.assign(static_cast<size_t>(n * PatchMesh::vertexCount), glm::vec3(0));
  colors_.assign(vertices_.size(), glm::vec4(0));
  uv_.assign(vertices_.size(), glm::vec2(0));
  triangles_.assign(static_cast<size_t>(n * PatchMesh::trianglesCount), 0);
  patches_.clear();
  patches_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) patches_.emplace_back(i, vertices_, colors_, uv_, triangles_);
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0, 1, 0));
  mesh_ = New<Mesh>();
  mesh_->name = "WheelSkidmarks";
  mesh_->SetVertices(vertices_);
  mesh_->SetNormals(normals);
  mesh_->SetColors(colors_);
  mesh_->SetUVs(0, uv_);
  mesh_->SetTriangles(std::span<const std::uint32_t>(triangles_));
  mesh_->SetBounds({glm::vec3(0), glm::vec3(5000)});
  mesh_->Upload();
  SceneObject* self = GameObject();
  self->SetPosition(glm::vec3(0));
  self->SetRotation(glm::quat(1, 0, 0, 0));
  MeshRenderer* r = self->GetComponent<MeshRenderer>();
  if (!r) r = self->AddComponent<MeshRenderer>().get();
  r->mesh = mesh_;
  r->material = material;
  r->castShadows = false;
  r->useReflectionProbes = false;
  renderer_ = r;
  started_ = true;
}

int WheelSkidmarkRenderer::FindNextPatch() {
  for (int i = 1; i < PatchesCount; ++i) {
    int candidate = (lastFoundPatchIndex_ + i) % PatchesCount;
    bool used = std::any_of(wheels_.begin(), wheels_.end(), [&](const Ref<WheelSkidmark>& w) {
      return w.get() && w->PatchIndex == candidate;
    });
    if (used) continue;
    lastFoundPatchIndex_ = candidate;
    return candidate;
  }
  throw std::runtime_error("Not enough patches");
}

void WheelSkidmarkRenderer::Mark(WheelSkidmark* wheel, const std::optional<PatchEdge>& edge) {
  if (!started_ || !wheel) return;
  if (std::none_of(wheels_.begin(), wheels_.end(),
                   [&](const Ref<WheelSkidmark>& w) { return w.get() == wheel; })) {
    // The wheels of cars that are gone make room.
    std::erase_if(wheels_, [](const Ref<WheelSkidmark>& w) { return !w.get(); });
    wheels_.emplace_back(wheel);
  }
  if (!edge) {
    wheel->LastEdge.reset();
    return;
  }
  if (wheel->LastEdge && glm::distance(wheel->LastEdge->Left, edge->Left) < 0.1f) return;
  try {
    if (wheel->LastEdge) {
      Patch& current = patches_[static_cast<size_t>(wheel->PatchIndex)];
      if (!current.Update(*edge)) {
        int next = FindNextPatch();
        wheel->PatchIndex = next;
        patches_[static_cast<size_t>(next)].Update(*edge, *wheel->LastEdge);
      }
      meshDirty_ = true;
    } else {
      int next = FindNextPatch();
      wheel->PatchIndex = next;
      patches_[static_cast<size_t>(next)].Update(*edge, *edge);
    }
  } catch (const std::runtime_error& e) {
    Log::Warning(e.what());
    return;
  }
  wheel->LastEdge = edge;
}

void WheelSkidmarkRenderer::LateUpdate() {
  if (!started_ || !meshDirty_ || !mesh_) return;
  mesh_->SetVertices(vertices_);
  mesh_->SetColors(colors_);
  mesh_->SetBounds({glm::vec3(0), glm::vec3(5000)});
  meshDirty_ = false;
}

void WheelSkidmarkRenderer::OnDestroy() {
  wheels_.clear();
  mesh_ = nullptr;
}

// --- WheelSkidmark ---

void WheelSkidmark::Init(CarSource car, int wheel, Ptr<Material> material) {
  car_ = std::move(car);
  wheel_ = wheel;
  material_ = std::move(material);
}

void WheelSkidmark::Start() {
  if (renderer_.get()) return;
  Scene* scene = GameObject()->GetScene();
  Ref<WheelSkidmarkRenderer>& shared = sharedRenderers_[car_.drift ? 1 : 0];
  WheelSkidmarkRenderer* r = shared.get();
  if (!r || r->GameObject()->GetScene() != scene) {
    Ptr<SceneObject> o = SceneObject::Create("WheelSkidmarkRenderer");
    o->SetLayer(GameObject()->Layer());
    // Made in the active scene; moved into the wheel's own when that is another.
    if (scene && o->GetScene() != scene) {
      if (Scene* active = o->GetScene()) active->RemoveRoot(o.get());
      scene->AddRoot(o);
    }
    Ptr<WheelSkidmarkRenderer> made = o->AddComponent<WheelSkidmarkRenderer>();
    made->material = material_;
    made->PatchesCount = car_.drift ? 250 : 8;
    r = made.get();
    shared = r;
  }
  renderer_ = r;
}

std::optional<WheelSkidmarkRenderer::PatchEdge> WheelSkidmark::CurrentEdge() const {
  vehicle::Vehicle* car = car_.car ? car_.car() : nullptr;
  if (!car) return std::nullopt;
  const vehicle::WheelReading& w = car->Wheel(wheel_);
  float s = w.skidVolume;
  if (s <= 0.05f || !w.patch.contact) return std::nullopt;
  const vehicle::ContactPatch& p = w.patch;
  float t = car_.trackPosition ? car_.trackPosition() : 0;
  glm::vec3 o = t != 0 && car_.bodyPosition ? car_.bodyPosition() - glm::vec3(t, 0, 0)
                                            : p.centre - (p.left + p.right) * 0.5f;
  return WheelSkidmarkRenderer::PatchEdge{p.left + o, p.right + o, s};
}

void WheelSkidmark::Update() {
  if (WheelSkidmarkRenderer* r = renderer_.get()) r->Mark(this, CurrentEdge());
}

void WheelSkidmark::OnDestroy() {
  car_ = {};
  material_ = nullptr;
  renderer_ = nullptr;
}
