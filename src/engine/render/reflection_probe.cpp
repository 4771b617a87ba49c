/*
 * Keeps a list of enabled probes, picks the one that covers a point, and draws a probe's
 * surroundings into its cube map. Enabling and disabling add and remove the raw pointer, and
 * `Find` scans that list on each call. `RenderProbe` works apart from the list: a throwaway camera
 * draws six views into one pooled texture, each copied into a cube face before the next overwrites
 * it.
 */
#include "engine/render/reflection_probe.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/scene_object.h"

REFLECT(ReflectionProbe, Component, FIELD(size), FIELD(intensity), FIELD(importance),
        FIELD(resolution), FIELD(cullingMask), FIELD(backgroundColor), FIELD(cubemap));

namespace {

std::vector<ReflectionProbe*>& Probes() {
  static std::vector<ReflectionProbe*> list;
  return list;
}

}  // namespace

void ReflectionProbe::OnEnable() {
  Probes().push_back(this);
}
void ReflectionProbe::OnDisable() {
  std::erase(Probes(), this);
}

Bounds ReflectionProbe::WorldBox() const {
  SceneObject* o = GameObject();
  return {o ? o->Position() : glm::vec3(0.0f), size * 0.5f};
}

ReflectionProbe* ReflectionProbe::Find(const glm::vec3& point) {
  ReflectionProbe* best = nullptr;
  float bestDistance = 0;
  for (ReflectionProbe* p : Probes()) {
    if (!IsAlive(p) || !p->IsActiveAndEnabled() || !p->cubemap) continue;
    Bounds box = p->WorldBox();
    glm::vec3 d = glm::abs(point - box.center);
    // Extents are half the size: with size 10 a point 5 away on an axis is still inside, one 5.1
    // away is not. The box follows the object's position but not its rotation.
    if (d.x > box.extents.x || d.y > box.extents.y || d.z > box.extents.z) continue;
    float distance = glm::length(point - box.center);
    // Importance decides before distance: a probe of importance 2 at 4 units beats one of
    // importance 1 at 1 unit. On a full tie the probe listed first stays.
    if (!best || p->importance > best->importance ||
        (p->importance == best->importance && distance < bestDistance)) {
      best = p;
      bestDistance = distance;
    }
  }
  return best;
}

void ReflectionProbe::RenderProbe() {
  SceneObject* o = GameObject();
  if (!o) return;
  int faceSize = std::clamp(resolution, 4, 1024);
  // A cube map of another size is replaced by a new one; a matching one is drawn over in place.
  if (!cubemap || cubemap->Size() != faceSize) {
    cubemap = New<Cubemap>(faceSize);
    cubemap->name = o->Name() + " reflection";
  }
  RenderTextureDescriptor d;
  d.width = d.height = faceSize;
  d.depthBits = 16;
  Ptr<RenderTexture> face = RenderTexture::GetTemporary(d);

  auto camera = New<Camera>();
  camera->targetTexture = face;
  camera->cullingMask = cullingMask;
  camera->backgroundColor = backgroundColor;
  camera->fieldOfView = 90.0f;
  camera->nearClipPlane = 0.1f;
  // The far plane is at least 40 units away; a box of 10 by 30 by 10 gives 120.
  camera->farClipPlane = std::max({size.x, size.y, size.z, 10.0f}) * 4.0f;
  camera->SetAspect(1.0f);
  camera->SetProjectionMatrix(
      glm::perspective(glm::radians(90.0f), 1.0f, camera->nearClipPlane, camera->farClipPlane));
  // GL's cube faces, each seen with the "up" that lines its pixels up with the lookup of a
  // world direction (the copy into the face turns the picture upside down).
  struct FaceView {
    glm::vec3 direction, up;
  };
  static constexpr FaceView kFaces[6] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}},
                                         {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}},
                                         {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}};
  glm::vec3 eye = o->Position();
  RenderTexture* previous = RenderTexture::Active();
  for (int f = 0; f < 6; ++f) {
    camera->SetWorldToCameraMatrix(Camera::LookAt(eye, kFaces[f].direction, kFaces[f].up));
    camera->Render();
    cubemap->CopyFaceFrom(static_cast<Cubemap::Face>(f), *face);
  }
  // The old target goes back before the face returns to the pool, where another caller may take
  // it.
  RenderTexture::SetActive(previous);
  RenderTexture::ReleaseTemporary(face);
}
