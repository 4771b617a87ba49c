/*
 * Gathers the wheel locators of one corner from a car model by name, keeps the parts of each as a
 * variant, and resizes, moves and re-tyres the variant in use. The constructor only collects
 * variants, so `InitCurrentVariant` has to run before the rest has any effect, and again after a
 * different locator is activated. With no current variant the setters do nothing and the getters
 * give null, zero or false. Tyre profiles are swapped by moving tyres between the locator and its
 * low-profile sibling.
 */
#include "car_scene/physics/wheel.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"

namespace {

bool Contains(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match can
// win over a shallower one further on. The root's own name is not tested.
SceneObject* FirstContaining(SceneObject* root, std::string_view part) {
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (!child.get()) continue;
    if (Contains(child->Name(), part)) return child.get();
    if (SceneObject* found = FirstContaining(child.get(), part)) return found;
  }
  return nullptr;
}

// Looks at direct children alone. A null root gives an empty list, which variants without a
// low-profile locator rely on.
std::vector<Ref<SceneObject>> ChildrenContaining(SceneObject* root, std::string_view part) {
  std::vector<Ref<SceneObject>> out;
  if (!root) return out;
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (child.get() && Contains(child->Name(), part)) out.emplace_back(child.get());
  }
  return out;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text; otherwise replacing "wheel" with "wheel_LP" would
  // find its own result for ever. `from` must not be empty.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

}  // namespace

REFLECT(HalloweenSawRotator, Component);

void HalloweenSawRotator::Update() {
  if (SceneObject* o = GameObject()) {
    // One degree per update whatever the frame time, so the speed follows the frame rate.
    o->SetLocalRotation(o->LocalRotation() *
                        glm::angleAxis(glm::radians(-1.0f), glm::vec3(0, 0, 1)));
  }
}

// `locator` must not be null. Parts are matched by case-sensitive name fragments, so renaming a
// model's nodes changes what is found here.
WheelVariant::WheelVariant(SceneObject* locator) : Locator(locator) {
  Support = FirstContaining(locator, "support_");
  SceneObject* rim = FirstContaining(locator, "_custom");
  // A model without a custom rim node gets an empty one, so that `RimParent` is there to hang a
  // rim on.
  if (!rim) rim = SceneObject::Create("rim_custom", locator).get();
  glm::vec3 euler = glm::degrees(glm::eulerAngles(rim->Rotation()));
  // Only the yaw survives: angles of (10, 90, 5) degrees become (-90, 90, 0).
  rim->SetRotation(glm::quat(glm::radians(glm::vec3(-90, euler.y, 0))));
  RimParent = rim;
  StockRimParent = FirstContaining(locator, "_stock");
  if (SceneObject* stock = StockRimParent.get()) {
    if (MeshRenderer* r = stock->GetComponentInChildren<MeshRenderer>(true)) {
      StockMaterial = r->material;
    }
  }
  Tires = ChildrenContaining(locator, "Tire");
  if (SceneObject* parent = locator->Parent()) {
    // "locator_wheel_X" looks for a sibling named exactly "locator_wheel_LP_X".
    std::string lp = ReplaceAll(locator->Name(), "wheel", "wheel_LP");
    for (const Ptr<SceneObject>& sibling : parent->Children()) {
      if (sibling.get() && sibling->Name() == lp) {
        LowProfileLocator = sibling.get();
        // The sibling is a parking place for the tyres not in use; while it is inactive they stay
        // hidden, and `Tire` depends on that.
        sibling->SetActive(false);
        break;
      }
    }
  }
  LowProfileTires = ChildrenContaining(LowProfileLocator.get(), "Tire");
}

Wheel::Wheel(SceneObject* model, std::string suffix) : suffix_(std::move(suffix)) {
  if (model) Find(model);
}

void Wheel::Find(SceneObject* node) {
  const std::string prefix = "locator_wheel_" + suffix_;
  for (const Ptr<SceneObject>& child : node->Children()) {
    if (!child.get()) continue;
    // A prefix match, so "locator_wheel_X_rc" is a variant of suffix "X" as well. The search does
    // not go below a matched locator.
    if (child->Name().rfind(prefix, 0) == 0) {
      variants_.push_back(New<WheelVariant>(child.get()));
    } else {
      Find(child.get());
    }
  }
}

// A current variant that is still active is kept even if an earlier one has become active too;
// otherwise the first active one in tree order is taken.
void Wheel::InitCurrentVariant() {
  if (current_ && current_->Locator.get() && current_->Locator->ActiveInHierarchy()) return;
  current_ = nullptr;
  for (const Ptr<WheelVariant>& v : variants_) {
    if (v->Locator.get() && v->Locator->ActiveInHierarchy()) {
      current_ = v;
      return;
    }
  }
}

void Wheel::SetSize(float rimDiameter, float profile, float width) {
  if (!current_) return;
  SceneObject* locator = current_->Locator.get();
  // Rim diameter is in inches, width in millimetres and profile in percent of width: 18, 40 and
  // 225 give 0.2286 + 0.09 = 0.3186 m.
  float r = rimDiameter * 0.0254f * 0.5f + width / 1000.0f * profile / 100.0f;
  if (locator && std::abs(current_->Radius) > 1e-6f) {
    glm::vec3 s = locator->LocalScale();
    // Height and depth scale by new radius over old, while x, the width, is left alone. With an
    // old radius near zero nothing is scaled, and the new radius becomes the base for the next
    // call.
    float k = r * s.y / current_->Radius;
    locator->SetLocalScale({s.x, k, k});
  }
  current_->Radius = r;
}

void Wheel::SetPosition(const glm::vec3& local) {
  SceneObject* locator = Locator();
  if (!locator) return;
  float oldX = locator->LocalPosition().x;
  locator->SetLocalPosition(local);
  glm::vec3 d = locator->LocalRotation() * glm::vec3(1, 0, 0);
  float sx = locator->LocalScale().x;
  // Children shift back by the locator's sideways move, divided by its x scale because they live
  // in its scaled space: from x 0.8 to 0.75 at scale 0.5 gives 0.1. They thus keep their place
  // across the car while following y and z. `d` flips the sign for a locator turned half round.
  float a = sx != 0 ? (oldX - local.x) / sx : 0;
  for (const Ptr<SceneObject>& child : locator->Children()) {
    if (child.get()) child->SetLocalPosition(child->LocalPosition() + d * a);
  }
}

void Wheel::InstallLowProfile() {
  SceneObject* lp = LowProfileLocator();
  SceneObject* locator = Locator();
  if (!lp || !locator) return;
  SceneObject* defaultTire = DefaultTire();
  glm::vec3 at = defaultTire ? defaultTire->LocalPosition() : glm::vec3(0);
  for (const Ref<SceneObject>& t : current_->Tires) {
    if (t.get()) t->SetParent(lp, false);
  }
  float sx = locator->LocalScale().x;
  for (const Ref<SceneObject>& t : current_->LowProfileTires) {
    if (!t.get()) continue;
    t->SetParent(locator, false);
    t->SetLocalPosition(at);
    // Cancels the locator's x scale, so the tyre's net width scale is the low-profile locator's y:
    // with sx 0.8 and y 1.2 the tyre gets 1.5, and 0.8 * 1.5 = 1.2.
    t->SetLocalScale({sx != 0 ? lp->LocalScale().y / sx : 1, 1, 1});
  }
  locator->SetLocalScale({sx, lp->LocalScale().y, lp->LocalScale().z});
}

void Wheel::InstallDefaultProfile() {
  SceneObject* lp = LowProfileLocator();
  SceneObject* locator = Locator();
  if (!lp || !locator) return;
  float sx = locator->LocalScale().x;
  // Height and depth are rebuilt from the x scale, not from remembered values, which works because
  // `InstallLowProfile` leaves x unchanged.
  locator->SetLocalScale({sx, sx, sx});
  for (const Ref<SceneObject>& t : current_->LowProfileTires) {
    if (t.get()) t->SetParent(lp, false);
  }
  for (const Ref<SceneObject>& t : current_->Tires) {
    if (t.get()) t->SetParent(locator, false);
  }
}

SceneObject* Wheel::Locator() const {
  return current_ ? current_->Locator.get() : nullptr;
}
float Wheel::Radius() const {
  return current_ ? current_->Radius : 0;
}
SceneObject* Wheel::RimParent() const {
  return current_ ? current_->RimParent.get() : nullptr;
}
SceneObject* Wheel::StockRimParent() const {
  return current_ ? current_->StockRimParent.get() : nullptr;
}
SceneObject* Wheel::Support() const {
  return current_ ? current_->Support.get() : nullptr;
}
Material* Wheel::StockMaterial() const {
  return current_ ? current_->StockMaterial.get() : nullptr;
}
SceneObject* Wheel::LowProfileLocator() const {
  return current_ ? current_->LowProfileLocator.get() : nullptr;
}
// This is the locator's x scale, not a tyre width in millimetres.
float Wheel::Width() const {
  SceneObject* l = Locator();
  return l ? l->LocalScale().x : 0;
}
bool Wheel::IsRaceWheel() const {
  SceneObject* l = Locator();
  return l && Contains(l->Name(), "_rc");
}
bool Wheel::HasCustomizableRim() const {
  return current_ && current_->StockRimParent.get() && current_->RimParent.get();
}

// Direct children only; a name holding both fragments is listed twice.
std::vector<SceneObject*> Wheel::NoRotationObjects() const {
  std::vector<SceneObject*> out;
  SceneObject* l = Locator();
  if (!l) return out;
  for (const Ref<SceneObject>& o : ChildrenContaining(l, "skiprot")) out.push_back(o.get());
  for (const Ref<SceneObject>& o : ChildrenContaining(l, "support")) out.push_back(o.get());
  return out;
}

SceneObject* Wheel::DefaultTire() const {
  if (!current_) return nullptr;
  for (const Ref<SceneObject>& t : current_->Tires) {
    // Tests the tyre's own flag, so a tyre parked under the inactive low-profile locator is still
    // found.
    if (t.get() && t->ActiveSelf()) return t.get();
  }
  return nullptr;
}

SceneObject* Wheel::LowProfileTire() const {
  if (!current_) return nullptr;
  for (const Ref<SceneObject>& t : current_->LowProfileTires) {
    if (t.get() && t->ActiveSelf()) return t.get();
  }
  return nullptr;
}

SceneObject* Wheel::Tire() const {
  SceneObject* lp = LowProfileTire();
  // Activity in the hierarchy tells a fitted low-profile tyre from a parked one, whose parent is
  // inactive.
  if (lp && lp->ActiveInHierarchy()) return lp;
  return DefaultTire();
}

bool Wheel::IsLowProfileInstalled() const {
  SceneObject* lp = LowProfileTire();
  // Judged by parent rather than by visibility, so the answer holds while the whole wheel is
  // hidden.
  return lp && lp->Parent() != LowProfileLocator();
}
