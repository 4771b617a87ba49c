/*
 * Collects shapes in parallel arrays of positions, normals and colours, with one index list per
 * sub-mesh, and packs them into a mesh in Build. Most shapes break down into Quad or Triangle,
 * which add fresh vertices with a flat normal taken from the winding. Disc, and Corner with
 * QuadOf, share vertices between faces instead. Indices go to the list current_ picks at that
 * moment, so Select must come before the shape.
 */
#include "content/tracks/mesh_builder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <initializer_list>

#include "engine/render/mesh.h"

// The three arrays grow together, so the returned index stands for the same vertex in each of
// them.
std::uint32_t MeshBuilder::Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c) {
  positions_.push_back(p);
  normals_.push_back(n);
  colors_.push_back(c);
  return static_cast<std::uint32_t>(positions_.size() - 1);
}

// Draws nothing by itself: a corner that no QuadOf call uses is left out of the mesh by Build.
std::uint32_t MeshBuilder::Corner(const glm::vec3& p, const glm::vec4& c) {
  return Vertex(p, glm::vec3(0, 1, 0), c);
}

void MeshBuilder::QuadOf(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                         const glm::vec3& front) {
  // The diagonals give the quad's facing even where two corners meet (the dome's top).
  glm::vec3 n = glm::cross(positions_[c] - positions_[a], positions_[d] - positions_[b]);
  auto& out = indices_[current_];
  // Only the sign counts, so front may be a rough direction of any length. A product of 0 keeps
  // the order given.
  bool forward = glm::dot(n, front) >= 0;
  // With b equal to c the triangle a-b-c has no area, so three indices do instead of six.
  if (b == c)  // a triangle
    out.insert(out.end(), forward ? std::initializer_list<std::uint32_t>{a, b, d}
                                  : std::initializer_list<std::uint32_t>{d, b, a});
  else if (forward)
    out.insert(out.end(), {a, b, c, a, c, d});
  else
    out.insert(out.end(), {d, c, b, d, b, a});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d, const glm::vec4& color) {
  Quad(a, b, c, d, color, color, color, color);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d, const glm::vec4& ca, const glm::vec4& cb,
                       const glm::vec4& cc, const glm::vec4& cd) {
  // Only a, b and c set the normal, so d should lie in their plane. With a = (0,0,0), b = (0,0,1)
  // and c = (1,0,1) the product is (0,1,0), facing up.
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // Corners without area give a zero product; falling back to up avoids a division by zero and NaN
  // normals.
  n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  std::uint32_t i = Vertex(a, n, ca);
  Vertex(b, n, cb);
  Vertex(c, n, cc);
  Vertex(d, n, cd);
  auto& out = indices_[current_];
  out.insert(out.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec4& color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  std::uint32_t i = Vertex(a, n, color);
  Vertex(b, n, color);
  Vertex(c, n, color);
  auto& out = indices_[current_];
  out.insert(out.end(), {i, i + 1, i + 2});
}

// Both u and normal have to be unit vectors at right angles, or the rectangle changes size or no
// longer faces along normal.
void MeshBuilder::Face(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& u,
                       float halfU, float halfV, const glm::vec4& color) {
  // With v = u x n the corners centre - u - v, - u + v, + u + v, + u - v wind clockwise
  // as seen from the side the normal points to.
  glm::vec3 du = u * halfU;
  glm::vec3 dv = glm::cross(u, normal) * halfV;
  Quad(center - du - dv, center - du + dv, center + du + dv, center + du - dv, color);
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                      float yaw, bool bottom) {
  glm::quat q = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  glm::vec3 x = q * glm::vec3(1, 0, 0), y(0, 1, 0), z = q * glm::vec3(0, 0, 1);
  glm::vec3 h = size * 0.5f;
  Face(center + y * h.y, y, x, h.x, h.z, color);
  if (bottom) Face(center - y * h.y, -y, x, h.x, h.z, color);
  // On the four sides u x normal comes out as plus or minus y, so the second half size is the
  // height.
  Face(center + x * h.x, x, z, h.z, h.y, color);
  Face(center - x * h.x, -x, z, h.z, h.y, color);
  Face(center + z * h.z, z, x, h.x, h.y, color);
  Face(center - z * h.z, -z, x, h.x, h.y, color);
}

// Builds the sides only, with no cap at either end. Faces share no vertices, so 6 sides make 24.
void MeshBuilder::Pole(const glm::vec3& base, float radius, float height, const glm::vec4& color,
                       int sides) {
  for (int i = 0; i < sides; ++i) {
    // Clockwise seen from outside, going round the y axis the left-handed way.
    float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides);
    glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
    glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
    glm::vec3 up(0, height, 0);
    glm::vec3 mid =
        glm::normalize(glm::vec3(std::cos((a0 + a1) * 0.5f), 0, std::sin((a0 + a1) * 0.5f)));
    // Pick the winding whose normal points out.
    glm::vec3 n = glm::cross(up, p0 - p1);
    // With 4 sides, radius and height 1, the first face has p0 - p1 = (1,0,-1) and n = (-1,0,-1).
    // That points inwards, so the second order is taken.
    if (glm::dot(n, mid) >= 0)
      Quad(p1, p1 + up, p0 + up, p0, color);
    else
      Quad(p0, p0 + up, p1 + up, p1, color);
  }
}

void MeshBuilder::GabledHouse(const glm::vec3& base, const glm::vec3& size, float roofHeight,
                              const glm::vec4& wall, const glm::vec4& roof) {
  glm::vec3 h = size * 0.5f;
  Box(base + glm::vec3(0, h.y, 0), size, wall);
  // base is the middle of the floor: with base.y 0, size.y 10 and roofHeight 3, the eaves are at
  // 10 and the ridge at 13.
  float top = base.y + size.y;
  glm::vec3 ridgeA(base.x - h.x, top + roofHeight, base.z);
  glm::vec3 ridgeB(base.x + h.x, top + roofHeight, base.z);
  glm::vec3 fl(base.x - h.x, top, base.z - h.z), fr(base.x + h.x, top, base.z - h.z);
  glm::vec3 bl(base.x - h.x, top, base.z + h.z), br(base.x + h.x, top, base.z + h.z);
  // The two roof planes, each the way that faces up and out.
  auto quadOut = [this](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 out,
                        const glm::vec4& col) {
    // Reversing the corners also flips the normal that Quad works out, so facing and lighting stay
    // in step.
    if (glm::dot(glm::cross(b - a, c - a), out) >= 0)
      Quad(a, b, c, d, col);
    else
      Quad(d, c, b, a, col);
  };
  quadOut(fl, ridgeA, ridgeB, fr, glm::vec3(0, 1, -1), roof);
  quadOut(bl, ridgeA, ridgeB, br, glm::vec3(0, 1, 1), roof);
  auto triOut = [this](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 out, const glm::vec4& col) {
    if (glm::dot(glm::cross(b - a, c - a), out) >= 0)
      Triangle(a, b, c, col);
    else
      Triangle(c, b, a, col);
  };
  triOut(fl, ridgeA, bl, glm::vec3(-1, 0, 0), wall);
  triOut(fr, ridgeB, br, glm::vec3(1, 0, 0), wall);
}

void MeshBuilder::Disc(const glm::vec3& center, float radius, const glm::vec4& inner,
                       const glm::vec4& outer, int sides) {
  glm::vec3 up(0, 1, 0);
  std::uint32_t c = Vertex(center, up, inner);
  for (int i = 0; i < sides; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    Vertex(center + glm::vec3(std::cos(a), 0, std::sin(a)) * radius, up, outer);
  }
  auto& out = indices_[current_];
  for (int i = 0; i < sides; ++i) {
    // Rim vertices start at c + 1, right after the centre. With 12 sides the last triangle joins
    // rim vertices 11 and 0, closing the circle.
    std::uint32_t a = c + 1 + static_cast<std::uint32_t>(i);
    std::uint32_t b = c + 1 + static_cast<std::uint32_t>((i + 1) % sides);
    // Going round by growing angle turns from +x towards +z: clockwise seen from above.
    out.insert(out.end(), {c, b, a});
  }
}

Ptr<Mesh> MeshBuilder::Build(std::string name, bool keepReadable) const {
  auto mesh = New<Mesh>();
  mesh->name = std::move(name);
  // Each sub-mesh's vertices are laid out together, in the order they were added: the software
  // renderer shades every vertex between the lowest and the highest index a draw uses, so a
  // sub-mesh whose vertices lie between another's would shade those too.
  const std::uint32_t unset = ~std::uint32_t{0};
  // Maps old indices to new ones. If sub-mesh 0 uses vertices 0-3 and 8-11 and sub-mesh 1 uses
  // 4-7, they move to 0-7 and 8-11.
  std::vector<std::uint32_t> moved(positions_.size(), unset);
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colors;
  positions.reserve(positions_.size());
  normals.reserve(positions_.size());
  colors.reserve(positions_.size());
  std::vector<std::vector<std::uint32_t>> indices = indices_;
  for (auto& list : indices)
    for (std::uint32_t& i : list) {
      if (moved[i] == unset) {
        moved[i] = static_cast<std::uint32_t>(positions.size());
        positions.push_back(positions_[i]);
        normals.push_back(normals_[i]);
        colors.push_back(colors_[i]);
      }
      i = moved[i];
    }
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetColors(colors);
  mesh->SetSubMeshCount(static_cast<int>(indices.size()));
  for (int i = 0; i < static_cast<int>(indices.size()); ++i) mesh->SetTriangles(indices[i], i);
  mesh->RecalculateBounds();
  if (!keepReadable) mesh->Upload(true);
  return mesh;
}
