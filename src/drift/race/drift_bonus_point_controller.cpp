/*
 * Builds a bonus marker's meshes in code, fills it from one wire record, turns its text towards
 * the camera and removes it once collected. Awake gathers the renderers and particle systems that
 * SetColor tints, so it has to run before Init for the kind's colour to reach them. Collect zeroes
 * the value and starts the claim, whose end calls OnClaimed to destroy the object.
 */
#include "drift/race/drift_bonus_point_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "content/tracks/mesh_builder.h"
#include "core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "race/sounds/race_sounds.h"
#include "ui/widgets/planimator.h"
#include "wire/BoxQ.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/Tuple4Q.h"
#include "wire/network_drift_constants.h"

REFLECT(DriftBonusPointController, Component, FIELD(colliderRoot), FIELD(textTransform),
        FIELD(scoreRoot), FIELD(scoreMultiplierRoot), FIELD(scoreColor),
        FIELD(scoreMultiplierColor), FIELD(planimator), PROPERTY(MarkerOpacity));

namespace {

// The segments of each glyph on a 2 x 4 cell: a to g as on a seven-segment display.
struct Segment {
  float x0, y0, x1, y1;
};
constexpr Segment kSegments[7] = {
    {0, 4, 2, 4},  // a: top
    {2, 4, 2, 2},  // b: upper right
    {2, 2, 2, 0},  // c: lower right
    {0, 0, 2, 0},  // d: bottom
    {0, 2, 0, 0},  // e: lower left
    {0, 4, 0, 2},  // f: upper left
    {0, 2, 2, 2},  // g: middle
};
// Indexed by the digit. Each letter, less 'a', indexes kSegments without a check, so the strings
// may hold only a to g: 7 is "abc", segments 0, 1 and 2.
constexpr const char* kDigits[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                     "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

// The value as flat bars on a plane facing -z, centred on the origin, `height` tall.
void AddGlyphs(MeshBuilder& m, const std::string& text, float height, float depth,
               const glm::vec4& color) {
  // A cell is 2 units wide plus a 1-unit gap. At height 1.5 a unit is 0.375, so "1.5" measures
  // 1.125 + 0.45 + 1.125 = 2.7 and starts at x = -1.35.
  const float unit = height / 4, bar = unit * 0.42f, advance = unit * 3;
  float width = 0;
  for (char c : text) width += c == '.' ? unit * 1.2f : advance;
  float x = -width / 2;
  auto box = [&](float x0, float y0, float x1, float y1) {
    const glm::vec3 centre{x + (x0 + x1) / 2 * unit, (y0 + y1) / 2 * unit - height / 2, depth};
    // The added bar gives a line its thickness and makes joined segments overlap at the corners;
    // the dot, which has no length, comes out as a bar-sized square.
    const glm::vec3 size{std::abs(x1 - x0) * unit + bar, std::abs(y1 - y0) * unit + bar, bar / 2};
    m.Box(centre, size, color);
  };
  for (char c : text) {
    if (c == '.') {
      box(0.3f, 0, 0.3f, 0);
      x += unit * 1.2f;
      continue;
    }
    if (c >= '0' && c <= '9') {
      for (const char* s = kDigits[c - '0']; *s; ++s) {
        const Segment& g = kSegments[*s - 'a'];
        box(g.x0, g.y0, g.x1, g.y1);
      }
    } else if (c == 'x') {
      box(0.2f, 0.2f, 1.8f, 1.8f);
      box(0.2f, 1.8f, 1.8f, 0.2f);
    }
    x += advance;
  }
}

// A ring standing upright across the road, `radius` to the middle of its tube.
void AddRing(MeshBuilder& m, float radius, float tube, const glm::vec4& color) {
  constexpr int kSides = 32;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
    const glm::vec3 p0{std::cos(a0) * radius, std::sin(a0) * radius, 0};
    const glm::vec3 p1{std::cos(a1) * radius, std::sin(a1) * radius, 0};
    const glm::vec3 mid = (p0 + p1) / 2.0f, along = p1 - p0;
    // Each piece is a short box along the circle, turned in the ring's plane.
    const glm::vec3 u = glm::normalize(along), n = glm::normalize(mid);
    // The extra tenth of the tube makes neighbouring pieces overlap at the joints. For radius 2.6
    // and tube 0.22 the half chord is about 0.255 and `half` about 0.277.
    const float half = glm::length(along) / 2 + tube * 0.1f;
    m.Quad(mid - u * half + n * tube + glm::vec3(0, 0, -tube),
           mid + u * half + n * tube + glm::vec3(0, 0, -tube),
           mid + u * half - n * tube + glm::vec3(0, 0, -tube),
           mid - u * half - n * tube + glm::vec3(0, 0, -tube), color);
    // The same outline at +tube with its corners in reverse order, so this face is wound the
    // opposite way to the one at -tube.
    m.Quad(mid - u * half - n * tube + glm::vec3(0, 0, tube),
           mid + u * half - n * tube + glm::vec3(0, 0, tube),
           mid + u * half + n * tube + glm::vec3(0, 0, tube),
           mid - u * half + n * tube + glm::vec3(0, 0, tube), color);
  }
}

Ptr<Material> LoadMaterial(const char* path) {
  Ptr<Material> m = Resources::Load<Material>(path);
  if (!m) Log::Error(std::string("missing material ") + path);
  return m;
}

SceneObject* Child(SceneObject* parent, const std::string& path) {
  return parent ? parent->Find(path) : nullptr;
}

// Reuses a renderer already on `at`, so repeated SetText calls replace the glyphs instead of
// stacking components. With no object or an empty mesh it returns null and leaves an existing
// renderer as it was, which callers have to handle.
MeshRenderer* AddMesh(SceneObject* at, const MeshBuilder& m, const std::string& name,
                      const char* material = "materials/track/glow") {
  if (!at || m.Empty()) return nullptr;
  auto r = at->GetComponent<MeshRenderer>() ? Ptr<MeshRenderer>(at->GetComponent<MeshRenderer>())
                                            : at->AddComponent<MeshRenderer>();
  r->mesh = m.Build(name);
  r->material = LoadMaterial(material);
  r->castShadows = false;
  r->receiveShadows = false;
  return r.get();
}

}  // namespace

void DriftBonusPointController::Awake() {
  // The ring and the ground glow are drawn white and take the kind's colour as their tint.
  const glm::vec4 white{1.0f};
  SceneObject* self = GameObject();
  if (SceneObject* ring = Child(self, "Symbol/TubeCircle")) {
    MeshBuilder m;
    AddRing(m, 2.6f, 0.22f, white);
    if (MeshRenderer* r = AddMesh(ring, m, "BonusRing")) renderers.push_back(r);
  }
  // Both roots get a glow because the kind is not known yet; InitView later switches on the
  // matching one.
  for (SceneObject* root : {scoreRoot.get(), scoreMultiplierRoot.get()}) {
    if (!root) continue;
    MeshBuilder m;
    // On the road below the marker, which floats over it.
    m.Disc({0, -1.15f, 0}, 3.2f, glm::vec4(1, 1, 1, 0.55f), glm::vec4(1, 1, 1, 0.0f), 24);
    if (MeshRenderer* r = AddMesh(root, m, "BonusGlow", "materials/track/light_pool"))
      renderers.push_back(r);
  }
  if (SceneObject* text = textTransform.get())
    if (MeshRenderer* r = text->GetComponent<MeshRenderer>()) textRenderer_ = r;
  for (ParticleSystem* p : self->GetComponentsInChildren<ParticleSystem>()) particles.push_back(p);
}

// InitPoint sets the type and value that InitView reads, so it has to come first. Null bounds
// leave the marker where it is.
void DriftBonusPointController::Init(const wire::DriftRaceBonusPoint& point, SceneObject* camera,
                                     DriftBonusPointSound* sound) {
  camera_ = camera;
  sound_ = sound;
  InitPoint(point);
  InitView();
  InitTransform(point.Bounds().get());
}

void DriftBonusPointController::InitPoint(const wire::DriftRaceBonusPoint& point) {
  Log::Assert(point.HasId() && point.HasBonusType() &&
                  point.HasBonusScore() != point.HasBonusScoreMultiplier(),
              "a bonus point needs an id, a kind and exactly one value");
  // Cleared first, so the early return for an unknown kind leaves no id or value from a previous
  // record.
  id_ = {};
  bonusScore_ = 0;
  type_ = {};
  bonusScoreMultiplier_ = Fint::Zero;
  switch (point.BonusType()) {
    case wire::DriftRaceBonusPointType::SCORE_MULTIPLIER:
      // The server adds the same thousandth to every multiplier it reads.
      bonusScoreMultiplier_ =
          Fint::FromFixedFloat(point.BonusScoreMultiplier()) +
          Fint::FromFixedFloat(
              wire::network_driftConstants::BONUS_SCORE_MULTIPLIER_REPRESENTATION_ERROR);
      // The raw value is tested as well, because the added thousandth would let a multiplier of 0
      // pass as 0.001.
      Log::Assert(bonusScoreMultiplier_ > Fint::Zero && point.BonusScoreMultiplier() > 0,
                  "a bonus multiplier must be positive");
      break;
    case wire::DriftRaceBonusPointType::SCORE:
      bonusScore_ = point.BonusScore();
      Log::Assert(bonusScore_ > 0, "a bonus score must be positive");
      break;
    default:
      Log::Assert(false, "an unknown kind of bonus point");
      return;
  }
  id_ = point.Id();
  type_ = point.BonusType();
}

void DriftBonusPointController::InitView() {
  scoreRoot->SetActive(false);
  scoreMultiplierRoot->SetActive(false);
  if (type_ == wire::DriftRaceBonusPointType::SCORE_MULTIPLIER) {
    // One decimal hides the added thousandth: 1.5 is kept as 1.501 and shown as "1.5".
    SetText(Format("{0:0.0}", bonusScoreMultiplier_.ToDouble()));
    // Kept apart from color_, which SetColor overwrites, so that each fade step can start from the
    // kind's full alpha.
    kindColor_ = scoreMultiplierColor;
    SetColor(scoreMultiplierColor);
    scoreMultiplierRoot->SetActive(true);
  } else if (type_ == wire::DriftRaceBonusPointType::SCORE) {
    SetText(std::to_string(bonusScore_));
    kindColor_ = scoreColor;
    SetColor(scoreColor);
    scoreRoot->SetActive(true);
  } else {
    SetText("");
  }
}

void DriftBonusPointController::InitTransform(const wire::BoxQ* bounds) {
  SceneObject* self = GameObject();
  const glm::vec3 local = self->LocalPosition();
  // Checked before the pose is written below. Once Init has moved the marker off zero, a second
  // Init would fail this check.
  Log::Assert(local == glm::vec3(0),
              Format("Local position {1} of {0} not equals zero", self->Name(),
                     Format("({0}, {1}, {2})", local.x, local.y, local.z)));
  const glm::mat4& world = self->LocalToWorld();
  const glm::vec3 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                        glm::length(glm::vec3(world[2]))};
  Log::Assert(glm::length(scale - glm::vec3(1)) < 1e-4f,
              Format("Global scale {1} of {0} not equals one", self->Name(),
                     Format("({0}, {1}, {2})", scale.x, scale.y, scale.z)));
  if (!bounds) return;
  // The size is the template's: only the place and the turn come from the record.
  if (bounds->Center()) self->SetLocalPosition(FintExtensions::ToVector3(*bounds->Center()));
  // The record's angles are in degrees, while glm's quaternion constructor takes radians.
  if (bounds->EulerAngles())
    self->SetLocalRotation(
        glm::quat(glm::radians(FintExtensions::ToVector3(*bounds->EulerAngles()))));
}

void DriftBonusPointController::SetText(const std::string& text) {
  text_ = text;
  SceneObject* at = textTransform.get();
  // The glyphs go on the turning object's "Text" child when it has one.
  if (SceneObject* child = at ? at->Find("Text") : nullptr) at = child;
  if (!at) return;
  // A dark outline behind bright glyphs, so the value reads against sky and road alike. The glow
  // material draws without the depth test, so the outline goes into the mesh first.
  MeshBuilder m;
  AddGlyphs(m, text, 1.7f, 0.12f, glm::vec4(0.05f, 0.05f, 0.08f, 1.0f));
  AddGlyphs(m, text, 1.5f, 0, glm::vec4(1.0f));
  if (MeshRenderer* r = AddMesh(at, m, "BonusText")) {
    textRenderer_ = r;
  } else if (MeshRenderer* old = at->GetComponent<MeshRenderer>()) {
    // AddMesh touches nothing when the mesh is empty, as after SetText(""), so the previous glyphs
    // have to be taken off here or they would stay.
    old->mesh = nullptr;
  }
}

// References whose object is gone are skipped. Awake does not put the text's renderer in the list,
// so the glyphs keep the white and dark colours built into their mesh.
void DriftBonusPointController::SetColor(const glm::vec4& color) {
  color_ = color;
  for (const Ref<MeshRenderer>& r : renderers)
    if (MeshRenderer* mr = r.get()) mr->Properties().SetVector(ShaderPropertyId("_Color"), color);
  for (const Ref<ParticleSystem>& p : particles)
    if (ParticleSystem* ps = p.get()) ps->startColor = color;
}

// After Collect the id remains but both values are zero, so the caller has to take the bonus
// before collecting.
DriftBonus DriftBonusPointController::Bonus() const {
  return {static_cast<int>(id_), bonusScore_, bonusScoreMultiplier_};
}

void DriftBonusPointController::Update() {
  SceneObject* text = textTransform.get();
  SceneObject* camera = camera_.get();
  if (!text || !camera || !text->ActiveInHierarchy()) return;
  // Only the yaw follows the camera: the text stands upright and reads towards it.
  const glm::vec3 away = text->Position() - camera->Position();
  // Within a thousandth of a unit horizontally the camera is straight above or below and gives no
  // heading, so the text keeps its last rotation.
  if (away.x * away.x + away.z * away.z < 1e-6f) return;
  // This yaw points the text's +z away from the camera, leaving the glyphs' -z face towards it.
  // For away = (-5, 0, 0) atan2 gives -90, which becomes 270.
  float yaw = glm::degrees(std::atan2(away.x, away.z));
  if (yaw < 0) yaw += 360;
  glm::vec3 euler = glm::degrees(glm::eulerAngles(text->Rotation()));
  text->SetRotation(glm::quat(glm::radians(glm::vec3(euler.x, yaw, euler.z))));
}

void DriftBonusPointController::Collect() {
  SceneObject* self = GameObject();
  Log::Assert(self && self->ActiveInHierarchy() && colliderRoot && colliderRoot->ActiveSelf(),
              Format("{0} is collected while inactive", self ? self->Name() : ""));
  // The assert above already reports a second call, since the collider is off by then; this keeps
  // the claim from starting again.
  if (collected_) return;
  collected_ = true;
  const wire::DriftRaceBonusPointType type = type_;
  // From here Bonus() is worth nothing, although the glyphs still show the old value while the
  // claim plays.
  bonusScore_ = 0;
  bonusScoreMultiplier_ = Fint::Zero;
  colliderRoot->SetActive(false);
  planimator->PlayNoRepeat("DriftBonus-Claim", {{this, &DriftBonusPointController::OnClaimed}});
  // OnClaimed destroys the object, so its presence is checked again after the claim has been
  // started.
  if (DriftBonusPointSound* s = sound_.get(); s && GameObject())
    s->PlayCollected(type, self->Position());
}

void DriftBonusPointController::OnClaimed() {
  SceneObject* self = GameObject();
  self->SetActive(false);
  Destroy(self);
}

void DriftBonusPointController::SetMarkerOpacity(float opacity) {
  opacity_ = std::clamp(opacity, 0.0f, 1.0f);
  // Scaled from kindColor_ and not from the current colour, so calls do not compound: 0.5 set
  // twice gives half the alpha, not a quarter.
  glm::vec4 c = kindColor_;
  c.a *= opacity_;
  SetColor(c);
}
