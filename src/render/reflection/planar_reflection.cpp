/*
 * Draws the scene mirrored in a flat surface into a texture just before the watched camera draws,
 * and publishes it as a global shader texture. Awake settles the layers and switches the component
 * off at the lowest quality level. OnEnable and LateUpdate keep HandlePreCull attached to the
 * camera being mirrored; there a second, disabled camera is set up with PlanarReflectionMath,
 * given the HDR quad and the light streaks, and rendered. Texture, camera, quad and material are
 * made on first need and dropped together in Release, so the next render after a disable builds
 * them again.
 */
#include "render/reflection/planar_reflection.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "render/post/render_maths.h"
#include "render/reflection/garage_scene_check.h"
#include "render/reflection/streaky_lights_renderer.h"
#include "render/render_layers.h"
#include "render/render_textures_manager.h"

REFLECT(GarageSceneCheck, Object);
SERVICE(GarageSceneCheck)
REFLECT(PlanarReflection, Component, FIELD(resolutionFactor), FIELD(reflectLayerNames),
        FIELD(offsetY), FIELD(maxDistance), FIELD(applyHdrCompression), OPTIONAL(reflectedCamera),
        FIELD(streakyLightsRenderer), FIELD(surfaceMaterial), FIELD(surfaceSize),
        FIELD(surfaceCenter));

// --- PlanarReflectionMath ---

float PlanarReflectionMath::Sgn(float x) {
  return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f;
}

// The plane is (normal, d) with normal · x + d = 0, and the normal must have length 1 or the
// result is no pure mirror. For the plane y = 3, p is (0, 1, 0, -3): m[1][1] is -1 and m[3][1] is
// 6, so a point at y = 5 lands at 1.
void PlanarReflectionMath::CalculateReflectionMatrix(glm::mat4& m, const glm::vec4& p) {
  // glm is column-major: m[column][row].
  m[0][0] = 1 - 2 * p.x * p.x;
  m[1][0] = -2 * p.x * p.y;
  m[2][0] = -2 * p.x * p.z;
  m[3][0] = -2 * p.x * p.w;
  m[0][1] = -2 * p.y * p.x;
  m[1][1] = 1 - 2 * p.y * p.y;
  m[2][1] = -2 * p.y * p.z;
  m[3][1] = -2 * p.y * p.w;
  m[0][2] = -2 * p.z * p.x;
  m[1][2] = -2 * p.z * p.y;
  m[2][2] = 1 - 2 * p.z * p.z;
  m[3][2] = -2 * p.z * p.w;
  m[0][3] = 0;
  m[1][3] = 0;
  m[2][3] = 0;
  m[3][3] = 1;
}

// Gives the plane in the camera's space in the same (normal, d) form. The normal is transformed
// with w = 0 so that the camera's position does not shift it, and sideSign picks the side it
// faces.
glm::vec4 PlanarReflectionMath::CameraSpacePlane(const Camera& camera, const glm::vec3& position,
                                                 const glm::vec3& normal, float sideSign) {
  const glm::mat4 m = camera.WorldToCameraMatrix();
  glm::vec4 q = m * glm::vec4(position, 1);
  glm::vec3 point = q.w != 0 ? glm::vec3(q) / q.w : glm::vec3(q);
  glm::vec3 v = glm::vec3(m * glm::vec4(normal, 0));
  float length = glm::length(v);
  v = length > 0.00001f ? v / length * sideSign : glm::vec3(0);
  return {v.x, v.y, v.z, -glm::dot(point, v)};
}

// The reflection camera's view matrix must be set before this call, since the plane is measured in
// its space; the projection starts from the source camera's.
void PlanarReflectionMath::CalculateObliqueMatrix(const Camera& camera, Camera& reflectionCamera,
                                                  const glm::vec3& position,
                                                  const glm::vec3& normal) {
  const glm::vec4 clip = CameraSpacePlane(reflectionCamera, position, normal, 1);
  glm::mat4 p = camera.ProjectionMatrix();
  // q is the far corner of clip space on the plane's positive side, taken back to camera space;
  // its clip w is 1. Scaling the plane so that c · q is 2 gives that corner a depth of 2 - 1 = 1,
  // the far limit, so the tilted near plane wastes little of the depth range.
  const glm::vec4 q = glm::inverse(p) * glm::vec4(Sgn(clip.x), Sgn(clip.y), 1, 1);
  const float dot = glm::dot(clip, q);
  const glm::vec4 c = dot != 0 ? clip * (2.0f / dot) : clip;
  // The third row becomes the clip plane less the fourth row: the near plane lies on the surface.
  for (int column = 0; column < 4; ++column) p[column][2] = c[column] - p[column][3];
  // Mirroring the view reverses the triangles' winding on screen; negating y reverses it back, so
  // back-face culling still drops the right side. The picture is stored upside down in exchange.
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1));
  reflectionCamera.SetProjectionMatrix(flip * p);
}

// --- PlanarReflection ---

namespace {

// A flat strip facing up, cut across every 25 m so that no triangle is very long.
Ptr<Mesh> SurfaceStrip(const glm::vec3& center, const glm::vec2& size) {
  // A 1000 m strip gets 40 pieces and 82 vertices, a 10 m one a single piece. The cap of 200 means
  // 402 vertices at most, well inside 16-bit indices; beyond 5000 m the pieces grow longer
  // instead.
  const int segments = std::clamp(static_cast<int>(size.x / 25.0f), 1, 200);
  std::vector<glm::vec3> vertices, normals;
  std::vector<std::uint16_t> indices;
  for (int i = 0; i <= segments; ++i) {
    float x = center.x - size.x / 2 + size.x * static_cast<float>(i) / segments;
    vertices.emplace_back(x, center.y, center.z - size.y / 2);
    vertices.emplace_back(x, center.y, center.z + size.y / 2);
    normals.insert(normals.end(), 2, glm::vec3(0, 1, 0));
  }
  for (int i = 0; i < segments; ++i) {
    auto a = static_cast<std::uint16_t>(2 * i);
    // Clockwise as seen from above.
    indices.insert(indices.end(),
                   {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3), a,
                    static_cast<std::uint16_t>(a + 3), static_cast<std::uint16_t>(a + 2)});
  }
  auto mesh = New<Mesh>();
  mesh->name = "PlanarReflectionSurface";
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetTriangles(std::span<const std::uint16_t>(indices));
  return mesh;
}

}  // namespace

// Each point of a run is one ring: x its radius, y its height, z the vertex alpha. A ring has
// steps + 1 vertices, the last placed on the first to close the circle. With 4 steps a run of 3
// points gives 15 vertices and 16 triangles. steps must be above 0.
Ptr<Mesh> PlanarReflectionSurface::Rings(const std::vector<std::vector<glm::vec3>>& runs,
                                         int steps) {
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;
  const auto row = static_cast<std::uint32_t>(steps + 1);
  for (const std::vector<glm::vec3>& run : runs) {
    for (size_t j = 0; j < run.size(); ++j) {
      const auto first = static_cast<std::uint32_t>(vertices.size());
      for (int i = 0; i <= steps; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        vertices.emplace_back(std::cos(a) * run[j].x, run[j].y, std::sin(a) * run[j].x);
        normals.emplace_back(0, 1, 0);
        colors.emplace_back(1, 1, 1, run[j].z);
      }
      // A run's first ring has no partner; going on would join it to the run before, or index
      // below zero.
      if (j == 0) continue;
      const std::uint32_t inner = first - row;
      for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(steps); ++i) {
        const std::uint32_t p = inner + i, q = first + i;
        indices.insert(indices.end(), {p, q, p + 1, p + 1, q, q + 1});
      }
    }
  }
  auto mesh = New<Mesh>();
  mesh->name = "PlanarReflectionSurface";
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetColors(colors);
  mesh->SetTriangles(std::span<const std::uint32_t>(indices));
  return mesh;
}

int PlanarReflection::Layers::ReflectionRenderOnly() {
  static const int layer = [] {
    RenderLayers::DefineAll();
    int l = ::Layers::NameToLayer("ReflectionRenderOnly");
    return l >= 0 ? l : RenderLayers::kReflectionRenderOnly;
  }();
  return layer;
}

void PlanarReflection::Awake() {
  RenderLayers::DefineAll();
  if (!reflectLayerNames.empty()) {
    // Names replace the mask set before, and unknown ones are skipped, as a shift by a negative
    // layer is undefined. ReflectionRenderOnly is added because the HDR quad and the streaks are
    // drawn on it.
    reflectLayers = 0;
    for (const std::string& name : reflectLayerNames) {
      int layer = ::Layers::NameToLayer(name);
      if (layer >= 0) reflectLayers |= 1u << layer;
    }
    reflectLayers |= 1u << Layers::ReflectionRenderOnly();
  }
  SelectCarLayers();
  bool on = Options::QualityLevelIndex() > 0;
  if (on) ValidateMeshRenderer();
  SetLayerMasks();
  if (!on) {
    // A surface that reads the picture shows nothing without it.
    if (auto* r = GameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(false);
    SetEnabled(false);
  }
}

// Leaves one kind of car in a mask that includes the cheap models, so that no car is mirrored
// twice; a mask without them is left alone.
void PlanarReflection::SelectCarLayers() {
  constexpr std::uint32_t cheap = 1u << RenderLayers::kReflectionCar;
  constexpr std::uint32_t cars =
      (1u << RenderLayers::kPlayerCar) | (1u << RenderLayers::kOpponentCar);
  if ((reflectLayers & cheap) == 0) return;
  // The race cars' cheaper models stand in for the cars; below High there are none.
  if (RenderLayers::ReflectionDrawsCheapCars())
    reflectLayers &= ~cars;
  else
    reflectLayers &= ~cheap;
}

void PlanarReflection::ValidateMeshRenderer() {
  SceneObject* self = GameObject();
  MeshRenderer* r = self->GetComponent<MeshRenderer>();
  if (!r) r = self->AddComponent<MeshRenderer>().get();
  if (!r->mesh) {
    Ptr<Material> material =
        surfaceMaterial.empty() ? nullptr : Resources::Load<Material>(surfaceMaterial);
    if (material && surfaceSize.x > 0 && surfaceSize.y > 0) {
      r->mesh = SurfaceStrip(surfaceCenter, surfaceSize);
      r->material = material;
    } else {
      auto mesh = New<Mesh>();
      mesh->name = "PlanarReflectionSurface";
      Bounds b;
      b.extents = glm::vec3(5000.0f);
      mesh->SetBounds(b);
      r->mesh = mesh;
    }
  }
  r->castShadows = false;
  r->receiveShadows = false;
  r->useLightProbes = false;
  r->useReflectionProbes = false;
}

// The surface's own layer comes out of the mask so that the reflection does not draw the surface
// itself.
void PlanarReflection::SetLayerMasks() {
  GameObject()->SetLayer(RenderLayers::kGarageEnvironmentWater);
  reflectLayers &= ~(1u << RenderLayers::kGarageEnvironmentWater);
  reflectLayers &= ~(1u << ::Layers::kWater);
}

void PlanarReflection::UpdateEditorParameters() {
  if (!reflectionTexture_) return;
  SetLayerMasks();
  if (Camera* c = ReflectionCamera()) c->cullingMask = reflectLayers;
}

Camera* PlanarReflection::ReflectionCamera() const {
  SceneObject* o = reflectionCameraObject_.get();
  return o ? o->GetComponent<Camera>() : nullptr;
}

void PlanarReflection::CreateRenderTexture() {
  if (!renderTexturesManager_)
    renderTexturesManager_ = DependencyInjector::Resolve<RenderTexturesManager>();
  // Garage-type scenes get more samples at High than a race does.
  const bool inGarage = DependencyInjector::Resolve<GarageSceneCheck>()->InGarageScene();
  reflectionTexture_ = renderTexturesManager_->GetPlanarReflectionRT(resolutionFactor, inGarage);
}

void PlanarReflection::CreateReflectionCamera() {
  reflectionCameraObject_ = SceneObject::Create("ReflectionCamera");
  Camera* c = reflectionCameraObject_->AddComponent<Camera>().get();
  // Disabled so that it draws only when HandlePreCull calls Render. The texture is attached only
  // here, which is why Release must drop both together.
  c->SetEnabled(false);
  c->targetTexture = reflectionTexture_;
  SetLayerMasks();
  c->cullingMask = reflectLayers;
  c->clearFlags = CameraClear::Color;
  c->backgroundColor = glm::vec4(0);
}

void PlanarReflection::UpdateReflectionResources() {
  if (!reflectionTexture_) CreateRenderTexture();
  if (!ReflectionCamera()) CreateReflectionCamera();
  if (!fullscreenQuad_) fullscreenQuad_ = FullscreenQuad::CreateSimpleMesh("PlanarReflectionQuad");
  if (!hdrCompressMaterial_) {
    hdrCompressMaterial_ = New<Material>(Shader::Find("Qor/VFX/HdrCompress"));
    hdrCompressMaterial_->SetColor("_Color", {0.125f, 0.125f, 0.125f, 0});
  }
}

void PlanarReflection::UpdateCameraModes(const Camera& source, Camera& destination) {
  destination.farClipPlane = source.farClipPlane;
  destination.nearClipPlane = source.nearClipPlane;
  destination.orthographic = source.orthographic;
  destination.fieldOfView = source.fieldOfView;
  destination.SetAspect(source.Aspect());
  destination.orthographicSize = source.orthographicSize;
  destination.layerCullDistances = source.layerCullDistances;
  // With maxDistance 200, a layer at 0 gets 200, one at 500 is cut to 200 and one at 50 keeps 50.
  if (maxDistance > 0) {
    for (float& d : destination.layerCullDistances)
      d = d > 0 ? std::min(d, maxDistance) : maxDistance;
  }
}

void PlanarReflection::PrepareRender(const glm::vec3& p, const glm::vec3& n) {
  Camera* c = Camera::Current();
  if (!c) return;
  UpdateReflectionResources();
  Camera* rc = ReflectionCamera();
  UpdateCameraModes(*c, *rc);
  glm::mat4 r(1.0f);
  PlanarReflectionMath::CalculateReflectionMatrix(r, {n.x, n.y, n.z, -glm::dot(n, p)});
  rc->SetWorldToCameraMatrix(c->WorldToCameraMatrix() * r);
  PlanarReflectionMath::CalculateObliqueMatrix(*c, *rc, p, n);
  // The camera's object is mirrored along with its view matrix: over the plane y = 3 a camera at y
  // = 5 goes to 1.
  SceneObject* from = c->GameObject();
  SceneObject* to = rc->GameObject();
  if (from && to) {
    to->SetPosition(glm::vec3(r * glm::vec4(from->Position(), 1)));
    // The mirrored camera looks along the mirrored forward, upright.
    glm::vec3 f = from->Forward();
    glm::vec3 mirrored = glm::vec3(r * glm::vec4(f, 0));
    if (glm::dot(mirrored, mirrored) > 1e-8f)
      to->SetRotation(glm::quatLookAtLH(glm::normalize(mirrored), glm::vec3(0, 1, 0)));
  }
  rc->SetEnabled(false);
}

void PlanarReflection::ProcessHdr(Camera& camera) {
  // The factor is global, so it is written even without compression, as 1; otherwise a value set
  // earlier would remain.
  Shader::SetGlobalFloat(kDecompressFactor, applyHdrCompression ? DynamicRange : 1.0f);
  if (applyHdrCompression && hdrCompressMaterial_ && fullscreenQuad_)
    camera.DrawMesh(fullscreenQuad_, glm::mat4(1.0f), hdrCompressMaterial_,
                    Layers::ReflectionRenderOnly());
}

void PlanarReflection::ProcessStreakyLights(Camera& camera) {
  if (StreakyLightsRenderer* s = streakyLightsRenderer.get())
    s->RenderStreaks(camera, Layers::ReflectionRenderOnly());
}

void PlanarReflection::HandlePreCull(Camera* camera) {
  // The step runs for an enabled surface only (a disabled one has let go of its picture).
  if (!IsActiveAndEnabled() || !camera || camera == ReflectionCamera()) return;
  SceneObject* self = GameObject();
  // A positive offsetY lowers the mirror plane along the world's vertical, not along the surface
  // normal: at y = 2 with 0.1 the plane passes through 1.9.
  glm::vec3 p = self->Position() - glm::vec3(0, offsetY, 0);
  glm::vec3 n = self->Up();
  PrepareRender(p, n);
  Camera* rc = ReflectionCamera();
  // PrepareRender gives up when there is no current camera, so camera and texture may both be
  // missing.
  if (!rc || !reflectionTexture_) return;
  if (!reflectionTexture_->Create()) {
    // A picture the device cannot make switches the reflection off rather than drawing nowhere.
    Log::Warning("The device refused the reflection picture: the reflection is off");
    SetEnabled(false);
    return;
  }
  // Both hand their draws to the mirror camera, so they must come before Render.
  ProcessHdr(*rc);
  ProcessStreakyLights(*rc);
  // What the reflection draws must not read the picture it draws into.
  Shader::SetGlobalTexture(kReflectionTex, Texture2D::Black());
  rc->Render();
  Shader::SetGlobalTexture(kReflectionTex, reflectionTexture_);
}

// The old camera lets go first, so at most one camera triggers the reflection; null only detaches.
void PlanarReflection::Hook(Camera* camera) {
  if (Camera* old = hooked_.get()) old->preCull.RemoveOwner(this);
  hooked_ = camera;
  if (!camera) return;
  camera->preCull += {this, &PlanarReflection::HandlePreCull};
  // What only the reflection draws stays out of the picture it mirrors.
  camera->cullingMask &= ~(1u << RenderLayers::kReflectionCar);
}

Camera* PlanarReflection::MirroredCamera() const {
  if (Camera* c = reflectedCamera.get()) return c;
  return Camera::Main();
}

void PlanarReflection::OnEnable() {
  if (auto* r = GameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(true);
  // There may be no camera yet; Hook then attaches nothing, and LateUpdate hooks one once it
  // appears.
  Hook(MirroredCamera());
}

void PlanarReflection::LateUpdate() {
  // The scene's main camera may change (race cameras take turns).
  Camera* main = MirroredCamera();
  if (main != hooked_.get()) Hook(main);
}

void PlanarReflection::Release() {
  if (reflectionTexture_) RenderTexturesManager::ReleaseRenderTexture(reflectionTexture_.get());
  reflectionTexture_ = nullptr;
  if (SceneObject* o = reflectionCameraObject_.get()) Destroy(o);
  reflectionCameraObject_ = nullptr;
  fullscreenQuad_ = nullptr;
  hdrCompressMaterial_ = nullptr;
  // The global slot would otherwise go on naming a texture that has been given back.
  Shader::SetGlobalTexture(kReflectionTex, nullptr);
}

void PlanarReflection::OnDisable() {
  // Detached first, so that no camera calls in once the resources are gone.
  Hook(nullptr);
  Release();
  if (auto* r = GameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(false);
}
