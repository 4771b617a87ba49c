/*
 * Builds the object tree and passes changes in it to the runtime. Whether an object is active
 * follows from its own flag, its ancestors' flags and the scene its root is in; a change of flag
 * or parent goes down the tree as Activate or Deactivate for the components. World transforms are
 * worked out on demand from the parents' and kept until marked stale. Destruction goes through the
 * runtime's life cycle and graveyard, so calls under way can finish. Since component calls may
 * change the tree, methods that make them hold references and walk copies of the lists.
 */
#include "engine/runtime/scene_object.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/frame_calls.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"

REFLECT(Component, Object);
REFLECT(SceneObject, Object);

namespace {
// For operations that cannot work without a runtime. Code that can do without one asks
// Runtime::Current() and tests for null instead.
Runtime& TheRuntime() {
  Runtime* r = Runtime::Current();
  if (!r) throw std::logic_error("no runtime is running");
  return *r;
}
}  // namespace

// ---- Component -------------------------------------------------------------------------

Component::~Component() = default;

// owner_ stays set after destruction, so it is hidden here once either side is destroyed.
// OnDestroy still sees the object, because DestroyComponent marks the component only after that
// call.
SceneObject* Component::GameObject() const noexcept {
  return IsDestroyed() || !owner_ || owner_->IsDestroyed() ? nullptr : owner_;
}

const std::string& Component::Name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  SceneObject* o = GameObject();
  return o ? o->Name() : kNone;
}

bool Component::IsActiveAndEnabled() const noexcept {
  SceneObject* o = GameObject();
  return enabled_ && o && o->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  // Set before the runtime is told, as Activate reads it. On an inactive object Activate returns
  // at once, and OnEnable comes when the object is next activated.
  enabled_ = enabled;
  Runtime* r = Runtime::Current();
  if (!r) return;
  if (enabled) {
    r->Activate(*this);
  } else {
    r->Deactivate(*this);
  }
}

void Component::StartRoutine(Routine routine) {
  if (IsDestroyed()) return;
  // The owner passed here is what StopAll goes by. Routines end when the object is deactivated or
  // the component destroyed, but not when the component is merely disabled.
  TheRuntime().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
  if (Runtime* r = Runtime::Current()) r->Routines().StopAll(this);
}

// The delay counts in scaled time, so it stands still at time scale 0. Invoked at 2.0 with a delay
// of 0.5, the method runs in the first frame whose scaled time has reached 2.5. The name is looked
// up only then, and an unknown one is logged as a warning.
void Component::Invoke(std::string method, float delay) {
  Runtime& r = TheRuntime();
  r.delayed_.push_back({Ref<Object>(this), r.Time() + delay, std::move(method)});
}

void Component::CancelInvoke() {
  if (Runtime* r = Runtime::Current()) {
    std::erase_if(r->delayed_, [this](const Runtime::Delayed& d) {
      // An entry with an empty method is a delayed Destroy of this component, which must survive
      // the cancelling.
      return d.target.get() == this && !d.method.empty();
    });
  }
}

// ---- SceneObject -----------------------------------------------------------------------

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

// With a parent, the local transform is kept as it is. With neither a parent nor a runtime the
// object is in no scene and so counts as inactive.
Ptr<SceneObject> SceneObject::Create(std::string name, SceneObject* parent) {
  auto object = New<SceneObject>(std::move(name));
  if (parent) {
    object->SetParent(parent, false);
  } else if (Runtime* r = Runtime::Current()) {
    r->ActiveScene()->AddRoot(object);
  }
  return object;
}

// scene_ is set on roots alone (AddRoot sets it, RemoveRoot clears it), so a descendant has to ask
// its root.
Scene* SceneObject::GetScene() const noexcept {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool SceneObject::ActiveInHierarchy() const noexcept {
  const SceneObject* o = this;
  for (; o; o = o->parent_) {
    if (!o->active_ || o->IsDestroyed()) return false;
    // Stops on the root instead of running off to null, because the root's scene_ is needed below.
    if (!o->parent_) break;
  }
  // A scene still being built is not live, so its components get no Awake until ActivateScene
  // turns it on.
  return o && o->scene_ && o->scene_->Live();
}

void SceneObject::SetActive(bool active) {
  if (active_ == active || IsDestroyed()) return;
  // Taken before the flag changes. Under an inactive parent it is false before and after, so
  // switching the flag there causes no calls.
  bool was = ActiveInHierarchy();
  active_ = active;
  UpdateActiveState(was);
}

// Gives components their calls after the object's effective activity changed.
void SceneObject::UpdateActiveState(bool was_active) {
  Runtime* r = Runtime::Current();
  if (!r) return;
  // Worked out afresh at each level. If a component's call switches the object off again, its
  // children find no change and get no calls.
  bool now = ActiveInHierarchy();
  if (now == was_active) return;
  Ptr<SceneObject> keep(this);
  // A copy, since the calls below may add or remove components.
  auto components = components_;
  for (auto& c : components) {
    if (!c) continue;
    if (now) {
      r->Activate(*c);
    } else {
      r->Deactivate(*c);
      // Deactivate alone leaves routines running; they stop here because the whole object went
      // inactive.
      r->Routines().StopAll(c.get());
    }
  }
  auto children = children_;
  for (auto& child : children) {
    // A child switched off by its own flag was inactive before and still is. For the others the
    // parent's former state was theirs too, so it is passed on.
    if (child && child->active_) child->UpdateActiveState(was_active);
  }
}

namespace {

// Scene objects live on the thread of their runtime, so each thread keeps its own clock: a
// version is compared only with versions of the same objects. Plain counting spares every
// transform setter a locked instruction.
thread_local uint64_t t_transform_clock = 1;

}  // namespace

// The transform's version is the time, on one clock for the thread's objects, of the last change to
// the object's own transform or parent, or to an ancestor's: the latest up the chain. Once
// everything an object keeps is stale, so is everything its descendants keep (each value is
// worked out from the parents' first), so marking a subtree stops at a child that is wholly
// stale already: a car moved several times a frame no longer walks all its parts each time.
void SceneObject::MarkTransformDirty() {
  // Only the moved object gets a new version. Descendants see it through TransformVersion, which
  // looks up the chain, so nothing has to be written to them.
  transform_version_ = ++t_transform_clock;
  stale_ = kStaleAll;
  auto mark = [](auto& self, const SceneObject& object) -> void {
    for (const auto& child : object.children_) {
      SceneObject* c = child.raw();
      // Relies on a wholly stale object having wholly stale descendants. A getter that brings a
      // child up to date must therefore bring its parent up to date first.
      if (!c || c->stale_ == kStaleAll) continue;
      c->stale_ = kStaleAll;
      self(self, *c);
    }
  };
  mark(mark, *this);
}

void SceneObject::SetLocalPosition(const glm::vec3& p) {
  local_position_ = p;
  MarkTransformDirty();
}
void SceneObject::SetLocalRotation(const glm::quat& r) {
  // Kept at unit length, so that the matrix made from it is a pure rotation and repeated turning
  // does not build up error.
  local_rotation_ = glm::normalize(r);
  MarkTransformDirty();
}
void SceneObject::SetLocalScale(const glm::vec3& s) {
  local_scale_ = s;
  MarkTransformDirty();
}
// The angles are in degrees about x, y and z. Without a parent, (0, 90, 0) turns Forward() from +Z
// to +X.
void SceneObject::SetLocalEuler(const glm::vec3& degrees) {
  SetLocalRotation(glm::quat(glm::radians(degrees)));
}

const glm::mat4& SceneObject::LocalToWorld() const {
  if (stale_ & kStaleMatrix) {
    // Scale applies first, then rotation, then translation: with position (1, 0, 0), scale 2 and
    // no rotation, the local point (1, 0, 0) lands on (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1), local_position_) *
                      glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1), local_scale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    stale_ &= ~kStaleMatrix;
  }
  return world_;
}

// Kept under its own stale bit, so the inversion is paid for only when asked for. A zero scale on
// the object or an ancestor leaves no inverse to find.
glm::mat4 SceneObject::WorldToLocal() const {
  if (stale_ & kStaleInverse) {
    world_inverse_ = glm::inverse(LocalToWorld());
    stale_ &= ~kStaleInverse;
  }
  return world_inverse_;
}
// Compare it with a value read earlier to learn whether the world transform may have changed. With
// an own version of 5 and a parent's of 7 it is 7; moving the object then stamps it with a newer
// number, which becomes the result.
uint64_t SceneObject::TransformVersion() const {
  uint64_t version = transform_version_;
  for (const SceneObject* p = parent_; p; p = p->parent_)
    version = std::max(version, p->transform_version_);
  return version;
}

glm::vec3 SceneObject::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

// Multiplied up from the rotations and not taken out of the world matrix, so scales along the
// chain do not distort it.
glm::quat SceneObject::Rotation() const {
  if (stale_ & kStaleRotation) {
    world_rotation_ = parent_ ? parent_->Rotation() * local_rotation_ : local_rotation_;
    stale_ &= ~kStaleRotation;
  }
  return world_rotation_;
}

void SceneObject::SetPosition(const glm::vec3& p) {
  // The parent's inverse takes the world point into its space. Under an unrotated parent at (10,
  // 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0, 0).
  SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1)) : p);
}

void SceneObject::SetRotation(const glm::quat& r) {
  // World rotation is the parent's times the local one, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
}

glm::vec3 SceneObject::Forward() const {
  return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 SceneObject::Right() const {
  return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 SceneObject::Up() const {
  return Rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& p) const {
  // The w of 1 lets the translation take part.
  return glm::vec3(LocalToWorld() * glm::vec4(p, 1));
}
glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}
// Turns the direction without moving or scaling it, so its length stays the same.
glm::vec3 SceneObject::TransformDirection(const glm::vec3& d) const {
  return Rotation() * d;
}

// The list entry may be the last reference to this object, so the caller must hold one of its own;
// SetParent and Destroy do.
void SceneObject::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    std::erase_if(siblings, [this](const Ptr<SceneObject>& c) { return c.raw() == this; });
    parent_ = nullptr;
  } else if (scene_) {
    scene_->RemoveRoot(this);
  }
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world) {
  // A null parent counts as no change only for an object already in a scene. One that is in none
  // goes on and becomes a root of the active scene.
  if (parent == parent_ && (parent || scene_)) return;
  // Checked before anything changes, so a refused move leaves the tree as it was. The walk starts
  // at the parent itself, which also catches an object made its own parent.
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) throw std::invalid_argument("an object cannot be its own ancestor");
  }
  // The old activity and world placement must be read before the detaching, which changes what
  // they are worked out from.
  bool was = ActiveInHierarchy();
  glm::vec3 world_pos = Position();
  glm::quat world_rot = Rotation();
  Ptr<SceneObject> keep(this);
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(keep);
  } else if (Runtime* r = Runtime::Current()) {
    r->ActiveScene()->AddRoot(keep);
  }
  // The kept world values still come from the old parent. The new stamp also makes the version
  // rise when the new ancestors' versions are older than the former ones'.
  MarkTransformDirty();
  // Position and rotation are restored, but the local scale stays, so the world size changes under
  // a parent of another scale.
  if (keep_world) {
    SetPosition(world_pos);
    SetRotation(world_rot);
  }
  // Moving between two places that are both active gives no calls.
  UpdateActiveState(was);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    detail::ThrowIndex(static_cast<size_t>(index), children_.size());
  }
  return children_[static_cast<size_t>(index)].get();
}

int SceneObject::SiblingIndex() const {
  // A root is counted among its scene's roots. An object in no scene is not found in its own
  // children and gets 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->Roots() : children_);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].raw() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  // Roots keep their order; only children can be moved.
  if (!parent_) return;
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(),
                         [this](const Ptr<SceneObject>& c) { return c.raw() == this; });
  if (it == list.end()) return;
  Ptr<SceneObject> keep = *it;
  list.erase(it);
  // Clamped after the removal, so the list's size is a valid position meaning the end. Of four
  // children, index 10 leaves three in the list, is clamped to 3 and puts the object last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, keep);
}

// Walks one name at a time, with ".." for the parent; an empty path gives the object itself. Each
// step takes the first child of that name and does not go back: with two children "A", "A/B" looks
// only in the first. Scene::Find, by contrast, tries each root that matches.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    if (name == "..") {
      next = at->parent_;
    } else {
      for (const auto& child : at->children_) {
        if (child && child->name_ == name) {
          next = child.get();
          break;
        }
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

// Searches depth first, without testing the object itself. A match inside an earlier child comes
// before a later direct child of the same name.
SceneObject* SceneObject::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    if (!child) continue;
    if (child->name_ == name) return child.get();
    if (SceneObject* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

// On an active object Awake and OnEnable have already run when this returns, so fields the caller
// sets afterwards come too late for them. Start comes later, from the frame loop.
Ptr<Component> SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.IsA(Component::StaticType())) {
    throw std::invalid_argument(std::string(type.FullName()) + " is not a component");
  }
  Ptr<Component> c = Cast<Component>(type.Create());
  if (!c) throw std::invalid_argument(std::string(type.FullName()) + " cannot be created");
  AttachComponent(c);
  return c;
}

void SceneObject::AttachComponent(const Ptr<Component>& component) {
  if (IsDestroyed()) throw NullReferenceError("component added to a destroyed object");
  // Must come before Activate, which does nothing for a component without an owner.
  component->owner_ = this;
  components_.push_back(component);
  if (Runtime* r = Runtime::Current()) r->Activate(*component);
}

// Accepts derived types and disabled components; the first in the list wins.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (c && c->Type().IsA(type)) return c.get();
  }
  return nullptr;
}

// Reaches disabled components as well. Unlike the frame calls it is not guarded: an exception
// passes to the caller and the remaining components are skipped.
bool SceneObject::SendMessage(std::string_view method, const std::vector<Value>& args) {
  bool found = false;
  auto components = components_;
  for (auto& c : components) {
    if (!c) continue;
    if (const MethodInfo* m = c->Type().FindMethod(method)) {
      found = true;
      m->invoke(*c, args);
    }
  }
  return found;
}

void SceneObject::BroadcastMessage(std::string_view method, const std::vector<Value>& args) {
  // Tested again at each level, so inactive branches are left out.
  if (!ActiveInHierarchy()) return;
  SendMessage(method, args);
  auto children = children_;
  for (auto& child : children) {
    if (child) child->BroadcastMessage(method, args);
  }
}

// ---- Destruction and copies ------------------------------------------------------------

void Destroy(Object* object, float delay) {
  if (!object || object->IsDestroyed()) return;
  Runtime& r = TheRuntime();
  if (delay > 0) {
    // The empty method name is what RunDelayed takes as the order to destroy. The delay is in
    // scaled time, and an object that is gone by then is passed over.
    r.delayed_.push_back({Ref<Object>(object), r.Time() + delay, {}});
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    Ptr<Component> keep(c);
    r.DestroyComponent(*c);
    // Reads owner_ directly, because GameObject() gives null now that the component is destroyed.
    if (SceneObject* o = c->owner_) {
      std::erase_if(o->components_, [c](const Ptr<Component>& x) { return x.raw() == c; });
    }
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    Ptr<SceneObject> keep(o);
    r.DestroyObject(*o);
    // DestroyObject empties the child lists from the top object down, so just this top one still
    // has to be taken out of its parent or scene.
    o->DetachFromParent();
  }
}

void DestroyImmediate(Object* object) {
  // Does nothing for an object already destroyed this frame, but the steps below still take that
  // object out of the graveyard early.
  Destroy(object, 0);
  if (Runtime* r = Runtime::Current()) {
    // The object's components are freed with it now, so the frame loop must not meet them.
    r->ForgetDestroyedComponents();
    // Just the object's own entry is taken. Its children and components were buried under entries
    // of their own and wait for the graveyard to be cleared.
    auto& graveyard = r->graveyard_;
    auto it = std::find_if(graveyard.begin(), graveyard.end(),
                           [object](const Ptr<Object>& p) { return p.raw() == object; });
    if (it == graveyard.end()) return;
    // Moved out first, so that the object is released after the erase and its destructor does not
    // run in the middle of it.
    Ptr<Object> freed = std::move(*it);
    graveyard.erase(it);
    // From inside a frame call it may be the caller itself, or the object the caller is on.
    if (InsideFrameCall()) HoldUntilFrameCallReturns(std::move(freed));
  }
}

void DontDestroyOnLoad(SceneObject* object) {
  // Works on roots only; a child is left where it is.
  if (!object || object->parent_) return;
  Runtime& r = TheRuntime();
  // RemoveRoot drops the scene's reference, which could be the last one before AddRoot takes its
  // own.
  Ptr<SceneObject> keep(object);
  if (object->scene_) object->scene_->RemoveRoot(object);
  r.PersistentScene()->AddRoot(keep);
}

namespace {

// Makes the copied objects and bare components and records in `map` which copy stands for which
// original. Fields wait until the whole tree is mapped, since a reference may point to a part that
// is copied later.
void CopyTree(const SceneObject& src, SceneObject& dst,
              std::unordered_map<const Object*, Object*>& map,
              std::vector<std::pair<const Component*, Ptr<Component>>>& pairs) {
  map[&src] = &dst;
  dst.SetTag(src.Tag());
  dst.SetLayer(src.Layer());
  dst.SetLocalPosition(src.LocalPosition());
  dst.SetLocalRotation(src.LocalRotation());
  dst.SetLocalScale(src.LocalScale());
  for (const auto& c : src.Components()) {
    if (!c) continue;
    Ptr<Component> copy = Cast<Component>(c->Type().Create());
    if (!copy) continue;
    map[c.get()] = copy.get();
    pairs.emplace_back(c.get(), copy);
  }
  for (const auto& child : src.Children()) {
    if (!child) continue;
    auto copy = New<SceneObject>(child->Name());
    // The copy is in no scene yet, so this sets the flag without causing calls.
    copy->SetActive(child->ActiveSelf());
    copy->SetParent(&dst, false);
    CopyTree(*child, *copy, map, pairs);
  }
}

void CopyFields(const TypeInfo& type, const Component& src, Component& dst,
                const std::unordered_map<const Object*, Object*>& map) {
  // Goes up through the base types, as each TypeInfo is asked for its own fields.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const FieldInfo& f : t->Fields()) {
      if (f.kind == FieldInfo::Kind::Value) {
        if (f.copy) f.copy(dst, src);
      } else {
        Object* target = f.get_reference(src);
        // A reference into the copied tree is turned to the matching copy; one to anything
        // outside, or null, is kept. A component that points to its own child so gets the copy's
        // child, while one that points to a shared object elsewhere still shares it.
        auto it = map.find(target);
        f.set_reference(dst, it != map.end() ? it->second : target);
      }
    }
  }
}

}  // namespace

Ptr<SceneObject> Instantiate(const SceneObject& original, SceneObject* parent) {
  // The copy is built inactive so that its components get their first calls only once
  // every field is in place.
  auto root = New<SceneObject>(original.Name());
  bool active = original.ActiveSelf();
  root->active_ = false;
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Ptr<Component>>> pairs;
  if (parent) {
    root->SetParent(parent, false);
  } else if (Runtime* r = Runtime::Current()) {
    r->ActiveScene()->AddRoot(root);
  }
  CopyTree(original, *root, map, pairs);
  for (auto& [src, dst] : pairs) {
    CopyFields(src->Type(), *src, *dst, map);
    // Written directly, as SetEnabled would call on the runtime before the component has an owner.
    dst->enabled_ = src->Enabled();
  }
  // Attach the components now, owner by owner.
  for (auto& [src, dst] : pairs) {
    // CopyTree mapped each owner before its components, so the lookup finds it.
    auto* owner = static_cast<SceneObject*>(map.at(src->owner_));
    dst->owner_ = owner;
    owner->components_.push_back(dst);
  }
  // With all components in place, this sends Awake and OnEnable through the tree if it is now
  // active in a live scene. If the original was switched off, it changes nothing and the copy
  // stays silent until activated.
  root->SetActive(active);
  if (active && !root->ActiveInHierarchy()) {
    // The parent is inactive: the copy waits for it.
  } else if (!active) {
    root->active_ = false;
  }
  return root;
}
