/*
 * Gathers what the rest of the game needs from a car model: its renderers, the paint material of
 * each part, glass, effect and light points, and four wheel slots. Init drives the set-up.
 * Customizable parts register themselves first, the model's own wheels then fill the axles no part
 * has claimed, the body objects are scanned, and the front point is placed last because it is
 * measured from the front wheels. After that the lookups read the collected tables and answer null
 * for whatever the model lacks.
 */
#include "car_scene/looks/car_geometry.h"

#include <algorithm>
#include <cctype>

#include "car_scene/physics/car_details_extension.h"
#include "core/extensions/game_domain_extensions.h"
#include "customization/car_underglow.h"
#include "customization/customizable_part.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "wire/CarDetails.h"
#include "wire/Position.h"

REFLECT(CarGeometry, Component, FIELD(bodyLocator), FIELD(engineLocator),
        FIELD(forcedInductionLocator), FIELD(drivetrainLocator), FIELD(intakeLocator),
        FIELD(nitrousLocator), FIELD(gripLocator), FIELD(weightLocator), FIELD(suspensionLocator),
        FIELD(tuningLocator), FIELD(frontWheels), FIELD(rearWheels));

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The character goes through unsigned char because tolower is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

void CollectRenderers(SceneObject* node, std::vector<MeshRenderer*>& out) {
  if (MeshRenderer* r = node->GetComponent<MeshRenderer>()) out.push_back(r);
  for (const Ptr<SceneObject>& child : node->Children()) {
    if (child.get()) CollectRenderers(child.get(), out);
  }
}

// Depth-first search below the root; the root's own name is not tested. A child is tested before
// its descendants, but a deep match under the first child still wins over a match in a later
// sibling. With exact the whole name must be equal, otherwise containing the text is enough.
SceneObject* FirstDescendant(SceneObject* root, std::string_view part, bool exact) {
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (!child.get()) continue;
    if (exact ? child->Name() == part : Contains(child->Name(), part)) return child.get();
    if (SceneObject* found = FirstDescendant(child.get(), part, exact)) return found;
  }
  return nullptr;
}

// A null root is accepted, so a model without a race environment simply falls through to the
// caller's wider search.
SceneObject* DirectChild(SceneObject* root, std::string_view name) {
  if (!root) return nullptr;
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (child.get() && child->Name() == name) return child.get();
  }
  return nullptr;
}

}  // namespace

// --- CarBodyComponents ---

std::optional<wire::CarPart> CarBodyComponents::ParseCarPartByMaterial(std::string_view name) {
  // Only the material name is lowered; the part keys are compared as they are, so a key must be
  // lower case to match at all.
  std::string lower = Lower(name);
  for (int i = 0; i < kPartCount; ++i) {
    auto part = static_cast<wire::CarPart>(i);
    if (Contains(lower, CarPartExtensions::GetMaterialName(part))) return part;
  }
  return std::nullopt;
}

// Both wheels of an axle share one transform and are told apart by their tag. Slots 0 and 1 are
// front left and right, 2 and 3 rear left and right; GetWheel and InitWheelsGeometry rely on this
// order. A second call replaces the pair.
void CarBodyComponents::AddFrontWheels(SceneObject* transform) {
  wheels_[0] = New<Wheel>(transform, "fl");
  wheels_[1] = New<Wheel>(transform, "fr");
}

void CarBodyComponents::AddRearWheels(SceneObject* transform) {
  wheels_[2] = New<Wheel>(transform, "rl");
  wheels_[3] = New<Wheel>(transform, "rr");
}

void CarBodyComponents::AddComponents(SceneObject* root) {
  if (!root) return;
  AddMeshRenderers(root);
  AddLocators(root);
}

// Results add up over calls, one call per body object or loaded variant. A renderer without
// materials is still recorded, with a null shared material.
void CarBodyComponents::AddMeshRenderers(SceneObject* root) {
  std::vector<MeshRenderer*> renderers;
  CollectRenderers(root, renderers);
  for (MeshRenderer* r : renderers) {
    std::vector<Ptr<Material>> materials = r->Materials();
    Ptr<Material> shared = materials.empty() ? nullptr : materials.front();
    meshRenderers_.push_back({r, shared, materials});
    for (const Ptr<Material>& m : materials) {
      if (!m) continue;
      // Glass is considered only for materials that are not car paint, and its name test is
      // case-sensitive, unlike the paint test.
      if (CarGeometry::IsCarPaint(m.get())) {
        if (auto part = ParseCarPartByMaterial(m->name)) {
          // When two materials name the same part the one met last is kept.
          partMaterials_[static_cast<int>(*part)] = m;
        }
      } else if (Contains(m->name, "Window")) {
        windowMaterial_ = m;
      }
    }
    // TODO(LightProbeAnchor): hand the car-paint renderers the light-probe anchor once
    // renderers take one.
  }
}

// Exhaust points and the general flare list come from direct children only, while the two front
// flares are searched for at any depth.
void CarBodyComponents::AddLocators(SceneObject* root) {
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (child.get() && Contains(child->Name(), "vfx_nitro"))
      exhaustFxLocators_.emplace_back(child.get());
  }
  if (SceneObject* f = FirstDescendant(root, "front_flare_left", false)) frontFlareLeft_ = f;
  // A light locator that is already set is kept and is not added to the light list here. Otherwise
  // one is looked up only if the model has the matching flare, first directly under the race
  // environment and then anywhere below this root.
  if (!frontLightLeftLocator.get() && frontFlareLeft_.get()) {
    SceneObject* light = DirectChild(raceEnvironment.get(), "frontlights_race2");
    if (!light) light = FirstDescendant(root, "frontlights_race2", true);
    if (light) {
      frontLightLeftLocator = light;
      AddLightLocator(light);
    }
  }
  if (SceneObject* f = FirstDescendant(root, "front_flare_right", false)) frontFlareRight_ = f;
  if (!frontLightRightLocator.get() && frontFlareRight_.get()) {
    SceneObject* light = DirectChild(raceEnvironment.get(), "frontlights_race1");
    if (!light) light = FirstDescendant(root, "frontlights_race1", true);
    if (light) {
      frontLightRightLocator = light;
      AddLightLocator(light);
    }
  }
  // A direct child named front_flare_left passes this test too, so it ends up in the flare and
  // light lists as well as being the left front flare.
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (child.get() && Contains(child->Name(), "flare")) {
      AddFlareLocator(child.get());
      AddLightLocator(child.get());
    }
  }
}

bool CarBodyComponents::ContainsPartMaterial(const Material* material) const {
  if (!material) return false;
  for (const Ptr<Material>& m : partMaterials_) {
    if (m && m.get() == material) return true;
  }
  return false;
}

Material* CarBodyComponents::GetPartMaterial(wire::CarPart part) const {
  int i = static_cast<int>(part);
  // Part values outside 0 to 11 give null instead of reading past the table; a part whose paint
  // was not found gives null as well.
  if (i < 0 || i >= kPartCount) return nullptr;
  return partMaterials_[i].get();
}

void CarBodyComponents::SetGarageEnvironment() {
  if (SceneObject* g = garageEnvironment.get()) g->SetActive(true);
  if (SceneObject* r = raceEnvironment.get()) r->SetActive(false);
}

void CarBodyComponents::SetRaceEnvironment() {
  if (SceneObject* g = garageEnvironment.get()) g->SetActive(false);
  if (SceneObject* r = raceEnvironment.get()) r->SetActive(true);
}

// --- CarGeometry ---

CarGeometry::CarGeometry() = default;
CarGeometry::~CarGeometry() = default;

// bodyLocator and bodyComponents must be set before this runs, since both are used without a
// check.
void CarGeometry::Init(const glm::vec3& position, const CarBounds& bounds, bool lazyLoading,
                       vehicle::RayTracer* rayTracer) {
  RayTracer = rayTracer;
  bodyLocator->SetLocalPosition(position);
  Bounds = bounds;
  SceneObject* self = GameObject();
  // The object's name picks the resource folder: an object named "Coupe" loads from "Cars/Coupe/".
  // Renaming the object therefore changes where its variants are looked for.
  folder_ = "Cars/" + (self ? self->Name() : std::string()) + "/";
  // Customizable parts load their variants from the folder and register them; the model's own
  // wheel and body objects stand for the stock variant of what it does not declare as a part.
  for (const Ptr<CustomizablePart>& part : parts) {
    if (part) part->Init(*bodyComponents, folder_, lazyLoading);
  }
  if (frontWheels.get() && !GetPart(wire::CarPart::FRONT_WHEELS)) {
    bodyComponents->AddFrontWheels(frontWheels.get());
  }
  if (rearWheels.get() && !GetPart(wire::CarPart::REAR_WHEELS)) {
    bodyComponents->AddRearWheels(rearWheels.get());
  }
  for (const Ref<SceneObject>& part : bodyParts) bodyComponents->AddComponents(part.get());
  // Both sources of wheels have filled their slots by now; slots still empty are skipped.
  InitWheelCurrentVariants();
  InitFrontLocator();
}

// Repeated calls return the existing underglow. A failed attempt stores nothing, so a later call
// tries again.
CarUnderglow* CarGeometry::AddUnderglow() {
  if (CarUnderglow* existing = underglow_.get()) return existing;
  SceneObject* body = bodyLocator.get() ? bodyLocator.get() : GameObject();
  Ptr<Template> glow = Resources::LoadTemplate("CarVfx/CarUnderglow");
  Ptr<SceneObject> instance = glow && body ? glow->Instantiate(body) : nullptr;
  CarUnderglow* underglow = instance ? instance->GetComponent<CarUnderglow>() : nullptr;
  if (!underglow) return nullptr;
  // Stored before Init, so that Underglow() already answers with it while Init runs.
  underglow_ = underglow;
  underglow->Init(*this);
  return underglow;
}

CustomizablePart* CarGeometry::GetPart(wire::CarPart part) const {
  for (const Ptr<CustomizablePart>& p : parts) {
    if (p && p->Part() == part) return p.get();
  }
  return nullptr;
}

CarUnderglow* CarGeometry::Underglow() const {
  return underglow_.get();
}

void CarGeometry::RemoveUnderglow() {
  if (CarUnderglow* underglow = underglow_.get()) Destroy(underglow->GameObject());
  // Cleared at once, so the next AddUnderglow builds a new one whenever the destruction takes
  // effect.
  underglow_ = nullptr;
}

void CarGeometry::InitFrontLocator() {
  SceneObject* self = GameObject();
  Wheel* fl = WheelFrontLeft();
  Wheel* fr = WheelFrontRight();
  if (!self) return;
  Ptr<SceneObject> front = SceneObject::Create("front_point", self);
  // The point lies midway between the front wheels in world space: wheels at x -0.8 and 0.8 put it
  // at x 0. It is turned like the left one. If either wheel or its locator is missing, it stays as
  // created under the car.
  if (fl && fr && fl->Locator() && fr->Locator()) {
    front->SetPosition((fl->Locator()->Position() + fr->Locator()->Position()) * 0.5f);
    front->SetRotation(fl->Locator()->Rotation());
  }
  frontLocator_ = front.get();
}

void CarGeometry::InitWheelCurrentVariants() {
  for (const Ptr<Wheel>& w : bodyComponents->Wheels()) {
    if (w) w->InitCurrentVariant();
  }
}

// Sizes the wheels by axle, then places them. A wheel without a locator gets its size but is not
// moved.
void CarGeometry::InitWheelsGeometry(const wire::CarDetails& details) {
  InitWheelCurrentVariants();
  for (int slot = 0; slot < 4; ++slot) {
    Wheel* w = GetWheel(slot);
    if (!w) continue;
    if (slot < 2) {
      w->SetSize(details.TyresFrontDiam(), details.TyresFrontProfile(), details.TyresFrontWidth());
    } else {
      w->SetSize(details.TyresRearDiam(), details.TyresRearProfile(), details.TyresRearWidth());
    }
  }
  const auto& list = details.Wheels();
  for (int slot = 0; slot < 4; ++slot) {
    Wheel* w = GetWheel(slot);
    if (!w || !w->Locator()) continue;
    glm::vec3 p = w->Locator()->LocalPosition();
    // A missing list, a short one or a null entry leaves the wheel at its locator's present
    // position. With two entries, slots 0 and 1 are taken from the details and 2 and 3 stay put.
    if (list && slot < list->Count() && (*list)[slot]) {
      p = CarDetailsExtension::ToVector3(*(*list)[slot]);
    }
    w->SetPosition(p);
  }
}

Wheel* CarGeometry::GetWheel(int slot) const {
  if (slot < 0 || slot >= 4) return nullptr;
  return bodyComponents->Wheels()[slot].get();
}

std::array<Wheel*, 4> CarGeometry::Wheels() const {
  return {GetWheel(0), GetWheel(1), GetWheel(2), GetWheel(3)};
}

// ALL is accepted without looking at the model and wheels are refused outright. Other parts need a
// collected paint that belongs to at least one renderer active in the scene, so a part whose
// variants are all hidden is not paintable.
bool CarGeometry::IsPaintablePart(wire::CarPart part) const {
  if (part == wire::CarPart::ALL) return true;
  if (part == wire::CarPart::FRONT_WHEELS || part == wire::CarPart::REAR_WHEELS) return false;
  Material* m = GetPartMaterial(part);
  if (!m) return false;
  // A part's paint may be any sub-mesh of a renderer, not only its first: the generated body
  // carries its hood, doors, roof and the rest as panels of one model.
  for (const auto& cache : MeshRenderers()) {
    MeshRenderer* r = cache.meshRenderer.get();
    if (!r || !r->GameObject() || !r->GameObject()->ActiveInHierarchy()) continue;
    // Compares with the materials recorded at collection, so swapping a renderer's material later
    // does not change the answer.
    for (const Ptr<Material>& own : cache.materials)
      if (own.get() == m) return true;
  }
  return false;
}

// Built on the first call; later changes to stockPaintMaterials are not picked up. The flag,
// rather than an empty map, marks it as built, so a model without stock paints is not scanned
// again.
const std::map<wire::CustomizationVariant, Ptr<Material>>& CarGeometry::StockPaintVariants() {
  if (!stockPaintVariantsBuilt_) {
    stockPaintVariantsBuilt_ = true;
    for (const Ptr<Material>& m : stockPaintMaterials) {
      if (!m || m->name.size() != 1) continue;
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m->name[0])));
      if (c < 'A' || c > 'Z') continue;
      // The letter is the variant's index: "c" becomes 'C', and 'C' - 'A' is 2. Since case is
      // ignored, "a" and "A" share an entry and the later one wins.
      stockPaintVariants_[static_cast<wire::CustomizationVariant>(c - 'A')] = m;
    }
  }
  return stockPaintVariants_;
}

// Both the material's name and its shader's name must hold the key; a material without a shader is
// not car paint.
bool CarGeometry::IsCarPaint(const Material* material) {
  return material && Contains(Lower(material->name), "carpaint") &&
         IsCarPaint(material->GetShader().get());
}

bool CarGeometry::IsCarPaint(const Shader* shader) {
  return shader && Contains(Lower(shader->Name()), "carpaint");
}
