/*
 * Moves chosen sub-meshes out of their renderers into one mesh: MergeMeshPieces copies their
 * triangles into the target's local space, and RemoveMeshPieces rebuilds the sources without them.
 * Merging has to come first, since removal replaces the meshes or destroys the renderers that the
 * pieces point to. Source meshes are only read, and giving the merged mesh a renderer and material
 * is left to the caller.
 */
#include "render/batching/mesh_pieces.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"

namespace {

// A sub-mesh beyond the list takes the last material: with 2 materials, sub-mesh 3 gets the one at
// index 1. Null when there are none.
Material* MaterialOf(const MeshRenderer& r, int subMesh) {
  std::vector<Ptr<Material>> materials = r.Materials();
  if (materials.empty()) return nullptr;
  return materials[std::min<size_t>(static_cast<size_t>(subMesh), materials.size() - 1)].get();
}

}  // namespace

// Each piece needs a renderer with a mesh. `tags` runs parallel to `pieces`; when given, it takes
// over UV channel 1 and the sources' own values there are dropped.
Ptr<Mesh> MergeMeshPieces(std::span<const MeshPiece> pieces, const SceneObject& target,
                          std::span<const float> tags) {
  const glm::mat4 toTarget = target.WorldToLocal();
  const bool tagged = !tags.empty();
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uv0, uv1;
  std::vector<std::uint32_t> indices;
  bool anyNormals = false, anyColors = false, anyUV0 = false, anyUV1 = tagged;
  for (const MeshPiece& p : pieces) {
    const Mesh& m = *p.renderer->mesh;
    // A channel found in one piece is written for all, because its array must stay as long as the
    // positions. Vertices lacking it get an up normal, white or zero.
    anyNormals |= !m.Normals().empty();
    anyColors |= !m.Colors().empty();
    anyUV0 |= !m.UVs(0).empty();
    anyUV1 |= !m.UVs(1).empty();
  }
  // Maps a source vertex to its merged index, UINT32_MAX meaning not copied yet. With 10 positions
  // present, triangles 5,6,7 and 7,6,8 become 10,11,12 and 12,11,13. It is reset per piece, since
  // place and tag differ.
  std::vector<std::uint32_t> remap;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const MeshPiece& p = pieces[k];
    const Mesh& m = *p.renderer->mesh;
    const SceneObject* from = p.renderer->GameObject();
    // A piece on the target itself stays exactly where it was.
    const glm::mat4 place = from == &target ? glm::mat4(1) : toTarget * from->LocalToWorld();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(place)));
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0;
    const glm::vec2 tag(k < tags.size() ? tags[k] : 0.0f, 0);
    remap.assign(m.Vertices().size(), UINT32_MAX);
    std::span<const std::uint32_t> tris = m.Triangles(p.subMesh);
    for (size_t t = 0; t < tris.size(); ++t) {
      // Mirroring reverses the winding, so the second and third corners swap: positions 3,4,5 are
      // read as 3,5,4.
      std::uint32_t v = tris[mirrored && t % 3 != 0 ? (t % 3 == 1 ? t + 1 : t - 1) : t];
      if (remap[v] == UINT32_MAX) {
        remap[v] = static_cast<std::uint32_t>(positions.size());
        positions.push_back(glm::vec3(place * glm::vec4(m.Vertices()[v], 1)));
        if (anyNormals)
          normals.push_back(v < m.Normals().size() ? glm::normalize(normalMatrix * m.Normals()[v])
                                                   : glm::vec3(0, 1, 0));
        if (anyColors) colors.push_back(v < m.Colors().size() ? m.Colors()[v] : glm::vec4(1));
        if (anyUV0) uv0.push_back(v < m.UVs(0).size() ? m.UVs(0)[v] : glm::vec2(0));
        if (tagged) {
          uv1.push_back(tag);
        } else if (anyUV1) {
          uv1.push_back(v < m.UVs(1).size() ? m.UVs(1)[v] : glm::vec2(0));
        }
      }
      indices.push_back(remap[v]);
    }
  }
  auto mesh = New<Mesh>();
  mesh->name = "GeneratedMesh";
  mesh->SetVertices(positions);
  if (anyNormals) mesh->SetNormals(normals);
  if (anyColors) mesh->SetColors(colors);
  if (anyUV0) mesh->SetUVs(0, uv0);
  if (anyUV1) mesh->SetUVs(1, uv1);
  mesh->SetTriangles(std::span<const std::uint32_t>(indices), 0);
  return mesh;
}

void RemoveMeshPieces(std::span<const MeshPiece> pieces) {
  // Grouped so that each renderer is rebuilt once; removing one sub-mesh at a time would shift the
  // indices of those still to go.
  std::map<MeshRenderer*, std::vector<int>> taken;
  for (const MeshPiece& p : pieces) taken[p.renderer].push_back(p.subMesh);
  for (auto& [renderer, subMeshes] : taken) {
    const Mesh& source = *renderer->mesh;
    std::vector<int> keep;
    for (int k = 0; k < source.SubMeshCount(); ++k) {
      // Empty sub-meshes go too: of four with 1 taken and 3 empty, 0 and 2 stay and become 0 and
      // 1, with their materials.
      if (std::find(subMeshes.begin(), subMeshes.end(), k) == subMeshes.end() &&
          !source.Triangles(k).empty())
        keep.push_back(k);
    }
    if (keep.empty()) {
      Destroy(renderer);
      continue;
    }
    std::vector<Ptr<Material>> materials;
    auto rest = New<Mesh>();
    rest->name = source.name;
    // All vertices are kept, so the remaining triangles need no new indices.
    rest->SetVertices(source.Vertices());
    if (!source.Normals().empty()) rest->SetNormals(source.Normals());
    if (!source.Colors().empty()) rest->SetColors(source.Colors());
    if (!source.UVs(0).empty()) rest->SetUVs(0, source.UVs(0));
    if (!source.UVs(1).empty()) rest->SetUVs(1, source.UVs(1));
    rest->SetSubMeshCount(static_cast<int>(keep.size()));
    for (size_t i = 0; i < keep.size(); ++i) {
      rest->SetTriangles(source.Triangles(keep[i]), static_cast<int>(i));
      materials.emplace_back(MaterialOf(*renderer, keep[i]));
    }
    // Assigned last, as `source` refers to the old mesh and MaterialOf reads the old material
    // list.
    renderer->mesh = rest;
    renderer->SetMaterials(std::move(materials));
  }
}
