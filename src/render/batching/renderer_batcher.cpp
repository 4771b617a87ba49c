/*
 * Gathers the readable sub-meshes below the batcher's object, groups them by a hash of their
 * material and replaces each group of two or more with one merged sub-mesh. `CombineMeshes` fills
 * `subMeshes_` and `materials_` in step, and `CreateMeshRenderer` uses up and empties both, so
 * `Awake` runs the pair once for paint and again for the other shaders. The window mesh has to
 * come before both, because merging takes the glass out of the renderers it is copied from. After
 * that, `LateUpdate` only switches the window renderer on and off.
 */
#include "render/batching/renderer_batcher.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <functional>
#include <map>
#include <string>

#include "core/settings/options.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "render/post/post_processor.h"

REFLECT(RendererBatcher, Component);

namespace {

std::uint32_t HashString(std::string_view s) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(s));
}

std::int32_t HashFloat(float f) {
  // +0 and -0 are one value.
  return f == 0.0f ? 0 : std::bit_cast<std::int32_t>(f);
}

// The shifts make each channel's place count. With a plain XOR, a grey of (0.5, 0.5, 0.5, 0.5)
// would cancel to 0, and swapping red and green would give the same hash.
std::uint32_t HashVector(const glm::vec4& v) {
  std::int32_t h =
      HashFloat(v.r) ^ (HashFloat(v.g) << 2) ^ (HashFloat(v.b) >> 2) ^ (HashFloat(v.a) >> 1);
  return static_cast<std::uint32_t>(h);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

const std::string& ShaderName(const Material& m) {
  // Static, so that the returned reference outlives the call when the material has no shader.
  static const std::string none;
  const Ptr<Shader>& s = m.GetShader();
  return s ? s->Name() : none;
}

// A sub-mesh past the end of the material list uses the last material: with two materials,
// sub-mesh 3 takes index 1. An empty list gives null, and `CollectPieces` drops that sub-mesh.
Material* MaterialOf(MeshRenderer& r, int subMesh) {
  std::vector<Ptr<Material>> materials = r.Materials();
  if (materials.empty()) return nullptr;
  return materials[std::min<size_t>(static_cast<size_t>(subMesh), materials.size() - 1)].get();
}

// The sub-meshes of the renderers below `root` that can be merged.
std::vector<RendererBatcher::Piece> CollectPieces(SceneObject* root) {
  std::vector<MeshRenderer*> renderers;
  // Starts at the children, so a renderer on `root` itself, where the second batch is put, is
  // never a source.
  for (const Ptr<SceneObject>& child : root->Children()) {
    RendererBatcher::FindMeshFilters(child.get(), renderers);
  }
  std::vector<RendererBatcher::Piece> out;
  for (MeshRenderer* r : renderers) {
    Mesh* mesh = r->mesh.get();
    if (!mesh || !mesh->IsReadable() || !r->Enabled()) continue;
    for (int k = 0; k < mesh->SubMeshCount(); ++k) {
      if (mesh->Triangles(k).empty()) continue;
      if (Material* m = MaterialOf(*r, k)) out.push_back({r, k, m});
    }
  }
  return out;
}

}  // namespace

// Depth first, a parent before its children. The return on an excluded name comes before the
// recursion, so everything below such an object is skipped too. Names match by substring, with
// case.
void RendererBatcher::FindMeshFilters(SceneObject* t, std::vector<MeshRenderer*>& out) {
  if (!t || !t->ActiveSelf()) return;
  const std::string& name = t->Name();
  for (std::string_view skip : {"driver", "locator_wheel", "frontlights"}) {
    if (name.find(skip) != std::string::npos) return;
  }
  if (MeshRenderer* r = t->GetComponent<MeshRenderer>()) out.push_back(r);
  for (const Ptr<SceneObject>& child : t->Children()) FindMeshFilters(child.get(), out);
}

// Only the properties read here separate materials, and a texture counts by its name. Materials
// that differ in anything else get the same key and are drawn with the first one's values, so a
// new property that must keep parts apart has to be added here.
std::uint32_t RendererBatcher::GetHash(const Material& m) {
  std::uint32_t hash = HashString(ShaderName(m));
  if (m.HasProperty("_MainTex")) {
    if (Ptr<Texture> t = m.GetTexture("_MainTex")) hash += HashString(t->name);
  }
  for (std::string_view p : {"_FresnelFactor", "_ReflectionFactor", "_ReflectionBlur",
                             "_EmissionFactor", "_Pattern", "_Stripes"}) {
    if (m.HasProperty(p)) hash += static_cast<std::uint32_t>(HashFloat(m.GetFloat(p)));
  }
  if (m.HasProperty("_Color")) hash += HashVector(m.GetColor("_Color"));
  // The car shaders' gloss, metal and reflection: parts that differ there must not share.
  if (m.HasProperty("_Finish")) hash += HashVector(m.GetVector("_Finish")) * 31u;
  if (m.HasProperty("_Cull")) hash += static_cast<std::uint32_t>(HashFloat(m.GetFloat("_Cull")));
  return hash;
}

bool RendererBatcher::IsWindowMaterial(const Material* m) {
  if (!m || !StartsWith(ShaderName(*m), kGlassShader)) return false;
  std::string lower = m->name;
  // The cast to unsigned char is needed because `std::tolower` is undefined for negative values
  // other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("window") != std::string::npos ||
         lower.find("glass_black") != std::string::npos;
}

void RendererBatcher::Awake() {
  if (!GameObject()) return;
  CreateCarWindowAlphaWrite();
  CombineMeshes({kPaintShader});
  // Empty when no group had two pieces; then no child object is made.
  if (!subMeshes_.empty()) {
    Ptr<SceneObject> paint = SceneObject::Create("CarPaintBatch", GameObject());
    paint->SetLocalPosition(glm::vec3(0));
    paint->SetLayer(GameObject()->Layer());
    CreateMeshRenderer(paint.get(), -1);
  }
  CombineMeshes({kSurfaceShader, kGlassShader});
  if (!subMeshes_.empty()) CreateMeshRenderer(GameObject(), 0);
}

void RendererBatcher::LateUpdate() {
  if (MeshRenderer* r = carWindowAlphaRenderer_.get()) {
    bool on = PostProcessor::IsMotionBlurActive();
    if (r->Enabled() != on) r->SetEnabled(on);
  }
}

void RendererBatcher::CreateCarWindowAlphaWrite() {
  // On this return `carWindowAlphaRenderer_` stays null, which `LateUpdate` tests for.
  if (Options::QualityLevelIndex() < 2) return;
  std::vector<Piece> windows;
  for (const Piece& p : CollectPieces(GameObject())) {
    if (IsWindowMaterial(p.material)) windows.push_back(p);
  }
  if (windows.empty()) return;
  Ptr<SceneObject> object = SceneObject::Create("CarWindowAlphaWrite", GameObject());
  object->SetLocalPosition(glm::vec3(0));
  object->SetLayer(GameObject()->Layer());
  auto material = New<Material>(Shader::Find(kWindowAlphaWriteShader));
  material->name = "CarWindowAlphaWrite";
  Ptr<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
  renderer->mesh = MergeMeshPieces(windows, *GameObject());
  renderer->material = material;
  renderer->castShadows = false;
  renderer->useReflectionProbes = false;
  renderer->SetEnabled(PostProcessor::IsMotionBlurActive());
  carWindowAlphaRenderer_ = renderer;
}

void RendererBatcher::CombineMeshes(std::initializer_list<std::string_view> prefixes) {
  // The map iterates by hash value, so `order` keeps the keys as they were first met. The
  // sub-meshes then follow the object tree.
  std::vector<std::uint32_t> order;
  std::map<std::uint32_t, std::vector<Piece>> groups;
  for (const Piece& p : CollectPieces(GameObject())) {
    if (p.renderer == carWindowAlphaRenderer_.get()) continue;
    const std::string& shader = ShaderName(*p.material);
    bool match = std::any_of(prefixes.begin(), prefixes.end(),
                             [&](std::string_view prefix) { return StartsWith(shader, prefix); });
    if (!match) continue;
    std::uint32_t key = GetHash(*p.material);
    auto& group = groups[key];
    if (group.empty()) order.push_back(key);
    group.push_back(p);
  }
  std::vector<Piece> merged;
  for (std::uint32_t key : order) {
    const std::vector<Piece>& group = groups[key];
    // With three pieces under one key and one under another, a single sub-mesh results and the
    // lone piece keeps its own renderer.
    if (group.size() < 2) continue;
    CombineChildMeshes(group);
    merged.insert(merged.end(), group.begin(), group.end());
  }
  // Waits until every group is copied. Pieces hold raw renderer pointers and sub-mesh numbers, and
  // one renderer can feed several groups, so an earlier removal could delete or renumber what a
  // later group still refers to.
  RemoveMeshPieces(merged);
}

// Adds one entry to each list, so that `materials_[i]` draws `subMeshes_[i]`. The material is
// copied because its render queue may be changed later, and the original may still draw other
// parts.
void RendererBatcher::CombineChildMeshes(const std::vector<Piece>& pieces) {
  subMeshes_.push_back(MergeMeshPieces(pieces, *GameObject()));
  Ptr<Material> copy = Material::CopyOf(*pieces.front().material);
  copy->name = pieces.front().material->name;
  materials_.push_back(copy);
}

void RendererBatcher::CreateMeshRenderer(SceneObject* object, int renderQueueOffset) {
  std::vector<CombineInstance> instances;
  // The merged meshes are already in the batcher's space, hence the identity matrix.
  for (const Ptr<Mesh>& m : subMeshes_) instances.push_back({m, 0, glm::mat4(1)});
  auto mesh = New<Mesh>();
  mesh->name = "GeneratedMesh";
  mesh->CombineMeshes(instances, false);
  Ptr<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
  if (!renderer) renderer = object->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  if (renderQueueOffset != 0) {
    for (const Ptr<Material>& m : materials_)
      m->SetRenderQueue(m->RenderQueue() + renderQueueOffset);
  }
  renderer->SetMaterials(std::move(materials_));
  // A moved-from vector has no guaranteed content, so it is cleared explicitly; the next
  // `CombineMeshes` must start with both lists empty.
  materials_.clear();
  subMeshes_.clear();
}
