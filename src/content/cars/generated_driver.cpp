#include "content/cars/generated_driver.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/tracks/mesh_builder.h"
#include "engine/camera/clip_player.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "render/batching/surface_looks.h"
#include "render/vfx/car_vfx.h"

REFLECT(GeneratedDriver, Component);

namespace {

const glm::vec4 kSuit{0.09f, 0.12f, 0.2f, 1};
const glm::vec4 kSuitStripe{0.62f, 0.08f, 0.06f, 1};
const glm::vec4 kHelmet{0.86f, 0.86f, 0.84f, 1};
const glm::vec4 kVisor{0.03f, 0.035f, 0.05f, 1};
const glm::vec4 kGlove{0.04f, 0.04f, 0.045f, 1};

// Each colour is a look of its own (a part draws all of its looks at once), shaded like the
// car's cabin around it (the car's own studio light, not the track's): a figure lit by the
// track alone is black at night and in the garage's stage, and lost behind the tinted glass.
// Gloss, reflection blur and clear coat: cloth is dull, the helmet and its visor shine.
struct Finish {
  glm::vec4 colour;
  glm::vec4 finish;
};
const Finish kPalette[] = {
    {kSuit, {0, 0.6f, 0.2f, 0}}, {kSuitStripe, {0, 0.6f, 0.2f, 0}}, {kHelmet, {0, 0.25f, 1, 0}},
    {kVisor, {0, 0.1f, 1, 0}},   {kGlove, {0, 0.6f, 0.15f, 0}},
};
constexpr int kColours = static_cast<int>(std::size(kPalette));

int ColourIndex(const glm::vec4& colour) {
  for (int i = 0; i < kColours; ++i) {
    if (kPalette[i].colour == colour) return i;
  }
  return 0;
}

// Shoulders and hands, in the figure's frame.
constexpr float kShoulderY = 0.5f, kShoulderX = 0.17f;
const glm::vec3 kWheelCentre{0, 0.4f, 0.44f};
constexpr float kWheelRadius = 0.17f;
constexpr float kNeckY = 0.545f;
constexpr float kHelmetRadius = 0.125f;

// A quad wound so that its face looks away from `inside`.
void Outward(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
             const glm::vec3& inside, const glm::vec4& color) {
  // Start from a corner whose neighbours are apart (a pole's quads repeat a corner): the
  // builder takes the face's normal from the first three corners.
  for (int k = 0; k < 3 && glm::length(glm::cross(p1 - p0, p2 - p0)) < 1e-9f; ++k) {
    glm::vec3 first = p0;
    p0 = p1;
    p1 = p2;
    p2 = p3;
    p3 = first;
  }
  glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
  if (glm::dot(n, (p0 + p1 + p2 + p3) * 0.25f - inside) < 0) std::swap(p1, p3);
  b.Select(ColourIndex(color));
  b.Quad(p0, p1, p2, p3, color);
}

// A low ellipsoid of `rings` bands and `sides` columns; `colour` picks each band's colour by its
// height (-1 bottom .. 1 top) and its forward direction.
template <typename Colour>
void Ellipsoid(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& radii, int rings,
               int sides, Colour colour) {
  auto at = [&](int i, int j) {
    float lat = glm::pi<float>() * (0.5f - float(i) / float(rings));
    float lon = glm::two_pi<float>() * float(j) / float(sides);
    return centre + radii * glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat),
                                      std::cos(lat) * std::cos(lon));
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      glm::vec3 a = at(i, j), c = at(i + 1, j + 1);
      glm::vec3 mid = glm::normalize((a + c) * 0.5f - centre);
      Outward(b, a, at(i, j + 1), c, at(i + 1, j), centre, colour(mid));
    }
  }
}

// A box from `from` to `to` along its length, `w` wide and `h` high.
void Beam(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float w, float h,
          const glm::vec4& color) {
  glm::vec3 z = glm::normalize(to - from);
  glm::vec3 up = std::abs(z.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::vec3 x = glm::normalize(glm::cross(up, z));
  glm::vec3 y = glm::cross(z, x);
  glm::vec3 hx = x * (w / 2), hy = y * (h / 2), centre = (from + to) * 0.5f;
  glm::vec3 c[8];
  for (int k = 0; k < 8; ++k)
    c[k] = ((k & 1) ? to : from) + ((k & 2) ? hx : -hx) + ((k & 4) ? hy : -hy);
  auto quad = [&](int p, int q, int r, int s) {
    Outward(b, c[p], c[q], c[r], c[s], centre, color);
  };
  quad(0, 2, 6, 4);  // near end
  quad(1, 3, 7, 5);  // far end
  quad(0, 1, 3, 2);  // bottom
  quad(4, 5, 7, 6);  // top
  quad(0, 1, 5, 4);  // left
  quad(2, 3, 7, 6);  // right
}

SceneObject* Part(SceneObject* parent, const char* name, const glm::vec3& at,
                  const MeshBuilder& shape, const std::vector<Ptr<Material>>& materials) {
  Ptr<SceneObject> o = SceneObject::Create(name, parent);
  o->SetLocalPosition(at);
  if (!shape.Empty()) {
    Ptr<MeshRenderer> r = o->AddComponent<MeshRenderer>();
    // Readable until merged: the merge reads the part's triangles, which an uploaded mesh has
    // let go of.
    r->mesh = shape.Build(std::string("Driver/") + name, true);
    r->SetMaterials(materials);
    // The part's colours in one draw (a run that draws nothing saves itself the merge).
    if (Renderer::CurrentMode() != Renderer::Mode::None) SurfaceLooks::MergeRenderer(*r);
    r->mesh->Upload(true);
  }
  return o.get();
}

glm::vec3 Hand(float side) {
  return kWheelCentre + glm::vec3(side * kWheelRadius * 0.92f, 0.03f, -0.02f);
}

}  // namespace

Ptr<AnimationClip> GeneratedDriver::SteerClip() {
  auto clip = New<AnimationClip>();
  clip->name = "Steer";
  clip->length = 1;
  auto track = [&](std::string path, std::string member, float v0, float v1) {
    KeyframeClip::Track t;
    t.path = std::move(path);
    t.component = "Transform";
    t.member = std::move(member);
    t.curve = AnimationCurve::Linear(0, v0, 1, v1);
    clip->tracks.push_back(std::move(t));
  };
  // Turning right lowers the left hand's side of the wheel: the wheel rolls clockwise as the
  // driver sees it, the left arm reaching up and the right arm dropping.
  track("WheelMount/Wheel", "localEuler.z", WHEEL_TURN, -WHEEL_TURN);
  track("ArmLeft", "localEuler.x", 14, -14);
  track("ArmRight", "localEuler.x", -14, 14);
  track("Torso", "localEuler.z", 3, -3);
  return clip;
}

void GeneratedDriver::Awake() {
  SceneObject* self = GameObject();
  if (!self) return;
  // Its own materials: the car sets per-car values (motion blur) on every material it draws.
  std::vector<Ptr<Material>> material;
  for (const Finish& f : kPalette) {
    auto m = New<Material>(Shader::Find("Strevo/CarSurface"));
    m->name = "Driver";
    m->SetColor("_Color", f.colour);
    m->SetVector("_Finish", f.finish);
    material.push_back(m);
  }

  MeshBuilder torso(kColours);
  // Hips and chest, narrowing to the shoulders, with a stripe down the front.
  Beam(torso, {0, 0.02f, -0.05f}, {0, 0.02f, 0.2f}, 0.34f, 0.14f, kSuit);  // thighs
  Beam(torso, {0, 0.0f, -0.06f}, {0, kShoulderY + 0.03f, -0.1f}, 0.36f, 0.2f, kSuit);
  Beam(torso, {0, 0.2f, 0.045f}, {0, kShoulderY - 0.02f, 0.005f}, 0.08f, 0.01f, kSuitStripe);
  Beam(torso, {0, kShoulderY - 0.01f, -0.08f}, {0, kNeckY + 0.02f, -0.07f}, 0.08f, 0.08f,
       kSuit);  // neck
  SceneObject* torsoObject = Part(self, "Torso", {0, 0, 0}, torso, material);

  MeshBuilder helmet(kColours);
  const glm::vec3 centre{0, kHelmetRadius * 0.95f, 0.01f};
  Ellipsoid(helmet, centre, {kHelmetRadius * 0.92f, kHelmetRadius, kHelmetRadius * 1.05f}, 6, 10,
            [](const glm::vec3& d) {
              // The visor: a dark band across the front, level with the eyes.
              if (d.z > 0.45f && d.y > -0.35f && d.y < 0.4f) return kVisor;
              // A red stripe over the crown from front to back.
              if (std::abs(d.x) < 0.2f && d.y > 0.3f) return kSuitStripe;
              return kHelmet;
            });
  SceneObject* headObject = Part(torsoObject, "Head", {0, kNeckY, -0.07f}, helmet, material);

  MeshBuilder wheel(kColours);
  constexpr int kSegments = 10;
  for (int i = 0; i < kSegments; ++i) {
    float a0 = glm::two_pi<float>() * float(i) / kSegments;
    float a1 = glm::two_pi<float>() * float(i + 1) / kSegments;
    glm::vec3 p0(std::cos(a0) * kWheelRadius, std::sin(a0) * kWheelRadius, 0);
    glm::vec3 p1(std::cos(a1) * kWheelRadius, std::sin(a1) * kWheelRadius, 0);
    Beam(wheel, p0, p1, 0.03f, 0.03f, kGlove);
  }
  Beam(wheel, {-kWheelRadius, 0, 0}, {kWheelRadius, 0, 0}, 0.035f, 0.02f, kGlove);
  Beam(wheel, {0, 0, 0}, {0, -kWheelRadius, 0}, 0.035f, 0.02f, kGlove);
  Beam(wheel, {0, 0, 0.0f}, {0, 0, 0.12f}, 0.05f, 0.05f, kGlove);  // column
  // The mount leans the wheel back towards the driver; the wheel itself only turns.
  SceneObject* mount = Part(self, "WheelMount", kWheelCentre, MeshBuilder(), material);
  mount->SetLocalEuler({-20, 0, 0});
  Part(mount, "Wheel", {0, 0, 0}, wheel, material);

  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 shoulder(side * kShoulderX, kShoulderY, -0.08f);
    glm::vec3 reach = Hand(side) - shoulder;
    MeshBuilder arm(kColours);
    Beam(arm, {0, 0, 0}, reach * 0.92f, 0.085f, 0.085f, kSuit);
    Beam(arm, reach * 0.88f, reach * 1.02f, 0.075f, 0.075f, kGlove);
    Part(self, side < 0 ? "ArmLeft" : "ArmRight", shoulder, arm, material);
  }

  ClipPlayer* player = self->GetComponent<ClipPlayer>();
  if (!player) player = self->AddComponent<ClipPlayer>().get();
  if (!player->State("Steer")) player->AddClip(SteerClip(), "Steer");
  if (auto* controller = self->GetComponent<DriverAnimationController>()) {
    if (!controller->head.get()) controller->head = headObject;
  }
}
