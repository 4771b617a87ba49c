/*
 * Lets several materials of one shader share a draw by moving their differing values into a table
 * and tagging each vertex with its entry. `Merge` does the work on pieces that pass `Mergeable`
 * and leaves its sources untouched. `MergeRenderer` puts the result back into the same renderer,
 * while `MergeParts` puts it on a new child and then strips the source renderers. When `Merge`
 * gives nothing, both return before changing anything, so a refusal leaves the scene as it was.
 */
#include "render/batching/surface_looks.h"

#include <algorithm>
#include <array>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"

namespace SurfaceLooks {

namespace {

// The values a look is made of, in the table's order: colour, finish, (pattern, stripes).
struct Look {
  // Look i fills vectors 3i to 3i + 2 of the table, so look 2 is at 6, 7 and 8. Equality is exact:
  // values that differ in the last bit make two looks.
  std::array<glm::vec4, 3> rows;
  bool operator==(const Look&) const = default;
};

struct Ids {
  int color = ShaderPropertyId("_Color");
  int finish = ShaderPropertyId("_Finish");
  int pattern = ShaderPropertyId("_Pattern");
  int stripes = ShaderPropertyId("_Stripes");
  int looks = ShaderPropertyId("_Looks");
};
const Ids& Id() {
  // Built on the first call, not at program start.
  static const Ids ids;
  return ids;
}

// A value as the draw would find it: the material's, else the global one, else the shader's
// default.
const PropertyValue* Value(const Material& m, int id) {
  if (const PropertyValue* v = m.Properties().Find(id)) return v;
  if (const PropertyValue* v = Shader::Globals().Find(id)) return v;
  // Needs a material with a shader; `Merge` checks `Mergeable` before it asks for a look.
  return m.GetShader()->Defaults().Find(id);
}
// A float is widened into x, so 0.5 becomes (0.5, 0, 0, 0) and `FloatOf` reads it back from there.
// A missing value or one of another type counts as zero.
glm::vec4 VectorOf(const Material& m, int id) {
  const PropertyValue* v = Value(m, id);
  if (!v) return glm::vec4(0);
  if (v->type == PropertyType::Vector) return v->AsVector();
  if (v->type == PropertyType::Float) return {v->AsFloat(), 0, 0, 0};
  return glm::vec4(0);
}
float FloatOf(const Material& m, int id) {
  return VectorOf(m, id).x;
}

Look LookOf(const Material& m) {
  const Ids& ids = Id();
  return {{VectorOf(m, ids.color), VectorOf(m, ids.finish),
           glm::vec4(FloatOf(m, ids.pattern), FloatOf(m, ids.stripes), 0, 0)}};
}

// A renderer's own values of a look would win over the table.
bool RendererSetsALook(MeshRenderer& r) {
  const Ids& ids = Id();
  const PropertyBlock& own = r.Properties();
  return own.Has(ids.color) || own.Has(ids.finish) || own.Has(ids.pattern) || own.Has(ids.stripes);
}

Material* MaterialOf(const MeshRenderer& r, int subMesh) {
  std::vector<Ptr<Material>> materials = r.Materials();
  if (materials.empty()) return nullptr;
  return materials[std::min<size_t>(static_cast<size_t>(subMesh), materials.size() - 1)].get();
}

// The drawn sub-meshes of a renderer that may share.
void PiecesOf(MeshRenderer& r, std::vector<MeshPiece>& out) {
  Mesh* mesh = r.mesh.get();
  // One look value set on the renderer keeps all its sub-meshes out, since its properties apply to
  // the renderer and not to one material.
  if (!mesh || !mesh->IsReadable() || !r.Enabled() || RendererSetsALook(r)) return;
  for (int k = 0; k < mesh->SubMeshCount(); ++k) {
    if (mesh->Triangles(k).empty()) continue;
    Material* m = MaterialOf(r, k);
    if (m && Mergeable(*m)) out.push_back({&r, k, m});
  }
}

bool Skipped(const SceneObject& o, std::span<const std::string_view> skip) {
  return std::any_of(skip.begin(), skip.end(), [&](std::string_view word) {
    return o.Name().find(word) != std::string::npos;
  });
}

void Collect(SceneObject& o, std::span<const std::string_view> skip, std::vector<MeshPiece>& out) {
  // `root` is tested as well: if it is inactive or its own name matches, nothing is collected.
  if (!o.ActiveSelf() || Skipped(o, skip)) return;
  if (MeshRenderer* r = o.GetComponent<MeshRenderer>()) PiecesOf(*r, out);
  for (const Ptr<SceneObject>& child : o.Children()) {
    if (child.get()) Collect(*child, skip, out);
  }
}

}  // namespace

// The name must match in full. A material with the keyword on already takes its looks from a
// table, so a merged result is not merged again.
bool Mergeable(const Material& m) {
  const Ptr<Shader>& shader = m.GetShader();
  return shader && !shader->IsStandIn() && shader->Name() == kShader &&
         !m.IsKeywordEnabled(kKeyword);
}

std::optional<Merged> Merge(std::span<const MeshPiece> pieces, const SceneObject& target) {
  if (pieces.empty()) return std::nullopt;
  const Material& first = *pieces.front().material;
  const std::vector<std::string> keywords = first.KeywordNames();
  std::vector<Look> looks;
  std::vector<float> tags;
  for (const MeshPiece& p : pieces) {
    const Material& m = *p.material;
    // One material draws the whole result, so queue and keywords must agree with the first
    // piece's. A single piece that differs refuses the entire merge.
    if (!Mergeable(m) || m.RenderQueue() != first.RenderQueue() || m.KeywordNames() != keywords)
      return std::nullopt;
    Look look = LookOf(m);
    auto it = std::find(looks.begin(), looks.end(), look);
    if (it == looks.end()) {
      // Tested only for a look not seen before, so any number of pieces may share sixteen looks.
      if (static_cast<int>(looks.size()) == kMaxLooks) return std::nullopt;
      looks.push_back(look);
      it = looks.end() - 1;
    }
    // The tag is the look's index. Pieces with looks A, B, A get tags 0, 1, 0 and a table of six
    // vectors.
    tags.push_back(static_cast<float>(it - looks.begin()));
  }
  std::vector<glm::vec4> table;
  for (const Look& l : looks) table.insert(table.end(), l.rows.begin(), l.rows.end());
  Merged out;
  out.mesh = MergeMeshPieces(pieces, target, tags);
  out.material = Material::CopyOf(first);
  out.material->SetVectorArray(Id().looks, table);
  // Set on the copy alone; the source material stays mergeable for other renderers.
  out.material->EnableKeyword(kKeyword);
  return out;
}

void MergeRenderer(MeshRenderer& renderer) {
  std::vector<MeshPiece> pieces;
  PiecesOf(renderer, pieces);
  if (pieces.size() < 2) return;
  SceneObject* self = renderer.GameObject();
  std::optional<Merged> merged = self ? Merge(pieces, *self) : std::nullopt;
  if (!merged) return;
  // The merged look first, then what could not share, as it was.
  const Mesh& source = *renderer.mesh;
  // With sub-meshes surface, glass, surface, the pieces are 0 and 2 and `rest` is {1}: the new
  // mesh holds the merged part, then the glass, and `materials` follows the same order. Empty
  // sub-meshes are dropped.
  std::vector<int> rest;
  for (int k = 0; k < source.SubMeshCount(); ++k) {
    bool taken = std::any_of(pieces.begin(), pieces.end(),
                             [&](const MeshPiece& p) { return p.subMesh == k; });
    if (!taken && !source.Triangles(k).empty()) rest.push_back(k);
  }
  std::vector<CombineInstance> parts{{merged->mesh, 0, glm::mat4(1)}};
  std::vector<Ptr<Material>> materials{merged->material};
  Ptr<Mesh> whole = merged->mesh;
  if (!rest.empty()) {
    Ptr<Mesh> shared = renderer.mesh;
    for (int k : rest) {
      parts.push_back({shared, k, glm::mat4(1)});
      materials.emplace_back(MaterialOf(renderer, k));
    }
    whole = New<Mesh>();
    whole->name = "GeneratedMesh";
    whole->CombineMeshes(parts, false);
  }
  // Mesh and materials are replaced last, because `source` and `MaterialOf` above still read the
  // old ones.
  renderer.mesh = whole;
  renderer.SetMaterials(std::move(materials));
}

MeshRenderer* MergeParts(SceneObject& root, std::span<const std::string_view> skip) {
  std::vector<MeshPiece> pieces;
  Collect(root, skip, pieces);
  if (pieces.size() < 2) return nullptr;
  std::optional<Merged> merged = Merge(pieces, root);
  if (!merged) return nullptr;
  // The first piece's layer, shadow and probe settings are used for the whole batch.
  const MeshRenderer& model = *pieces.front().renderer;
  Ptr<SceneObject> holder = SceneObject::Create("LookBatch", &root);
  holder->SetLocalPosition(glm::vec3(0));
  holder->SetLayer(model.GameObject()->Layer());
  Ptr<MeshRenderer> renderer = holder->AddComponent<MeshRenderer>();
  renderer->mesh = merged->mesh;
  renderer->material = merged->material;
  renderer->castShadows = model.castShadows;
  renderer->receiveShadows = model.receiveShadows;
  renderer->useLightProbes = model.useLightProbes;
  renderer->useReflectionProbes = model.useReflectionProbes;
  // Must follow the copying of settings: it can remove the renderer that `model` refers to.
  RemoveMeshPieces(pieces);
  return renderer.get();
}

}  // namespace SurfaceLooks
