#include "render/vfx/wheel_smoke.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "net/race_data.h"

REFLECT(SmokeOnStart, Component, FIELD(layers), FIELD(TimeToFade), OPTIONAL(FXRoot));
REFLECT(ProjectOnGround, Component);

namespace {

bool ReadFloat(const DataNode& node, const char* key, float& out, ParseContext& ctx) {
  const DataNode* v = node.Find(key);
  return !v || detail::ParseFloats(*v, &out, 1, ctx);
}

// A unit trail for a smoke layer without a mesh of its own: a bulging sheet from the wheel
// (z = 0) back to z = -1, from the ground (y = 0) up to y = 1, x across -0.5..0.5. Texture u runs
// along the trail, v up it; the second set holds the trail position, 1 at the wheel and 0 at the
// far end, which the shader turns into the smoke's age.
Ptr<Mesh> TrailMesh() {
  static Ptr<Mesh> mesh;
  if (mesh) return mesh;
  constexpr int kAcross = 6, kAlong = 8;
  std::vector<glm::vec3> pos, normals;
  std::vector<glm::vec2> uv0, uv1;
  std::vector<glm::vec4> colors;
  std::vector<std::uint16_t> indices;
  for (int j = 0; j <= kAlong; ++j) {
    float t = static_cast<float>(j) / kAlong;
    float z = -t;
    float grow = 0.45f + 0.55f * t;  // the puff widens as it drifts back
    for (int i = 0; i <= kAcross; ++i) {
      float a = std::numbers::pi_v<float> * static_cast<float>(i) / kAcross;
      float x = -0.5f * std::cos(a) * grow;
      float y = std::sin(a) * grow;
      pos.emplace_back(x, y, z);
      normals.push_back(glm::normalize(glm::vec3(x, y, 0.001f)));
      uv0.emplace_back(t, static_cast<float>(i) / kAcross);
      uv1.emplace_back(1 - t, 0);
      colors.emplace_back(1.0f);
    }
  }
  for (int j = 0; j < kAlong; ++j) {
    for (int i = 0; i < kAcross; ++i) {
      auto a = static_cast<std::uint16_t>(j * (kAcross + 1) + i);
      auto b = static_cast<std::uint16_t>(a + kAcross + 1);
      indices.insert(indices.end(),
                     {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                      static_cast<std::uint16_t>(b + 1)});
    }
  }
  mesh = New<Mesh>();
  mesh->name = "SmokeTrail";
  mesh->SetVertices(pos);
  mesh->SetNormals(normals);
  mesh->SetUVs(0, uv0);
  mesh->SetUVs(1, uv1);
  mesh->SetColors(colors);
  mesh->SetTriangles(std::span<const std::uint16_t>(indices));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

// --- RealWheelDataForSmoke ---

RealWheelDataForSmoke::RealWheelDataForSmoke(std::function<vehicle::Vehicle*()> car, int wheel,
                                             SceneObject* transform)
    : carSource_(std::move(car)), wheel_(wheel), source_(transform) {}

void RealWheelDataForSmoke::UpdateCaches() {
  car_ = carSource_ ? carSource_() : nullptr;
  transform_ = source_.get();
}

bool RealWheelDataForSmoke::IsReady() const {
  return transform_.get() != nullptr;
}

bool RealWheelDataForSmoke::IsSmoke() const {
  return car_ && car_->Wheel(wheel_).skidVolume > realtime::RaceData::kSmokeSkidVolume;
}

float RealWheelDataForSmoke::SpeedKMH() const {
  return car_ ? car_->SpeedKmh() : 0;
}

float RealWheelDataForSmoke::AngularVelocity() const {
  return car_ ? car_->Wheel(wheel_).angularVelocity : 0;
}

glm::vec3 RealWheelDataForSmoke::WheelRight() const {
  // The car's own axle direction: the wheel's object spins, steers and may be modelled in any
  // frame.
  if (car_) return car_->Rotation() * glm::vec3(1, 0, 0);
  SceneObject* t = transform_.get();
  return t ? t->Right() : glm::vec3(1, 0, 0);
}

glm::vec3 RealWheelDataForSmoke::WheelPosition() const {
  SceneObject* t = transform_.get();
  return t ? t->Position() : glm::vec3(0);
}

// --- FakeWheelDataForSmoke ---

FakeWheelDataForSmoke::FakeWheelDataForSmoke(bool front, SceneObject* parent,
                                             std::function<const realtime::RaceData*()> packet)
    : front_(front), parent_(parent), packet_(std::move(packet)) {}

bool FakeWheelDataForSmoke::IsSmoke() const {
  const realtime::RaceData* p = packet_ ? packet_() : nullptr;
  return p && p->Smoke;
}

float FakeWheelDataForSmoke::SpeedKMH() const {
  const realtime::RaceData* p = packet_ ? packet_() : nullptr;
  return p ? p->Speed : 0;
}

float FakeWheelDataForSmoke::AngularVelocity() const {
  const realtime::RaceData* p = packet_ ? packet_() : nullptr;
  if (!p) return 0;
  return static_cast<float>(front_ ? p->FrontW : p->RearW);
}

glm::vec3 FakeWheelDataForSmoke::WheelRight() const {
  SceneObject* t = parent_.get();
  return t ? t->Right() : glm::vec3(1, 0, 0);
}

glm::vec3 FakeWheelDataForSmoke::WheelPosition() const {
  SceneObject* t = parent_.get();
  return t ? t->Position() : glm::vec3(0);
}

// --- PiecewiseLinearApproximation ---

void PiecewiseLinearApproximation::Push(float value) {
  values_[static_cast<size_t>(insertIndex_)] = value;
  insertIndex_ = (insertIndex_ + 1) & BIT_MASK;
}

void PiecewiseLinearApproximation::GetFunction(glm::vec4& factors1, glm::vec4& factors2) const {
  std::array<float, 8> k{};
  for (size_t i = 0; i < k.size(); ++i) k[i] = Sample(kSampleOffsets[i]);
  factors1 = {k[1] - k[0], k[2] - k[1], k[3] - k[2], k[4] - k[3]};
  factors2 = {k[5] - k[4], k[6] - k[5], k[7] - k[6], k[0]};
}

// --- SmokeOnStart ---

bool SmokeLayer::ParseData(const DataNode& node, SmokeLayer& out, ParseContext& ctx) {
  if (!node.IsMap()) return false;
  if (const DataNode* n = node.Find("meshRenderer")) out.meshRenderer = n->scalar;
  if (const DataNode* n = node.Find("renderingOrder")) {
    int64_t v = 0;
    if (!detail::ParseInt(*n, v, ctx)) return false;
    out.renderingOrder = static_cast<int>(v);
  }
  return ReadFloat(node, "uShift", out.uShift, ctx) &&
         ReadFloat(node, "uShiftSpeedOnWheelSpeed", out.uShiftSpeedOnWheelSpeed, ctx) &&
         ReadFloat(node, "uShiftSpeedOnCarSpeed", out.uShiftSpeedOnCarSpeed, ctx) &&
         ReadFloat(node, "uShiftOffset", out.uShiftOffset, ctx) &&
         ReadFloat(node, "speedWithMinTransparency", out.speedWithMinTransparency, ctx) &&
         ReadFloat(node, "minTransparency", out.minTransparency, ctx) &&
         ReadFloat(node, "maxTransparency", out.maxTransparency, ctx);
}

void SmokeOnStart::Start() {
  lifeTimeCurve_ = {};
  timeToNextStatus_ = TIME_PER_TEXEL;
  SceneObject* self = GameObject();
  for (ProjectOnGround* p : self->GetComponentsInChildren<ProjectOnGround>(true))
    p->SetEnabled(false);
  Cache();
  for (CachedLayerData& c : cachedLayerData_)
    if (MeshRenderer* r = c.renderer.get()) r->SetEnabled(false);
  isRenderingEnabled_ = false;
  started_ = true;
}

void SmokeOnStart::Cache() {
  cachedStep_ = TimeToFade > 0 ? TIME_PER_TEXEL / TimeToFade : 1;
  if (wheelDataForSmoke) wheelDataForSmoke->UpdateCaches();
  cachedLayerData_.clear();
  SceneObject* self = GameObject();
  for (const SmokeLayer& layer : layers) {
    CachedLayerData c;
    c.uShiftMul = layer.uShiftSpeedOnWheelSpeed / (2 * std::numbers::pi_v<float>);
    c.uShiftAdd = layer.uShiftSpeedOnCarSpeed * 0.1f;
    c.invSpeedWithMinTransparency =
        layer.speedWithMinTransparency != 0 ? 1 / layer.speedWithMinTransparency : 0;
    SceneObject* o = layer.meshRenderer.empty() ? self : self->Find(layer.meshRenderer);
    MeshRenderer* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    if (r) {
      if (!r->mesh) r->mesh = TrailMesh();
      if (r->material) {
        // The renderer's own copy, so each wheel's trail has its own curve.
        c.material = Material::CopyOf(*r->material);
        c.material->SetRenderQueue(r->material->RenderQueue() + layer.renderingOrder);
        r->material = c.material;
      }
      c.renderer = r;
    }
    cachedLayerData_.push_back(std::move(c));
  }
}

void SmokeOnStart::Sample(float dt, bool smoke) {
  timeToNextStatus_ -= dt;
  while (timeToNextStatus_ < 0) {
    currentStatus_ = std::clamp(currentStatus_ + (smoke ? cachedStep_ : -cachedStep_), 0.0f, 1.0f);
    zeroAlphaTexelCount_ = currentStatus_ > VISIBILITY_THRESHOLD ? 0 : zeroAlphaTexelCount_ + 1;
    timeToNextStatus_ += TIME_PER_TEXEL;
    lifeTimeCurve_.Push(currentStatus_);
  }
}

float SmokeOnStart::Opacity(const SmokeLayer& layer, float speedKmh) {
  float inv = layer.speedWithMinTransparency != 0 ? 1 / layer.speedWithMinTransparency : 0;
  float k = std::clamp(speedKmh * 0.621371f * inv, 0.0f, 1.0f);
  return layer.maxTransparency + k * (layer.minTransparency - layer.maxTransparency);
}

void SmokeOnStart::SetRendering(bool on) {
  isRenderingEnabled_ = on;
  for (CachedLayerData& c : cachedLayerData_)
    if (MeshRenderer* r = c.renderer.get()) r->SetEnabled(on);
  for (ProjectOnGround* p : GameObject()->GetComponentsInChildren<ProjectOnGround>(true))
    p->SetEnabled(on);
}

void SmokeOnStart::Update() {
  IWheelDataForSmoke* source = wheelDataForSmoke.get();
  if (!source || !started_) return;
  if (!source->IsReady()) source->UpdateCaches();
  if (!source->IsReady()) return;
  SceneObject* self = GameObject();

  // Upright at the wheel, facing along the ground.
  glm::vec3 up(0, 1, 0);
  glm::vec3 right = source->WheelRight();
  glm::vec3 forward = glm::cross(right, up);
  if (glm::dot(forward, forward) > 1e-10f) {
    forward = glm::normalize(forward);
    right = glm::normalize(glm::cross(up, forward));
    self->SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
  }
  self->SetPosition(source->WheelPosition());

  float dt = static_cast<float>(Time::deltaTime());
  Sample(dt, source->IsSmoke());

  bool render = zeroAlphaTexelCount_ < PiecewiseLinearApproximation::SAMPLE_COUNT;
  if (render != isRenderingEnabled_) SetRendering(render);
  if (!isRenderingEnabled_) return;

  glm::vec4 f1, f2;
  lifeTimeCurve_.GetFunction(f1, f2);
  float speed = source->SpeedKMH();
  float spin = source->AngularVelocity();
  for (size_t i = 0; i < cachedLayerData_.size() && i < layers.size(); ++i) {
    CachedLayerData& c = cachedLayerData_[i];
    SmokeLayer& layer = layers[i];
    if (!c.material) continue;
    layer.uShift += dt * (speed * c.uShiftAdd - spin * c.uShiftMul);
    layer.uShift -= std::floor(layer.uShift);  // keeps the offset precise on a long run
    float k = std::clamp(speed * 0.621371f * c.invSpeedWithMinTransparency, 0.0f, 1.0f);
    float a = layer.maxTransparency + k * (layer.minTransparency - layer.maxTransparency);
    c.material->SetVector("_MainTex_ST", {1, 1, layer.uShift, 0});
    c.material->SetVector("_Factors1", f1 * a);
    c.material->SetVector("_Factors2", f2 * a);
  }
  if (SceneObject* fx = FXRoot.get()) fx->SetActive(true);
}

// --- ProjectOnGround ---

void ProjectOnGround::Start() {
  localPosition_ = GameObject()->LocalPosition();
  localRotation_ = GameObject()->LocalRotation();
}

void ProjectOnGround::LateUpdate() {
  SceneObject* self = GameObject();
  self->SetLocalPosition(localPosition_);
  self->SetLocalRotation(localRotation_);
  glm::quat rot = self->Rotation();
  glm::vec3 up = rot * glm::vec3(0, 1, 0);
  glm::quat toUp = glm::rotation(glm::normalize(up), glm::vec3(0, 1, 0));
  self->SetRotation(toUp * rot);
  self->SetPosition(GetGroundProjectedPosition(self->Position()));
}
