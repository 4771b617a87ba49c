#pragma once
// Sub-meshes of renderers, merged into new meshes when a car is set up.
//
// A piece is one sub-mesh of a renderer with the material it draws with. `MergeMeshPieces`
// copies the pieces' triangles into one new mesh of one sub-mesh in the space of `target`, and
// `RemoveMeshPieces` takes them out of their renderers afterwards. Meshes may be shared with
// other cars, so neither writes to a source mesh.

#include <span>

#include "engine/runtime/object.h"

class Material;
class Mesh;
class MeshRenderer;
class SceneObject;

struct MeshPiece {
  MeshRenderer* renderer = nullptr;
  int subMesh = 0;
  Material* material = nullptr;
};

// The pieces' triangles, placed from each renderer's object into `target`'s space (mirrored
// placements keep their front faces), in one sub-mesh of a new mesh named "GeneratedMesh".
// Only the vertices the pieces use are copied. With `tags` (one a piece) each vertex's second
// texture coordinate becomes (its piece's tag, 0).
Ptr<Mesh> MergeMeshPieces(std::span<const MeshPiece> pieces, const SceneObject& target,
                          std::span<const float> tags = {});

// Takes the pieces out of their renderers: a renderer with nothing left is removed (its object
// and what is below it stay), the others get a new mesh of the sub-meshes they keep.
void RemoveMeshPieces(std::span<const MeshPiece> pieces);
