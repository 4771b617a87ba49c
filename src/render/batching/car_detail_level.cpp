#include "render/batching/car_detail_level.h"

#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarDetailLevel, Component);

namespace {

float cheapBelow = 0.0f;
float fullFrom = 0.0f;

// The parts the batching leaves apart: they keep their own renderers and are not copied.
bool LeftApart(const std::string& name) {
  for (std::string_view skip : {"driver", "locator_wheel", "frontlights"}) {
    if (name.find(skip) != std::string::npos) return true;
  }
  return false;
}

// Copies the drawn parts below `from` under `to`: places, active states, meshes and materials.
void CopyDrawn(const SceneObject& from, SceneObject& to) {
  for (const Ptr<SceneObject>& child : from.Children()) {
    const SceneObject* c = child.get();
    if (!c || LeftApart(c->Name())) continue;
    Ptr<SceneObject> copy = SceneObject::Create(c->Name(), &to);
    copy->SetLocalPosition(c->LocalPosition());
    copy->SetLocalRotation(c->LocalRotation());
    copy->SetLocalScale(c->LocalScale());
    copy->SetLayer(c->Layer());
    copy->SetActive(c->ActiveSelf());
    if (const MeshRenderer* r = c->GetComponent<MeshRenderer>()) {
      Ptr<MeshRenderer> mine = copy->AddComponent<MeshRenderer>();
      mine->mesh = r->mesh;
      mine->SetMaterials(r->Materials());
      mine->castShadows = r->castShadows;
      mine->receiveShadows = r->receiveShadows;
      mine->useLightProbes = r->useLightProbes;
      mine->useReflectionProbes = r->useReflectionProbes;
      mine->SetEnabled(r->Enabled());
    }
    CopyDrawn(*c, *copy);
  }
}

// The renderers below `root` by their path from it ("" for the root's own).
void Renderers(SceneObject& node, const std::string& path,
               std::vector<std::pair<std::string, MeshRenderer*>>& out) {
  if (MeshRenderer* r = node.GetComponent<MeshRenderer>()) out.emplace_back(path, r);
  for (const Ptr<SceneObject>& child : node.Children()) {
    if (child.get())
      Renderers(*child, path.empty() ? child->Name() : path + "/" + child->Name(), out);
  }
}

// Whether `cheap` can stand in for `renderer`'s mesh: as many sub-meshes, each drawn with it.
bool Fits(const MeshRenderer& renderer, const Mesh& cheap) {
  return renderer.mesh && renderer.mesh->SubMeshCount() == cheap.SubMeshCount() &&
         static_cast<int>(renderer.Materials().size()) == cheap.SubMeshCount();
}

}  // namespace

void CarDetailLevel::SetShares(float below, float from) {
  cheapBelow = std::max(0.0f, below);
  fullFrom = std::max(cheapBelow, from);
}

bool CarDetailLevel::ChoosesCheap(bool cheap, float share) {
  if (cheapBelow <= 0.0f) return false;
  return cheap ? share < fullFrom : share < cheapBelow;
}

float CarDetailLevel::ShareOf(const Camera& camera, const Bounds& bounds) {
  // As the camera measures an item for the passes drawn only for objects seen large.
  const glm::mat4 projection = camera.ProjectionMatrix();
  const float heightScale = std::abs(projection[1][1]);
  const float radius = glm::length(bounds.extents);
  if (projection[2][3] == 0.0f) return radius * heightScale;
  const glm::vec3 eye = glm::vec3(glm::inverse(camera.WorldToCameraMatrix())[3]);
  const float distance = glm::length(bounds.center - eye);
  if (distance <= radius) return std::numeric_limits<float>::infinity();
  return radius * heightScale / distance;
}

CarDetailLevel::CheapMeshes CarDetailLevel::Prepare(
    SceneObject& body, const Ptr<Mesh>& loft, const std::vector<Ptr<Material>>& leanMaterials,
    const std::function<void(SceneObject&)>& batch) {
  SceneObject* fullLoft = body.Find("main_s");
  const MeshRenderer* full = fullLoft ? fullLoft->GetComponent<MeshRenderer>() : nullptr;
  if (!full || !full->Enabled() || !loft || !loft->IsReadable()) return {};
  // The cheaper loft's sub-meshes wear the body's materials of the same name, so that what the
  // car's set-up put on the body (its paint) is batched the same way.
  std::vector<Ptr<Material>> theirs = full->Materials();
  std::vector<Ptr<Material>> materials;
  for (const Ptr<Material>& m : leanMaterials) {
    Ptr<Material> found;
    for (const Ptr<Material>& t : theirs) {
      if (m && t && t->name == m->name) found = t;
    }
    if (!found) return {};
    materials.push_back(found);
  }
  if (static_cast<int>(materials.size()) != loft->SubMeshCount()) return {};

  // Copied beside the body, then put at its place below it, so that the batching places the
  // copy's pieces as it places the body's.
  Ptr<SceneObject> copy = SceneObject::Create("CheapBody");
  copy->SetLayer(body.Layer());
  CopyDrawn(body, *copy);
  copy->SetParent(&body, false);
  copy->SetLocalPosition(glm::vec3(0));
  copy->SetLocalRotation(glm::quat(1, 0, 0, 0));
  copy->SetLocalScale(glm::vec3(1));
  CheapMeshes out;
  if (SceneObject* copied = copy->Find("main_s")) {
    if (MeshRenderer* r = copied->GetComponent<MeshRenderer>()) {
      r->mesh = loft;
      r->SetMaterials(std::move(materials));
      batch(*copy);
      std::vector<std::pair<std::string, MeshRenderer*>> renderers;
      Renderers(*copy, "", renderers);
      for (const auto& [path, renderer] : renderers)
        if (renderer->mesh) out.emplace_back(path, renderer->mesh);
    }
  }
  DestroyImmediate(copy.get());
  return out;
}

CarDetailLevel* CarDetailLevel::Attach(SceneObject& body, const CheapMeshes& cheap) {
  std::vector<std::pair<std::string, MeshRenderer*>> renderers;
  Renderers(body, "", renderers);
  std::vector<Pair> pairs;
  for (const auto& [path, renderer] : renderers) {
    for (const auto& [cheapPath, mesh] : cheap) {
      if (cheapPath != path || !mesh || mesh == renderer->mesh) continue;
      if (Fits(*renderer, *mesh))
        pairs.push_back({Ref<MeshRenderer>(renderer), renderer->mesh, mesh});
      break;
    }
  }
  if (pairs.empty()) return nullptr;
  CarDetailLevel* self = body.AddComponent<CarDetailLevel>().get();
  self->pairs_ = std::move(pairs);
  return self;
}

void CarDetailLevel::Show(bool cheap) {
  cheap_ = cheap;
  for (Pair& p : pairs_) {
    if (MeshRenderer* r = p.renderer.get()) r->mesh = cheap ? p.cheap : p.full;
  }
}

bool CarDetailLevel::Choose(const Camera* camera) {
  bool cheap = false;
  if (camera && cheapBelow > 0.0f) {
    // The body's largest part (its loft) stands for the car's size.
    Bounds largest;
    float radius = -1.0f;
    for (const Pair& p : pairs_) {
      if (const MeshRenderer* r = p.renderer.get()) {
        Bounds b = r->WorldBounds();
        if (float size = glm::length(b.extents); size > radius) {
          radius = size;
          largest = b;
        }
      }
    }
    if (radius >= 0.0f) cheap = ChoosesCheap(cheap_, ShareOf(*camera, largest));
  }
  if (cheap != cheap_) Show(cheap);
  return cheap_;
}

void CarDetailLevel::LateUpdate() {
  Choose(Camera::Main());
}
