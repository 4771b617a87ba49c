#pragma once
// Builds coloured, lit geometry from boxes, faces, poles and strips for the track generator.
//
// Front faces wind clockwise as seen (the world is left-handed: x right, y up, z forward), and
// every face carries its own flat normal. A builder may hold several sub-meshes (the lit and
// the glowing parts of one chunk of scenery), which become the sub-meshes of one mesh.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/object.h"

class Mesh;

class MeshBuilder {
 public:
  explicit MeshBuilder(int subMeshes = 1) : indices_(subMeshes) {}

  // Draws into sub-mesh `index` from now on.
  void Select(int index) { current_ = index; }

  // A quad a-b-c-d, clockwise as seen from its front.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
            const glm::vec4& color);
  // The same with a colour per corner (gradients of sky and ground).
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
            const glm::vec4& ca, const glm::vec4& cb, const glm::vec4& cc, const glm::vec4& cd);
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
  // A rectangle facing `normal`, `halfU` along `u` and `halfV` along u x normal.
  void Face(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& u, float halfU,
            float halfV, const glm::vec4& color);
  // A box on its centre, turned by `yaw` degrees round y; `bottom` leaves out the underside.
  void Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, float yaw = 0,
           bool bottom = false);
  // An upright pole of `sides` faces from `base` up by `height`.
  void Pole(const glm::vec3& base, float radius, float height, const glm::vec4& color,
            int sides = 6);
  // A house front with a gable: a box whose top is a triangular roof along x.
  void GabledHouse(const glm::vec3& base, const glm::vec3& size, float roofHeight,
                   const glm::vec4& wall, const glm::vec4& roof);

  // A flat disc facing up, `inner` at the centre fading to `outer` at the rim.
  void Disc(const glm::vec3& center, float radius, const glm::vec4& inner, const glm::vec4& outer,
            int sides = 12);

  // A corner that several faces share, for unlit geometry whose normals go unused (the sky);
  // shared corners are shaded once where separate faces would shade each of theirs.
  std::uint32_t Corner(const glm::vec3& p, const glm::vec4& color);
  // A quad of corners a-b-c-d, wound so that its front looks along `front`; with b == c, the
  // triangle a-b-d.
  void QuadOf(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
              const glm::vec3& front);

  int VertexCount() const { return static_cast<int>(positions_.size()); }
  bool Empty() const { return positions_.empty(); }

  // The mesh of everything added, with its bounds; the CPU copies are kept only when asked.
  Ptr<Mesh> Build(std::string name, bool keepReadable = false) const;

 private:
  std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c);

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> colors_;
  std::vector<std::vector<std::uint32_t>> indices_;
  int current_ = 0;
};

// The colours the track builders paint with: an opaque colour, one darkened or lightened by a
// factor (alpha kept), and the blend of two.
namespace track_colors {

inline glm::vec4 Rgb(float r, float g, float b) {
  return {r, g, b, 1};
}
inline glm::vec4 Shade(const glm::vec4& c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}
inline glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * t;
}

}  // namespace track_colors
