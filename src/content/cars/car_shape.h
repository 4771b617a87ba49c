// The car generator: a car from a few dozen numbers. One half body is lofted as a smooth
// skin from a plan outline and two side curves, the cabin is a second loft, everything else
// is cut into them with flat convex stencils (arches, glass, lamps, intakes, panels), and the
// half is mirrored. Metres; x runs from the nose (0) to the tail, y up, z sideways.
#pragma once
#include <cstdint>
#include <map>
#include "content/cars/car_surface.h"

namespace carshape {
// One stencil of a styling kit: an opening (depth), a stroke (line), round pods (pod) or a flat
// overlay.
struct Mark {
  // The points of `at` are fractions of the box that `applyKit` is given; the five sizes below
  // them are metres and don't scale with the body.
  Mat mat, wall;
  Points at;
  // `pod` and `line` win over an opening: with either above 0 the mark is not cut in. `depth`
  // changes sense with the kind: .03 sinks an opening 3 cm into the body but stands a pod 3 cm out
  // of it.
  float round, depth, bevel, line, pod;
};
// `profile` is the sidewall height as a percentage of the width.
struct TyreSize {
  float rimInches, widthMm, profile;
};
// `width`, `split`, `dish` and `lip` are metres, `twist` is radians at the rim. `fork` is the
// fraction of the spoke's length at which its two branches part and must stay below 1, as
// `buildWheel` divides by 1 - `fork`. A `split` of 0 gives single spokes.
struct RimDesign {
  float spokes, width, split, fork, twist, dish, lip;
};
enum class Spoiler { None, Lip, Wing, Roof };
// The swappable pieces of a body: the front splitter, the side skirts, the rear diffuser, what sits
// on the hood and the spoiler. The body itself is built without them.
enum class Piece { Splitter, Skirts, Diffuser, Scoop, Spoiler };
struct CarDesign {  // every field is explained at the top of cars.yaml
  float length, width, overhang, wheelbase, clearance;
  Points deck, shoulder, roof;
  vec3 nose, tail, screens;
  float flare, waist, scallop, crease, bulge, tumblehome, taper;
  vec2 sideGlass, doors;
  std::vector<float> pillars;
  float spoilerSize;
  Spoiler spoiler;
  Mat trim, arches;
  // Front axle first, then rear, as in every two-element array of the builder.
  TyreSize tyres[2];
  RimDesign rim;
  std::vector<Mark> front, rear, side, top;
};

// Triangles grouped by material and panel, with vertices shared across the groups. Indices are 16
// bits wide, so one mesh has room for 65,536 vertices.
struct ShapeMesh {
  std::vector<Vertex> vertices;
  std::map<std::pair<Mat, Part>, std::vector<uint16_t>> batches;
  std::vector<uint16_t> recent =
      std::vector<uint16_t>(8192);  // hash slots that weld repeated vertices
  // Turns a convex polygon into a fan of triangles around its first vertex. Only paint is kept
  // apart by panel; other materials go to `Part::Main` whatever part the face carries, which keeps
  // the number of batches down.
  void add(const Face& face, bool mirrored = false) {
    auto& batch = batches[{face.mat, face.mat == Mat::Paint ? face.part : Part::Main}];
    auto index = [&](Vertex v) {
      if (mirrored) v.p.z *= -1, v.n.z *= -1, v.uv.x = 1 - v.uv.x;
      // Each slot remembers the last vertex that hashed to it. The full comparison below means a
      // collision costs a repeated vertex but cannot weld two different ones.
      uint16_t& slot = recent[int64_t(dot(v.p + v.n, vec3(7919e2, 6007e2, 4001e2))) & 8191];
      if (slot >= vertices.size() || !(vertices[slot] == v))
        slot = uint16_t(vertices.size()), vertices.push_back(v);
      return slot;
    };
    // The cross product is twice the triangle's area, so slivers below 1e-7 square metres are
    // dropped before they add vertices. Mirroring reverses the winding: corners 0, i - 1, i become
    // 0, i, i - 1, so the mirrored faces still look outwards.
    for (int i = 2; i < int(face.v.size()); i++)
      if (length(cross(face.v[i - 1].p - face.v[0].p, face.v[i].p - face.v[0].p)) > 2e-7f)
        for (int k : {0, i - !mirrored, i - mirrored}) batch.push_back(index(face.v[k]));
  }
};
// Locators (Head and Tail: flares, Void: exhausts) and hubs are for the +z side. A wheel's origin
// is on its outer face.
struct CarShape {
  // `body` already holds both halves. There is one wheel mesh per axle, front then rear.
  ShapeMesh body, wheels[2];
  vec3 hubs[2];
  std::map<Mat, std::vector<vec3>> locators;
};

// Half an inch is .0127 m, and a percentage of millimetres is 1e-5 m. An 18 inch rim with a 245 mm
// tyre of profile 40 gives .2286 + .098 = .3266 m.
inline float tyreRadius(TyreSize t) {
  return t.rimInches * .0127f + t.widthMm * t.profile * 1e-5f;
}

// Builds the wheel around the z axis with its outer face near z = 0 and its depth towards -z. The
// lathe profiles are pairs of radius and position along the axle. `hub` is the depth of the
// spokes' inner ends, behind the lip by the dish, and the disc, cap and calliper are placed from
// it.
inline ShapeMesh buildWheel(TyreSize size, const RimDesign& d, int steps = 36) {
  Faces f;
  const vec3 o(0), z(0, 0, 1);
  float R = tyreRadius(size), r = size.rimInches * .0127f + .016f, w = size.widthMm / 1000,
        hub = -d.lip - d.dish;
  lathe(f, o, z, steps, Mat::Tyre,
        {{R - .02f, -w},
         {R, .03f - w},
         {R, -.04f},
         {R - .01f, -.012f},
         {mix(r, R, .45f), .004f},
         {r - .004f, -.01f}});
  lathe(f, o, z, steps, Mat::Spoke,
        {{r, -.008f}, {r - .004f, .002f}, {r - .013f, 0}, {r - .022f, -d.lip - .008f}});
  // A wheel of fewer steps than the full model's 32 rounds its hub and disc as coarsely.
  auto round = [&](int n) { return steps >= 32 ? n : std::max(6, n * steps / 32); };
  // With 12 steps the 18 here becomes 6 and the disc's 24 becomes 9, while the cap's 15 would give
  // 5 and is held at 6.
  lathe(f, o, z, round(18), Mat::Plastic,
        {{r - .017f, -d.lip - .008f}, {r - .035f, -w * .8f}, {0, -w * .8f}});
  lathe(f, o, z, round(24), Mat::Disc, {{r * .76f, hub - .045f}, {r * .42f, hub - .045f}});
  lathe(f, o, z, round(15), Mat::Spoke, {{.076f, hub - .04f}, {.068f, hub + .003f}, {.034f, hub}});
  lathe(f, o, z, round(15), Mat::Gloss, {{.034f, hub}, {.028f, hub + .009f}, {.001f, hub + .011f}});
  // Five dark spots 72 degrees apart on a 5.1 cm circle, raised 4 mm from the hub plane so that
  // they clear the cap's sloping face.
  for (int i = 0; i < 5; i++)
    lathe(f, vec3(polar(i * .4f * Pi) * .051f, hub + .004f), z, 6, Mat::Void, {{.009f, 0}, {0, 0}});
  const Points calliper{{.84f, -.06f}, {.83f, -.028f}, {.6f, -.024f}, {.56f, -.06f}};
  // Stations 0 and 6 sit close to their neighbours in angle and drop every point to the back depth
  // of -.06, which closes the calliper's two ends.
  loft(f, 6, 3, Mat::Calliper, Part::Main, [&](int i, int j) {
    float angle = mix(.22f * std::clamp(i, 1, 5), .22f * i, .2f) - .52f;
    return vec3(polar(angle) * r * calliper[j].x, hub + (i % 6 ? calliper[j].y : -.06f));
  });
  // A split spoke runs this inner loop for branch -1 and +1; an unsplit one runs it for 0 alone,
  // since the next value is 2.
  for (int spoke = 0; spoke < d.spokes; spoke++)
    for (float branch = d.split > 0 ? -1 : 0; branch < 2; branch += 2) {
      // A point of the spoke at station i, from the hub (t = 0) to the rim (t = 1). The twist
      // grows with t squared, so the spoke leaves the hub straight and bends further out. `across`
      // is the sideways place in widths and `sink` pushes the point back from the face.
      auto at = [&](int i, float across, float sink) {
        float t = i / 3.f, spread = branch * mix(d.width * .4f, d.split,
                                                 std::max(0.f, t - d.fork) / (1 - d.fork));
        vec2 out = polar(2 * Pi * spoke / d.spokes + d.twist * t * t + .3f), side(out.y, -out.x);
        vec2 p =
            out * mix(.056f, r - .014f, t) + side * (spread + across * d.width * (.62f - .22f * t));
        // Points that a wide split or spoke would carry past the rim are pulled back to r - .014.
        // The dish fades with (1 - t) squared, so the outer end meets the lip's depth whatever the
        // dish.
        return vec3(p * std::min(1.f, (r - .014f) / length(p)), -d.lip - d.dish * sq(1 - t) - sink);
      };
      loft(f, 3, 1, Mat::Spoke, Part::Main, [&](int i, int j) { return at(i, j ? -.8f : .8f, 0); });
      // The flanks slope from the face's edge at .8 to 1.3 widths, 3 cm further back, which gives
      // the flat spoke its thickness. The two lofts swap their columns so that both keep the same
      // winding.
      loft(f, 3, 1, Mat::Rim, Part::Main,
           [&](int i, int j) { return j ? at(i, .8f, 0) : at(i, 1.3f, .03f); });
      loft(f, 3, 1, Mat::Rim, Part::Main,
           [&](int i, int j) { return j ? at(i, -1.3f, .03f) : at(i, -.8f, 0); });
    }
  ShapeMesh mesh;
  for (const Face& face : f) mesh.add(face);
  return mesh;
}

// Builds one half of the car as lists of faces, then mirrors them into a mesh. Both public calls
// add to the member lists, and `build` also moves its result out, so a builder serves for one
// call. `build` cuts the skin step by step: arches, the hole under the cabin, styling kits and
// last the panels, each step working on what the earlier ones left.
class ShapeBuilder {
  // Rows of the body loft: 0..4 run from the sill to the feature line, 5..14 on to the belt
  // crease, 15..20 over the shoulder and 21..31 to the centre line. Rows 4 and 5 coincide, as do
  // 14 and 15, which keeps those creases hard. The counts must match the tables `highRows` and
  // `lidRows` in `bodyPoint`.
  static constexpr int Low = 4, High = 9, Shoulder = 5, Lid = 11;
  // Columns of the body loft and stations of the cabin: fewer for the cheaper model.
  const int Columns, Stations, WheelSteps;
  const bool lowDetail;
  // How much the sideways coordinate of the end views changes per metre along the car. `build`
  // allows for it in the boxes of the front and rear kits.
  static constexpr float Skew = .25f;
  // Held by reference, so the design must outlive the builder.
  const CarDesign& d;
  // The cheaper model rounds its small parts (mirrors, seats, handles, vents) with half the
  // steps, six at least.
  void pebble(Faces& out, vec3 centre, vec3 half, float power, int steps, Mat mat, vec2 lean = {},
              Part part = {}) const {
    // In the cheaper model 16 steps become 8 and 12 become 6, and 8 is held at 6.
    carshape::pebble(out, centre, half, power, lowDetail ? std::max(6, steps / 2) : steps, mat,
                     lean, part);
  }
  // `W` is the half width without the flare, which `bodyPoint` adds back around the wheels.
  // Members are initialised in the order of their declaration, so `L`, `W` and `axle` must stay
  // after `d` and before the curves and views that use them.
  const float L = d.length, W = d.width / 2 - d.flare,
              axle[2]{d.overhang, d.overhang + d.wheelbase};
  // The wheel arch clears the tyre by 22 mm.
  const float radius[2]{tyreRadius(d.tyres[0]), tyreRadius(d.tyres[1])},
      arch[2]{radius[0] + .022f, radius[1] + .022f};
  const Curve deck{d.deck}, shoulder{d.shoulder}, roof{d.roof};
  // The half outline seen from above, as x and half width: from the centre of the nose, along the
  // side and back to the centre of the tail. It pinches by `waist` a little behind the middle of
  // the wheelbase and is full width at both axles.
  const Curve plan{{{0, 0},
                    {0, .22f * W},
                    {.3f * d.nose.x, .68f * W},
                    {.85f * d.nose.x, .975f * W},
                    {axle[0] - .15f, W},
                    {axle[0] + .4f, W},
                    {axle[0] + .55f * d.wheelbase, W - d.waist},
                    {axle[1] - .4f, W},
                    {axle[1] + .2f, W},
                    {L - .85f * d.tail.x, .95f * W},
                    {L - .25f * d.tail.x, .72f * W},
                    {L, .25f * W},
                    {L, 0}}};
  // The end views are skewed, so that a lamp wraps round the corner and then stops instead of
  // running down the side.
  const View front{{Skew, 0, 1}, {0, 1, 0}, {-1, 0, 0}, -axle[0]},
      rear{{-Skew, 0, 1}, {0, 1, 0}, {1, 0, 0}, axle[1]};
  // The kits and arches use `side`; `across` looks the same way with a lower last number, and
  // serves the cabin glass, bumpers and doors.
  const View side{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, W - .3f},
      above{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, .38f};
  const View across{side.right, side.up, side.out, -1};
  Faces skin, cabin, edges,
      extras;  // painted edges join the skin after the kits; extras are never cut
  CarShape car;

  // The underside climbs towards the tail, starting 20 cm ahead of the rear axle.
  float sill(float x) const { return d.clearance + .11f * smoothstep(axle[1] - .2f, L + .2f, x); }
  // Height of the bonnet, roofless deck and boot surface. On the centre line it is the `deck`
  // curve; towards z = W it arrives at the `shoulder` curve, where the blend cancels the 5 cm the
  // crown has taken off.
  float topAt(float x, float z) const {
    float q = z / W, crown = .05f;
    return deck(x) - crown * q * q + (shoulder(x) - deck(x) + crown) * smoothstep(.3f, .98f, q);
  }

  // Row j of the body above a point of the plan outline: sill, feature line, belt crease, shoulder,
  // lid.
  vec3 bodyPoint(vec2 o, int j) const {
    // The ramps have their edges from high to low, so `atNose` is 1 at the nose and falls to 0 at
    // 1.1 m. `atTail` does the reverse over the last metre.
    float atNose = smoothstep(1.1f, .05f, o.x), atTail = smoothstep(L - 1, L - .05f, o.x);
    // 0 at the front axle and 1 at the rear. `door` is full from .4 to .7 and gone near both
    // wheels, which confines the scallop to the doors.
    float along = (o.x - axle[0]) / d.wheelbase,
          door = smoothstep(.08f, .4f, along) * smoothstep(.95f, .7f, along);
    float round = mix(mix(.085f, d.nose.z, sq(atNose)), d.tail.z, sq(atTail));
    // Moves an outline point inwards, in metres. The sideways part scales z instead of subtracting
    // from it, so a point on the centre line stays there and the mirrored halves meet.
    auto inset = [&](float sides, float nose, float tail) {
      return vec3(o.x + nose * atNose - tail * atTail, 0, o.y * (1 - sides / W));
    };
    vec3 p;
    float flare = o.y / W;
    if (j <=
        Low + High +
            1) {  // wall: t is the height from sill to crease, `up` the same from the feature line
      const float highRows[]{0, .07f, .16f, .3f, .45f, .6f, .74f, .85f, .94f, 1};
      // Height of the feature line as a fraction of the wall. Along the side it climbs from .13 at
      // the front axle to about .19 midway, then blends towards .52 behind the rear axle.
      float line =
          mix(mix(.13f + .24f * sq(along), .3f, atNose), .52f, smoothstep(.75f, 1.25f, along));
      float up = j > Low ? highRows[j - Low - 1] : 0,
            t = j > Low ? mix(line, 1.f, up) : line * j / Low;
      // The wall is widest at .62 of its height, tucked in 4 cm at the sill and 3 cm at the
      // crease. That 3 cm equals the inset at which the shoulder starts, so the two surfaces join.
      float barrel = t > .62f ? .03f * sq((t - .62f) / .38f) : .04f * sq(1 - t / .62f);
      // Deepest on the feature line, where both branches give 1, and zero at the sill and the
      // crease.
      float hollow = d.scallop * door * (j > Low ? sq(1 - up) : sq(float(j) / Low));
      float undercut = .012f * d.crease * smoothstep(1.f, .86f, up) * smoothstep(.2f, .86f, up);
      float shelf = .04f * smoothstep(0.f, .16f, up) * smoothstep(1.f, .55f, up);
      // A negative `nose.y` leans the nose forward and draws the chin back: -.04 puts the crease 4
      // cm ahead of the outline and the sill 10 cm behind it. Both terms vanish at t = 1, so the
      // crease row is not disturbed.
      float chin = std::max(0.f, -2.5f * d.nose.y) * sq(1 - t) +
                   .035f * std::sin(Pi * std::min(t / .6f, 1.f));
      p = inset(barrel + hollow + undercut + .3f * shelf * smoothstep(L - .6f, L, o.x),
                d.nose.y * t * t + chin,
                d.tail.y * up + shelf + .12f * sq(std::max(0.f, 1 - t / .5f)));
      // The wall's top is measured where the crease ends up, not at the row's own point, so every
      // row of a column shares one height range and the last meets the shoulder.
      vec3 edge = inset(.03f, d.nose.y, d.tail.y);
      p.y = mix(sill(o.x), topAt(edge.x, edge.z) - round, t);
    } else {  // shoulder arc (a), then the lid from its edge to the centre line (in)
      // The rows crowd together around .4 to .5, where the hood bulge rises, so that its edge is
      // resolved.
      const float lidRows[]{0, .05f, .12f, .21f, .3f, .38f, .41f, .47f, .5f, .64f, .82f, 1};
      int k = j - Low - High - 2;
      float a = std::min(1.f, float(k) / Shoulder), in = k > Shoulder ? lidRows[k - Shoulder] : 0;
      // A quadratic curve whose control point is at full height and .08 + .27 * `crease` of the
      // way in. A small `crease` gives a tight corner, a larger one a slanting shoulder.
      float reach = a * a + 2 * a * (1 - a) * (.08f + .27f * d.crease);
      // At the nose the lid begins at `nose.y` + 1.8 * `nose.z`. `splitPanels` and `addPiece`
      // repeat that sum to find the hood's front edge, so a change here must be made there too.
      p = inset(.03f + .12f * reach, d.nose.y + 1.8f * d.nose.z * reach + .2f * in,
                d.tail.y + 1.5f * d.tail.z * reach + .2f * in);
      // Near the nose the rows between lid edge and centre move inwards sooner. At `in` = 0 and 1
      // the extra shift is zero, so the edge keeps its place and the last row lands on z = 0.
      p.z *= 1 - in * mix(1.f, in, -.35f * smoothstep(1.6f, 0.f, o.x) * (1 - in));
      p.y = topAt(p.x, p.z) - round * sq(1 - a);
      p.y += d.bulge * smoothstep(.39f, .49f, in) * smoothstep(.1f, .9f, o.x) *
             smoothstep(L * .6f, L * .45f, o.x);
      // The flare dies out over the shoulder and reaches zero once `in` passes .3, so the middle
      // of the hood is not pulled sideways.
      flare *= 1 - smoothstep(0.f, .3f, in) * .6f - .4f * a;
    }
    for (int i : {0, 1}) {  // pull the skin out to a flat, upright ring around each wheel
      // Below the hub the height difference counts as 0, so the ring runs straight down to the
      // sill instead of curving under the wheel.
      vec2 from(p.x - axle[i], std::max(p.y - radius[i], 0.f));
      float pull = smoothstep(.3f + .12f * sq(from.x) / (dot(from, from) + 1e-4f), -.06f,
                              length(from) - arch[i]);
      // On the wall rows this also undoes 70% of the inset made above, which flattens the skin
      // around the arch before `cutArch` cuts it.
      p.z += pull * flare * (d.flare + (j <= Low + High ? o.y - p.z : .03f * o.y / W) * .7f);
    }
    return p;
  }

  // Row j of the cabin under a point of the roof line: side glass 0..5, roof rail 5..9, roof 9..15.
  vec3 cabinPoint(vec2 s, int j) const {
    // The rails sit up to 30 cm behind the centre line at the windscreen's base and 20 cm ahead of
    // it at the roof's end, which curves both screens in plan.
    float x0 = d.roof.front().x, x1 = d.roof.back().x, along = (s.x - x0) / (x1 - x0);
    float bow = mix(.3f, -.2f, along), railX = s.x + bow, railY = s.y - .05f,
          belt = shoulder(railX);
    // Half width at a height above the belt. The lean grows faster than the height, so the glass
    // bends inwards towards the roof, and `taper` narrows the cabin towards its rear.
    auto halfWidth = [&](float y) {
      float h = y - belt, taper = d.taper * sq(smoothstep(.4f, 1.25f, along));
      return W - .125f - d.waist * .4f - taper - d.tumblehome * h * (.75f + .7f * h);
    };
    float railZ = halfWidth(railY), round = .055f;
    if (j <= 5) {
      const float rows[]{0, .12f, .25f, .5f, .75f, 1};
      // The first row hides 4 cm below the belt. Where the roof line dips near or under the belt,
      // the minimum keeps that row 3 cm below the top one, so the strip can't turn over.
      float y = mix(std::min(belt - .04f, railY - round - .03f), railY - round, rows[j]);
      return {railX, y,
              halfWidth(y) +
                  .03f * sq(smoothstep(belt + .1f, belt - .04f, y)) * smoothstep(.6f, .8f, along)};
    }
    float a = std::min(1.f, (j - 5) / 4.f), flat = railZ - .075f;
    // Rows 5 to 9 are a quadratic curve with its control point at `railZ`, and rows 9 to 15 go
    // straight to the centre. Both formulas give `flat` at row 9, and row 5 agrees with the last
    // row of the side glass.
    float z = j <= 9 ? mix(mix(halfWidth(railY - round), railZ, a), mix(railZ, flat, a), a)
                     : flat * (15 - j) / 6;
    float q = j < 9 ? mix(1.f, sq(flat / railZ), a * a) : sq(z / railZ);
    return {s.x + bow * q, s.y - .05f * q - round * sq(1 - a), z};
  }

  // Narrow strip along the border of a cut: panel gaps, window seals, bright trim.
  void seam(const Patch& patch, float width, Mat mat) {
    // Each border edge gets its own strip, lengthened by a tenth of the width at both ends to
    // cover the joints and lifted off the surface. A 5 mm gap overlaps by .5 mm and floats 1.5 mm
    // up.
    for (auto [a, b] : patch.border) {
      vec3 run = unit(b.p - a.p) * (width * .1f), wide = unit(cross(a.n, run)) * (width / 2);
      auto at = [&](Vertex v, vec3 shift) {
        return Vertex{v.p + shift + v.n * (.001f + width * .1f), v.n};
      };
      extras.push_back(
          {{at(a, -wide - run), at(b, run - wide), at(b, run + wide), at(a, wide - run)}, mat});
    }
  }
  // Appends a patch under a new material. Without `part` the faces keep the one they had.
  static void lay(Faces& into, const Patch& patch, Mat mat, std::optional<Part> part = {}) {
    for (const Face& f : patch.faces) into.push_back({f.v, mat, part.value_or(f.part)});
  }

  // Kit coordinates are 0..1 over the box (origin, size), so one kit fits many bodies.
  void applyKit(const std::vector<Mark>& kit, const View& view, vec2 origin, vec2 size) {
    // Every mark raises the overlay height by .2 mm, so a later overlay lies above an earlier one
    // where they cross and the two don't flicker. The order of a kit's marks is therefore visible.
    float lift = .002f;
    // Taken by copy, since the points are rewritten in metres and may be doubled below.
    for (Mark m : kit) {
      for (vec2& p : m.at) p = origin + p * size;
      auto overlay = [&](const Points& shape) {
        Patch patch = cut(skin, view, shape, {}, true);
        for (Face& f : patch.faces)
          for (Vertex& v : f.v) v.p += v.n * lift;
        lay(extras, patch, m.mat);
      };
      lift += .0002f;
      for (size_t i = 0; m.pod > 0 && i < m.at.size(); i++) {
        vec3 p = probe(skin, view, m.at[i]) + view.out * m.depth;
        float r = m.pod;
        // The cheaper model halves the steps and adds two: 10 becomes 7 and 16 becomes 10.
        int steps = (r < .035f ? 10 : 16) / (lowDetail ? 2 : 1) + (lowDetail ? 2 : 0);
        lathe(extras, p, view.out, steps, m.wall, {{r, -.14f}, {r, -.005f}, {r * .8f, 0}});
        lathe(extras, p, view.out, steps, m.mat, {{r * .8f, 0}, {.001f, .002f}});
        car.locators[m.mat].push_back(p);
      }
      for (size_t i = 1; m.line > 0 && i < m.at.size(); i++) {
        // `run` is half the line's width long, so each end is extended by a quarter of the width
        // and the segments overlap at the corners.
        vec2 a = m.at[i - 1], b = m.at[i], run = normalize(b - a) * m.line / 2.f,
             wide(-run.y, run.x);
        overlay({a - wide - run * .5f, b - wide + run * .5f, b + wide + run * .5f,
                 a + wide - run * .5f});
        car.locators[m.mat].push_back(probe(skin, view, (a + b) / 2.f));
      }
      if (m.line > 0 || m.pod > 0) continue;
      // Only the end views have a sideways `right`. The exact comparison holds because a kit x of
      // 0 maps to the origin itself. The inner loop walks a copy, as the list grows while it is
      // read.
      if (view.right.z > 0 &&
          m.at[0].x == origin.x)  // starts on the centre line: spans both halves
        for (vec2 p : Points(m.at)) m.at.push_back({2 * origin.x - p.x, p.y});
      Points shape = outline(m.at, m.round);
      if (m.depth == 0)
        overlay(shape);
      else
        sink(cut(skin, view, shape), view, shape, m);
      // The exhaust's locator is midway between points 0 and 2, so a `Mat::Void` opening should
      // list its corners in turn around the shape.
      if (m.mat == Mat::Void)
        car.locators[m.mat].push_back(probe(skin, view, (m.at[0] + m.at[2]) / 2.f));
    }
  }
  // Pushes a patch into the body and joins it to the skin with sloping walls.
  void sink(Patch patch, const View& view, const Points& shape, const Mark& m) {
    vec2 lo = shape[0], hi = lo;
    // Takes the skew out of the end views' `right`, leaving a pure sideways direction, so the
    // bevel doesn't slide the patch along the car.
    vec3 right = view.right - view.out * dot(view.right, view.out);
    for (vec2 p : shape) lo = min(lo, p), hi = max(hi, p);
    // Moves a vertex inwards by `bevel` at the shape's edge and not at all at its middle. Vertices
    // on the centre line get no sideways shift, or the mirrored halves would part. The shape needs
    // some extent both ways, because it is divided by.
    auto sunk = [&](Vertex v) {
      vec2 shift = ((lo + hi) / 2.f - view.flat(v)) * 2.f * m.bevel / (hi - lo);
      v.p += right * shift.x * float(v.p.z > 1e-4f) + view.up * shift.y - view.out * m.depth;
      return v;
    };
    // The cover is laid before the patch is sunk, so it stays at the level of the body over the
    // lamp.
    if (m.mat == Mat::Lens) lay(extras, patch, Mat::Cover);
    for (auto [a, b] : patch.border) {
      Face wall{{a, b, sunk(b), sunk(a)}, m.wall};
      vec3 n = unit(cross(b.p - a.p, sunk(a).p - a.p));
      // The two outer corners mix in the skin's normal to look rounded; the two inner ones keep
      // the wall's own.
      for (int i = 0; i < 4; i++) wall.v[i].n = unit(n + wall.v[i].n * (i < 2 ? .7f : 0.f));
      (m.wall == Mat::Paint ? edges : extras).push_back(wall);
    }
    for (Face& f : patch.faces) std::ranges::transform(f.v, f.v.begin(), sunk);
    // The sunk floor goes back into the skin, so later marks of a kit can be cut into it.
    lay(skin, patch, m.mat);
  }

  // Opens a wheel arch and builds the wheel for it. The cut faces are dropped and just the border
  // is used, to carry the arch lip and the dark liner. The hub's height is the tyre's radius, so
  // the wheel stands on y = 0.
  void cutArch(int i) {
    vec2 hub(axle[i], radius[i]);
    float band = d.arches == Mat::Paint ? .03f : .05f, R = arch[i] + band;
    Points shape{{hub.x - R, 0}, {hub.x + R, 0}};
    for (int k = 0; k <= 18; k++) shape.push_back(hub + polar(Pi * k / 18) * R);
    for (auto [a, b] : cut(skin, side, outline(shape)).border) {
      auto step = [&](Vertex v, vec3 by) {  // by: towards the hub, outwards, tilt of the normal
        vec3 radial = unit({v.p.x - hub.x, std::max(v.p.y - hub.y, 0.f), 0});
        return Vertex{v.p - radial * by.x + vec3(0, 0, by.y), unit(radial * by.z + vec3(0, 0, 1)),
                      v.uv};
      };
      auto strip = [&](vec3 from, vec3 to, Mat mat) {
        (mat == Mat::Paint ? edges : extras)
            .push_back({{step(a, from), step(b, from), step(b, to), step(a, to)}, mat});
      };
      // The lip runs back from the cut towards the tyre by `band`, which leaves its inner edge at
      // the arch radius. The liner then goes 36 cm into the body.
      strip({0, 0, .6f}, {band, .006f, -.3f}, d.arches);
      strip({band, .006f, 0}, {band + .07f, -.36f, 0}, Mat::Void);
    }
    car.hubs[i] = {hub, d.width / 2 - .012f};
    car.wheels[i] = buildWheel(d.tyres[i], d.rim, WheelSteps);
  }

  void buildCabin() {
    Points stations = roof.spread(Stations, .5f), glass, footprint;
    // The cabin takes v from .7 to 1 and the body loft 0 to .69, so the two share no texture
    // space.
    loft(cabin, Stations, 15, Mat::Paint, Part::Top,
         [&](int i, int j) { return cabinPoint(stations[i], j); }, {.7f, 1});
    // Cuts from paint alone, so glass that is already in place is left as it is by a later call.
    auto glaze = [&](const View& view, const Points& shape, float seal, Mat trim) {
      Patch patch = cut(cabin, view, shape, Mat::Paint);
      seam(patch, seal, trim);
      lay(cabin, patch, Mat::Window);
    };
    // The screens are cut in texture space, so their edges follow the loft's rows and stations. An
    // x is turned into a v halfway between two stations: with 34 stations, index 10 gives .7 + .3
    // * 9.5 / 34 = .784. `edgeRow` is divided by 30 as the 15 rows cover one half.
    auto screen = [&](float fromX, float toX, float edgeRow) {
      auto station = [&](float x) {
        return std::ranges::lower_bound(stations, x, {}, [](vec2 s) { return s.x; });
      };
      auto v = [&](float x) {
        return .7f + .3f * (station(x) - stations.begin() - .5f) / Stations;
      };
      float u = edgeRow / 30, v0 = v(fromX), v1 = v(toX);
      glaze({.byUv = true}, outline({{u, v0}, {u, v1}, {1, v0}, {1, v1}}, .012f), .022f,
            Mat::Gloss);
    };
    screen(0, d.screens.x, 7.4f);
    screen(d.screens.y, d.screens.z, 9.3f);
    auto belt = [&](float x) { return shoulder(x) + .022f; };
    // Collects the upper edge of the side glass and the patch of body that the cabin hides. The
    // patch is drawn in by 3 cm so that the cut stays under the cabin, and row 15 reaches past the
    // centre line so that no strip is left there.
    for (int i = 0; i <= Stations; i++) {
      vec3 rail = cabinPoint(stations[i], 5);
      if (rail.y > belt(rail.x) && rail.x < d.sideGlass.x)
        glass.push_back({rail.x + .01f, rail.y - .004f});
      for (int j : {1, 10, 12, 15})
        if (vec3 p = cabinPoint(stations[i], j); p.y > topAt(p.x, p.z) + (j > 1 ? .01f : -.02f))
          footprint.push_back({mix(p.x, d.screens.x, .05f), j == 15 ? -.1f : p.z - .03f});
    }
    Points cowl{{d.screens.x, -.1f}};  // black strip where the windscreen meets the hood
    for (int j = 9; j <= 15; j++) {
      vec3 p = cabinPoint(d.roof[0], j);
      // Walks along the roof line in 5 mm steps until this row comes out of the hood, which is
      // where the black strip has to start.
      for (float x = d.roof[0].x; p.y < topAt(p.x, p.z) && x < d.screens.x; x += .005f)
        p = cabinPoint({x, roof(x)}, j);
      cowl.insert(cowl.end(), {{p.x - .045f, j == 15 ? -.1f : p.z}, {d.screens.x, p.z}});
    }
    // Needs at least one station whose rail is above the belt and ahead of `sideGlass.x`.
    float start = glass[0].x - .02f;
    glass.insert(glass.end(), {{start, belt(start)},
                               {d.sideGlass.y - .2f, belt(d.sideGlass.y - .2f)},
                               {d.sideGlass.y, belt(d.sideGlass.y) + .07f}});
    glaze(across, outline(glass), .018f, d.trim);
    // The filter is the window material, so a pillar darkens the glass it crosses and leaves the
    // painted frame alone. This must follow the side glass.
    for (float x : d.pillars)
      lay(cabin,
          cut(cabin, across, {{x - .09f, .5f}, {x + .01f, .5f}, {x + .17f, 2}, {x + .11f, 2}},
              Mat::Window),
          Mat::Gloss);
    // The result is dropped on purpose: the cut removes the body skin inside the cabin.
    cut(skin, above, outline(footprint));
    lay(skin, cut(skin, above, outline(cowl), Mat::Paint), Mat::Plastic);
    // Seats, dashboard and mirrors are placed from the screen, roof and belt, so they follow the
    // design. One of each is enough, since `build` mirrors them.
    float seatX = d.screens.x + .55f, head = roof(seatX) - .24f, y = belt(start + .3f);
    pebble(extras, {seatX - .05f, head - .34f, .35f}, {.08f, .3f, .25f}, .45f, 8, Mat::Cloth,
           {.25f, 0});
    pebble(extras, {seatX + .05f, head - .02f, .35f}, {.055f, .1f, .12f}, .35f, 8, Mat::Cloth,
           {.2f, 0});
    pebble(extras, {start + .1f, deck(start) - .03f, .25f}, {.25f, .07f, .42f}, .5f, 8,
           Mat::Plastic);
    vec3 mirror(start + .3f, y + .055f, W + .01f);
    pebble(extras, mirror, {.055f, .045f, .095f}, .6f, 12, Mat::Paint, {.35f, .45f}, Part::Mirrors);
    pebble(extras, mirror + vec3(.035f, 0, 0), {.026f, .04f, .088f}, .4f, 8, Mat::Gloss,
           {.35f, .45f});
    pebble(extras, mirror - vec3(.01f, .045f, .09f), {.035f, .016f, .09f}, .7f, 8, Mat::Gloss);
  }

  // Each panel takes only what is still Part::Main, so the order of the cuts settles every overlap.
  void splitPanels() {
    auto panel = [&](const View& view, const Points& shape, float round, Part part) {
      Patch patch = cut(skin, view, outline(shape, round), Mat::Paint, false, Part::Main);
      seam(patch, .005f, Mat::Void);
      lay(skin, patch, Mat::Paint, part);
    };
    // `low` keeps the doors off the sill, and `cowl` and `boot` set the hood's rear and the
    // trunk's front edge from the ends of the roof line.
    float low = d.clearance + .085f, cowl = d.roof.front().x + .38f, boot = d.roof.back().x - .3f;
    float noseY = topAt(.3f, W * .7f) - .1f, tailY = mix(sill(L), shoulder(L), .6f),
          archY = radius[0] * 1.7f;
    float lip = d.nose.y + 1.8f * d.nose.z + .06f, from = d.doors.x, to = d.doors.y;
    // Coordinates such as -1 and 9 just lie beyond the body, so that side of the stencil takes
    // everything up to the edge.
    panel(across,
          {{-1, 0}, {axle[0], 0}, {axle[0], std::min(noseY, archY)}, {.35f, noseY}, {-1, noseY}}, 0,
          Part::FrontBumper);
    panel(across, {{9, 0}, {axle[1], 0}, {axle[1], archY}, {L - .4f, tailY}, {9, tailY}}, 0,
          Part::RearBumper);
    panel(above,
          {{lip, -1},
           {lip, .2f * W},
           {lip + .2f * d.nose.x, .55f * W},
           {.8f, .72f * W},
           {cowl, .78f * W},
           {cowl, -1}},
          .12f, Part::Hood);
    panel(above, {{boot, -1}, {boot, .62f * W}, {L + 1, .55f * W}, {L + 1, -1}}, 0, Part::Trunk);
    // The lower rear corner stays 14 cm ahead of the rear arch, however far back the doors end.
    panel(across,
          {{from, low},
           {from - .03f, .6f},
           {from + .06f, 1.5f},
           {to + .06f, 1.5f},
           {to, shoulder(to) - .2f},
           {std::min(to - .15f, axle[1] - arch[1] - .14f), low}},
          .1f, Part::Doors);
    std::vector<float> doorEnds{to};
    // The first pillar marks where the front door ends. A 5 mm dark line is drawn there, so both
    // doors remain one `Part::Doors`, and it gets a handle of its own.
    if (d.pillars.size() > 1) {  // four doors
      float x = doorEnds.emplace_back(d.pillars[0]);
      lay(skin,
          cut(skin, side, {{x - .04f, low}, {x - .035f, low}, {x + .065f, 1.5f}, {x + .06f, 1.5f}}),
          Mat::Void);
    }
    for (float x : doorEnds)
      pebble(extras, probe(skin, side, {x - .17f, shoulder(x) - .15f}), {.085f, .014f, .02f}, .5f,
             8, d.trim);
  }

  // A plastic or painted blade along the sill between two stations: the splitter under the nose,
  // a side skirt between the arches, a diffuser lip under the tail. `drop` lowers its outer edge.
  void blade(const Points& ring, float fromX, float toX, float reach, float drop, Mat mat,
             Part part = Part::Main) {
    // The path follows row 0 of the body, the sill. Both ends are computed exactly, and between
    // them every second outline point will do.
    std::vector<vec3> path{bodyPoint({fromX, plan(fromX)}, 0)};
    for (size_t i = 0; i < ring.size(); i += 2)
      if (ring[i].x > fromX && ring[i].x < toX) path.push_back(bodyPoint(ring[i], 0));
    path.push_back(bodyPoint({toX, plan(toX)}, 0));
    // Offsets outwards and upwards from the sill. The repeated point keeps the blade's upper edge
    // sharp.
    const Points section{{-.1f, -.025f},
                         {reach, -.025f - drop},
                         {reach, -.008f - drop},
                         {reach, -.008f - drop},
                         {-.01f, .02f}};
    loft(extras, int(path.size()) - 1, 4, mat, part, [&](int i, int j) {
      // Between the wheels the blade points straight sideways. From 30 cm beyond each axle it
      // turns more and more forwards or backwards, so it follows the bumper round.
      float nose = std::min(0.f, path[i].x - axle[0] + .3f) * 2,
            tail = std::max(0.f, path[i].x - axle[1] - .3f) * 2;
      vec3 out = unit({nose + tail, 0, path[i].z});
      return path[i] + out * section[j].x + vec3(0, section[j].y, 0);
    });
  }

  void addFloor() {  // floor and inner wheel walls
    // Row 0 is the floor's centre line, row 1 its edge and row 2 the top of the inner wall,
    // running from 40 cm ahead of the front axle to 40 cm behind the rear.
    loft(extras, 1, 2, Mat::Void, Part::Main, [&](int i, int j) {
      return vec3(axle[i] + (i ? .4f : -.4f), j < 2 ? d.clearance : 1.85f * radius[i],
                  j ? W - .33f : 0);
    });
  }

  // Lofts a section from the centre line (q = 0) to the tip (q = 1). `size` means the height above
  // the deck for a wing, the height of a lip, and the length of a roof visor.
  void addSpoiler(Spoiler style, float size) {
    if (style == Spoiler::None) return;
    bool wing = style == Spoiler::Wing, onRoof = style == Spoiler::Roof;
    float span =
        onRoof ? cabinPoint({d.screens.y, roof(d.screens.y)}, 7).z : W * (wing ? .86f : .8f);
    auto root = [&](float q) {
      float x = L - d.tail.y - .1f - (wing ? .08f + .06f * q * q : d.tail.x * .5f * q * q);
      if (onRoof)
        return vec3(d.screens.y - .14f * q * q, roof(d.screens.y - .12f) - .065f * q * q - .015f,
                    q * span);
      return vec3(x, wing ? deck(L - .2f) + size : topAt(x, q * span) - .008f, q * span);
    };
    const Points foil{{-.2, -.012}, {-.17, .008}, {-.04, .018}, {.1, .045},
                      {.1, .045},   {-.1, -.025}, {-.2, -.012}};
    const Points lip{{-.2, 0}, {-.1, .2}, {0, .55}, {.07, 1}, {.07, 1}, {.075, .75}, {.02, -.2}};
    const Points visor{{-.14, .012}, {0, .012},   {size, -.005}, {size, -.005},
                       {size, -.03}, {.05, -.09}, {-.14, -.03}};
    loft(extras, 9, 6, Mat::Paint, Part::Spoiler, [&](int i, int j) {
      // The sine packs the stations towards the tip. Station 9 repeats the tip with the section
      // shrunk to a point, which closes the end.
      float q = std::sin(std::min(i, 8) * Pi / 16), fade = i == 9 ? 0
                                                           : wing ? 1
                                                                  : 1 - .5f * sq(q * q * q);
      return root(q) + vec3((wing     ? foil[j]
                             : onRoof ? visor[j]
                                      : lip[j] * vec2(1, size)) *
                                fade,
                            i == 9 ? .004f : 0);
    });
    if (!wing) return;
    pebble(extras, root(1) + vec3(-.04f, .005f, 0), {.17f, .055f, .007f}, .35f, 12, Mat::Gloss,
           {.5f, 0});
    pebble(extras, root(.5f) - vec3(.12f, size * .55f, 0), {.06f, size * .58f, .01f}, .3f, 8,
           Mat::Gloss, {.5f, 0});
  }

  // The body kit's alternatives. Look 0 is what the design itself has; every other look is a
  // piece the design may lack, sized for this body.
  void addPiece(Piece piece, int look, const Points& ring) {
    // Limits shared by the pieces: the front arch's leading edge, then the stretch between the
    // arches for the skirts.
    const float nose = axle[0] - arch[0], sideFrom = axle[0] + arch[0], sideTo = axle[1] - arch[1];
    const float hoodFrom = d.nose.y + 1.8f * d.nose.z + .06f, hoodTo = d.roof.front().x + .38f;
    switch (piece) {
      case Piece::Splitter:
        if (look == 0) blade(ring, 0, nose, .04f, 0, Mat::Plastic);
        if (look == 1) blade(ring, 0, nose, .1f, .014f, Mat::Gloss);
        if (look == 2) {  // a painted lip with a canard at each corner
          blade(ring, 0, nose, .06f, .02f, Mat::Paint, Part::FrontBumper);
          vec3 corner = bodyPoint({.3f, plan(.3f)}, 3);
          pebble(extras, corner + vec3(-.02f, 0, .01f), {.1f, .008f, .035f}, .3f, 8, Mat::Gloss,
                 {0, -.6f});
        }
        break;
      case Piece::Skirts:
        if (look == 0) blade(ring, sideFrom, sideTo, .03f, 0, Mat::Plastic);
        if (look == 1) blade(ring, sideFrom, sideTo, .06f, .035f, Mat::Paint, Part::Main);
        if (look == 2) blade(ring, sideFrom, sideTo, .05f, .02f, Mat::Gloss);
        break;
      case Piece::Diffuser: {
        if (look == 0) break;
        const float from = axle[1] + arch[1] * .5f, y = sill(L) - .01f;
        pebble(extras, {mix(from, L, .5f), y, 0}, {(L - from) * .5f, .014f, W * .62f}, .15f, 12,
               look == 1 ? Mat::Plastic : Mat::Gloss);
        const int fins = look == 1 ? 3 : 2;
        // Three fins at .12, .32 and .52 of `W`, or two at .2 and .45; mirroring doubles them.
        for (int i = 0; i < fins; i++) {
          float z = W * (look == 1 ? .12f + .2f * i : .2f + .25f * i);
          pebble(extras, {L - .16f, y - .03f, z}, {.16f, .045f, .006f}, .3f, 8, Mat::Gloss);
        }
        if (look == 2) blade(ring, axle[1] + arch[1], L, .05f, .02f, Mat::Paint, Part::RearBumper);
        break;
      }
      case Piece::Scoop: {
        if (look == 0) break;
        const float x = mix(hoodFrom, hoodTo, .55f);
        if (look == 1) {  // a raised scoop with its dark mouth forward
          pebble(extras, {x, topAt(x, 0) - .005f, 0}, {.3f, .06f, .24f}, .35f, 16, Mat::Paint,
                 {.25f, 0}, Part::Hood);
          pebble(extras, {x - .24f, topAt(x, 0) + .035f, 0}, {.02f, .028f, .17f}, .2f, 8,
                 Mat::Void);
        } else {  // two louvred vents
          const float z = W * .38f;
          pebble(extras, {x, topAt(x, z) + .002f, z}, {.2f, .014f, .11f}, .15f, 12, Mat::Slats);
        }
        break;
      }
      case Piece::Spoiler: {
        if (look == 0) {
          addSpoiler(d.spoiler, d.spoilerSize);
          break;
        }
        // The styles the design lacks, in a fixed order, at sizes that suit them.
        const std::pair<Spoiler, float> styles[]{
            {Spoiler::Lip, .07f}, {Spoiler::Wing, .2f}, {Spoiler::Roof, .2f}, {Spoiler::None, 0}};
        // Looks are numbered after leaving out the design's own style. For a car with a wing, 1 is
        // the lip, 2 the roof visor and 3 no spoiler, so reordering `styles` renumbers the
        // variants.
        int n = 0;
        for (auto [style, size] : styles) {
          if (style == d.spoiler) continue;
          if (++n == look) addSpoiler(style, size);
        }
        break;
      }
    }
  }

 public:
  explicit ShapeBuilder(const CarDesign& design, bool lowDetail = false)
      : Columns(lowDetail ? 20 : 68),
        Stations(lowDetail ? 8 : 34),
        WheelSteps(lowDetail ? 12 : 32),
        lowDetail(lowDetail),
        d(design) {}
  CarShape build() {
    Points ring = plan.spread(Columns, .35f);
    loft(skin, Columns, Low + High + Shoulder + Lid + 2, Mat::Paint, Part::Main,
         [&](int i, int j) { return bodyPoint(ring[i], j); }, {0, .69f});
    // The arches come before the kits, so the marks are cut from a skin that already has its wheel
    // openings.
    cutArch(0), cutArch(1);
    buildCabin();
    // The box is widened by the skew times the nose's length, since a point's sideways coordinate
    // in this view is z + .25 x. The rear box starts at -.25 `L` for the same reason, which puts
    // its 0 on the centre line at the tail.
    applyKit(d.front, front, {0, d.clearance},
             {W + Skew * d.nose.x, topAt(.45f, .75f * W) - d.clearance});
    applyKit(d.rear, rear, {-Skew * L, sill(L)}, {W + Skew * d.tail.x, deck(L - .1f) - sill(L)});
    // A side kit's x is 0 at the front axle and 1 at the rear one, so its marks keep their place
    // between the wheels on any wheelbase.
    applyKit(d.side, side, {axle[0], d.clearance}, {d.wheelbase, shoulder(L / 2) - d.clearance});
    applyKit(d.top, above, {0, 0}, {L, W});
    // Painted walls and lips join after the kits, so no mark cuts them, and before the panels, so
    // they are given the colour group of the panel they lie in.
    skin.insert(skin.end(), edges.begin(), edges.end());
    splitPanels();
    addFloor();
    for (const Faces* faces : {&skin, &cabin, &extras})
      for (const Face& face : *faces) car.body.add(face), car.body.add(face, true);
    return std::move(car);
  }
  // One piece of the body kit on its own, both halves, in the body's frame.
  ShapeMesh buildPiece(Piece piece, int look) {
    // Works from the outline and the design alone, without the lofts, so a piece costs little to
    // make. A look that adds nothing gives an empty mesh.
    addPiece(piece, look, plan.spread(Columns, .35f));
    ShapeMesh mesh;
    for (const Face& face : extras) mesh.add(face), mesh.add(face, true);
    return mesh;
  }
};
}  // namespace carshape
