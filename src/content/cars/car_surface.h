// Geometry kit of the car generator: smooth curves, lofted sheets and stencil cuts.
// Coordinates here are the generator's own: metres, x from the nose (0) to the tail, y up,
// z sideways; faces wind counter-clockwise. The model builder turns them into the world frame.
#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace carshape {
using glm::vec2, glm::vec3, glm::mix, glm::smoothstep;
using Points = std::vector<vec2>;
constexpr float Pi = 3.14159265f;
inline float sq(float x) {
  return x * x;
}
inline float cross2(vec2 a, vec2 b) {
  return a.x * b.y - a.y * b.x;
}
inline vec2 polar(float angle) {
  return {std::cos(angle), std::sin(angle)};
}
inline vec3 unit(vec3 v) {
  return v / std::max(length(v), 1e-12f);
}

enum class Part { Main, Doors, Hood, Top, Trunk, FrontBumper, RearBumper, Mirrors, Spoiler };
enum class Mat {
  Paint,
  Plastic,
  Gloss,
  Chrome,
  Mesh,
  Slats,
  Void,
  Lens,
  Head,
  Tail,
  Ruby,
  Amber,
  Plate,
  Cloth,
  Tyre,
  Rim,
  Spoke,
  Disc,
  Calliper,
  Cover,
  Window
};  // the last two are see-through
struct Vertex {
  vec3 p, n;
  vec2 uv{0};
  bool operator==(const Vertex&) const = default;
};
struct Face {
  std::vector<Vertex> v;
  Mat mat;
  Part part = Part::Main;
};  // convex, counter-clockwise
using Faces = std::vector<Face>;

// Cubic B-spline through the first and last control point. It never overshoots, so highlights stay
// calm.
struct Curve {
  Points p;
  Curve(Points control) : p(std::move(control)) {
    for (int round = 0; round < 5; round++) {
      Points fine{p[0]};
      for (size_t i = 1; i < p.size(); i++) {
        fine.push_back((p[i - 1] + p[i]) / 2.f);
        fine.push_back(i + 1 < p.size() ? (p[i - 1] + 6.f * p[i] + p[i + 1]) / 8.f : p[i]);
      }
      p = fine;
    }
  }
  float operator()(float x) const {
    auto b = std::partition_point(p.begin() + 1, p.end() - 1, [x](vec2 q) { return q.x < x; }),
         a = b - 1;
    return mix(a->y, b->y, (x - a->x) / std::max(b->x - a->x, 1e-6f));
  }
  // steps + 1 points, closer together in bends: one radian of turn counts as `bend` metres.
  Points spread(int steps, float bend) const {
    std::vector<float> cost{0};
    for (size_t i = 1; i < p.size(); i++) {
      float turn =
          i > 1 ? std::abs(cross2(normalize(p[i] - p[i - 1]), normalize(p[i - 1] - p[i - 2]))) : 0;
      cost.push_back(cost.back() + distance(p[i], p[i - 1]) + bend * turn);
    }
    Points out;
    for (int s = 0, i = 1; s <= steps; s++) {
      float want = cost.back() * s / steps;
      while (i + 1 < int(p.size()) && cost[i] < want) i++;
      out.push_back(mix(p[i - 1], p[i], (want - cost[i - 1]) / (cost[i] - cost[i - 1])));
    }
    return out;
  }
};

// Convex outline of the points, counter-clockwise, with its corners rounded by `radius`.
inline Points outline(Points p, float radius = 0) {
  std::ranges::sort(p, [](vec2 a, vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  Points hull, round;
  for (int pass = 0; pass < 2; pass++, hull.pop_back(), std::ranges::reverse(p))
    for (size_t floor = hull.size() + 2; vec2 q : p) {
      while (hull.size() >= floor && cross2(hull.back() - hull.end()[-2], q - hull.back()) < 1e-6f)
        hull.pop_back();
      hull.push_back(q);
    }
  for (size_t i = 0, n = hull.size(); i < n && radius > 0; i++) {
    auto toward = [&](vec2 q) {
      return mix(hull[i], q, std::min(.45f, radius / distance(q, hull[i])));
    };
    vec2 a = toward(hull[(i + n - 1) % n]), b = toward(hull[(i + 1) % n]);
    for (float t : {0.f, .33f, .67f, 1.f})
      round.push_back(mix(mix(a, hull[i], t), mix(hull[i], b, t), t));
  }
  return radius > 0 ? outline(round) : hull;
}

// Sheet of nu x nv quads through at(i, j), facing along di x dj. A repeated row or column makes a
// sharp crease. UVs: u runs 0..0.5 with j (the mirrored half takes 0.5..1), v runs over vRange with
// i.
template <class F>
void loft(Faces& out, int nu, int nv, Mat mat, Part part, F at, vec2 vRange = {0, 0}) {
  std::vector<Vertex> grid((nu + 1) * (nv + 1));
  auto g = [&](int i, int j) -> Vertex& { return grid[i * (nv + 1) + j]; };
  auto tangent = [](vec3 before, vec3 here, vec3 after) {
    vec3 a = here - before, b = after - here;
    return length(a) < 1e-5f || length(b) < 1e-5f ? a + b
                                                  : unit(a) * length(b) + unit(b) * length(a);
  };
  for (int i = 0; i <= nu; i++)
    for (int j = 0; j <= nv; j++)
      g(i, j) = {at(i, j), {}, {.5f * j / nv, mix(vRange.x, vRange.y, float(i) / nu)}};
  bool ring = distance(g(0, nv / 2).p, g(nu, nv / 2).p) < 1e-5f;
  for (int i = 0; i <= nu; i++)
    for (int j = 0; j <= nv; j++) {
      int before = i ? i - 1 : ring ? nu - 1 : 0, after = i < nu ? i + 1 : ring ? 1 : nu;
      g(i, j).n =
          unit(cross(tangent(g(before, j).p, g(i, j).p, g(after, j).p),
                     tangent(g(i, std::max(j - 1, 0)).p, g(i, j).p, g(i, std::min(j + 1, nv)).p)));
      if (vRange.y > 0 && g(i, j).p.z < 1e-4f)
        g(i, j).n.z = 0;  // no seam where the halves of the body meet
    }
  for (int i = 0; i < nu; i++)
    for (int j = 0; j < nv; j++)
      if (length(cross(g(i + 1, j + 1).p - g(i, j).p, g(i, j + 1).p - g(i + 1, j).p)) > 1e-8f)
        out.push_back({{g(i, j), g(i + 1, j), g(i + 1, j + 1), g(i, j + 1)}, mat, part});
}

// Spins a profile of (radius, height along axis), listed from the outside in, around a horizontal
// axis.
inline void lathe(Faces& out, vec3 centre, vec3 axis, int steps, Mat mat, const Points& profile) {
  loft(out, steps, int(profile.size()) - 1, mat, Part::Main, [&](int i, int j) {
    vec2 r = polar(2 * Pi * i / steps) * profile[j].x;
    return centre + cross(vec3(0, 1, 0), axis) * r.x + vec3(0, r.y, 0) + axis * profile[j].y;
  });
}

// Rounded box (power near 0) or ellipsoid (power 1); `lean` shears x by height and by side offset.
inline void pebble(Faces& out, vec3 centre, vec3 half, float power, int steps, Mat mat,
                   vec2 lean = {}, Part part = {}) {
  loft(out, steps, steps / 2, mat, part, [&](int i, int j) {
    vec2 a = polar(-2 * Pi * i / steps), b = polar(Pi * (2.f * j / steps - .5f) * .999f);
    vec3 d(a.x * b.x, b.y, a.y * b.x),
        p = half * sign(d) * pow(max(abs(d) - 1e-5f, 0.f), vec3(power));
    return centre + p + vec3(lean.x * p.y + lean.y * p.z, 0, 0);
  });
}

// A direction to draw on the body from. It sees only what lies further along `out` than `limit`.
struct View {
  vec3 right{}, up{}, out{};
  float limit = 0;
  bool byUv = false;
  vec2 flat(const Vertex& v) const { return byUv ? v.uv : vec2(dot(v.p, right), dot(v.p, up)); }
  bool sees(const Face& f) const { return byUv || dot(f.v[0].p, out) > limit; }
};
struct Patch {
  Faces faces;
  std::vector<std::pair<Vertex, Vertex>> border;
};

// Takes out of `skin` (or only copies) what lies inside a convex outline, optionally of one
// material or part only. New vertices inherit the smooth normals, so reflections run unbroken
// across every cut.
inline Patch cut(Faces& skin, const View& view, const Points& shape, std::optional<Mat> only = {},
                 bool copy = false, std::optional<Part> onlyPart = {}) {
  Patch patch;
  Faces rest;
  std::vector<vec3> lines;
  for (size_t i = 0; i < shape.size(); i++) {
    vec2 d = normalize(shape[(i + 1) % shape.size()] - shape[i]);
    lines.push_back({-d.y, d.x, -cross2(d, shape[i])});
  }
  auto depth = [&](vec3 line, const Vertex& v) { return dot(line, vec3(view.flat(v), 1)); };
  for (Face& face : skin) {
    auto excludes = [&](vec3 l) {
      return std::ranges::all_of(face.v, [&](auto& v) { return depth(l, v) <= 0; });
    };
    if (face.mat != only.value_or(face.mat) || face.part != onlyPart.value_or(face.part)) continue;
    if (!view.sees(face) || std::ranges::any_of(lines, excludes)) continue;
    Face inside = face;
    size_t restBefore = rest.size();
    for (vec3 line : lines) {
      if (std::ranges::all_of(inside.v, [&](auto& v) { return depth(line, v) > -1e-6f; })) continue;
      Face in{{}, face.mat, face.part}, off = in;
      for (size_t i = 0; i < inside.v.size(); i++) {
        const Vertex &a = inside.v[i], &b = inside.v[(i + 1) % inside.v.size()];
        float da = depth(line, a), db = depth(line, b), t = da / (da - db);
        (da > 0 ? in : off).v.push_back(a);
        if ((da > 0) == (db > 0)) continue;
        in.v.push_back({mix(a.p, b.p, t), mix(a.n, b.n, t), mix(a.uv, b.uv, t)});
        off.v.push_back(in.v.back());
      }
      rest.push_back(std::move(off));
      inside = std::move(in);
    }
    if (inside.v.empty() || copy)
      rest.resize(restBefore);
    else
      face.v.clear();
    for (size_t i = 0; i < inside.v.size(); i++) {
      const Vertex &a = inside.v[i], &b = inside.v[(i + 1) % inside.v.size()];
      if (std::ranges::any_of(lines,
                              [&](vec3 l) { return std::max(depth(l, a), depth(l, b)) < 5e-6f; }))
        patch.border.push_back({a, b});
    }
    if (!inside.v.empty()) patch.faces.push_back(std::move(inside));
  }
  std::erase_if(skin, [](const Face& f) { return f.v.empty(); });
  std::ranges::move(rest, std::back_inserter(skin));
  return patch;
}

// The point of the skin under a spot of a view.
inline vec3 probe(Faces& skin, const View& view, vec2 at) {
  Patch hit = cut(skin, view, {at, at + vec2(.004f, 0), at + vec2(0, .004f)}, {}, true);
  return hit.faces.empty() ? view.right * at.x + view.up * at.y + view.out * view.limit
                           : hit.faces[0].v[0].p;
}
}  // namespace carshape
