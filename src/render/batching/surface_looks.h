#pragma once
// Several looks of the car surface shader in one draw.
//
// "Strevo/CarSurface" takes its colour, finish and pattern from the material, so each look of
// a part (a tyre's rubber, the rim, its spokes and disc; the driver's suit, gloves and helmet)
// costs a draw of its own. With the keyword `kKeyword` on, the shader reads them instead from
// the material's table "_Looks" (three vectors a look: the colour; the finish; the pattern and
// the stripes) at the index that each vertex carries in its second texture coordinate. `Merge`
// turns sub-meshes of such materials into one sub-mesh drawn with one material of that kind,
// and the picture stays what it was.
//
// The race car uses it once its body is batched: the body's surfaces that the batching left
// one draw per material, each wheel's parts that turn together (both `MergeParts`), and each
// part of the driver (`MergeRenderer`).

#include <optional>
#include <span>
#include <string_view>

#include "engine/runtime/object.h"
#include "render/batching/mesh_pieces.h"

class Material;
class Mesh;
class MeshRenderer;
class SceneObject;

namespace SurfaceLooks {

inline constexpr std::string_view kShader = "Strevo/CarSurface";
inline constexpr std::string_view kKeyword = "VERTEX_LOOK";
// The size of the shader's table, in looks.
inline constexpr int kMaxLooks = 16;

// Whether `m` can share a draw with other looks: the car surface shader, without the table.
bool Mergeable(const Material& m);

struct Merged {
  Ptr<Mesh> mesh;
  Ptr<Material> material;
};
// The pieces as one sub-mesh in `target`'s space and the material that draws them, or nothing
// when a piece cannot share (another shader, another render queue) or there are more looks
// than the table holds. Pieces with equal values share a look. The material is a copy of the
// first piece's, so the values besides the look (and later per-car ones) stay.
std::optional<Merged> Merge(std::span<const MeshPiece> pieces, const SceneObject& target);

// Draws the sub-meshes of `renderer` that can share in one, in its own place; the others stay
// after it. Nothing changes when fewer than two can share.
void MergeRenderer(MeshRenderer& renderer);

// Merges the renderers of `root`'s subtree into one draw on a new child "LookBatch" at its
// origin, skipping inactive objects and those (with what is below them) whose names contain
// one of `skip`: parts that move apart from `root` or are switched on and off. Returns the new
// renderer, or null when fewer than two pieces could share.
MeshRenderer* MergeParts(SceneObject& root, std::span<const std::string_view> skip);

}  // namespace SurfaceLooks
