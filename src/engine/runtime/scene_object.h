// A scene object: a name, a tag, a layer, an active flag, a transform, children and
// components. Parents own their children and components; a scene owns its root objects.
//
//   auto car = SceneObject::Create("Car");            // a root of the active scene
//   auto body = car->AddComponent<CarBody>();
//   SceneObject* wheel = car->Find("Wheels/FrontLeft");
//   Destroy(car.get());                                // at once reads as null
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/value.h"

class Component;
class Scene;
class Runtime;

class SceneObject : public Object {
  REFLECTED;

 public:
  explicit SceneObject(std::string name = "Object");
  using StrevoEngineObject = void;
  ~SceneObject() override;

  // A new object under `parent`, or a root of the active scene.
  static Ptr<SceneObject> Create(std::string name, SceneObject* parent = nullptr);

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const noexcept { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const noexcept { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const noexcept { return active_; }
  bool ActiveInHierarchy() const noexcept;
  void SetActive(bool active);

  // Transform. Local values are relative to the parent; world values to the scene.
  const glm::vec3& LocalPosition() const noexcept { return local_position_; }
  const glm::quat& LocalRotation() const noexcept { return local_rotation_; }
  const glm::vec3& LocalScale() const noexcept { return local_scale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEuler(const glm::vec3& degrees);
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 Forward() const;  // +z
  glm::vec3 Right() const;    // +x
  glm::vec3 Up() const;       // +y
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  // Changes whenever this object's world transform may have changed.
  uint64_t TransformVersion() const;

  // Hierarchy.
  SceneObject* Parent() const noexcept { return parent_; }
  void SetParent(SceneObject* parent, bool keep_world = true);
  const std::vector<Ptr<SceneObject>>& Children() const noexcept { return children_; }
  int ChildCount() const noexcept { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // A descendant by a path of names separated by '/'; null when there is none.
  SceneObject* Find(std::string_view path) const;
  // The first descendant with this name, depth first.
  SceneObject* FindDeep(std::string_view name) const;
  // The names from the scene root down to this object, joined by '/'.
  std::string Path() const;
  Scene* GetScene() const noexcept;
  SceneObject* Root();

  // Components.
  template <class T>
  Ptr<T> AddComponent() {
    return Cast<T>(AddComponent(T::StaticType()));
  }
  Ptr<Component> AddComponent(const TypeInfo& type);
  // Adds a component made elsewhere (a template, a copy).
  void AttachComponent(const Ptr<Component>& component);
  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<Ptr<Component>>& Components() const noexcept { return components_; }

  // Calls the reflected method on every component that has it. False when none had it.
  bool SendMessage(std::string_view method, const std::vector<Value>& args = {});
  // The same on this object and every active descendant.
  void BroadcastMessage(std::string_view method, const std::vector<Value>& args = {});

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend Ptr<SceneObject> Instantiate(const SceneObject&, SceneObject*);
  friend void DontDestroyOnLoad(SceneObject*);

  void MarkTransformDirty();
  void UpdateActiveState(bool was_active);
  void DetachFromParent();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  SceneObject* parent_ = nullptr;  // the parent owns this object
  Scene* scene_ = nullptr;         // set on roots; children ask their root
  std::vector<Ptr<SceneObject>> children_;
  std::vector<Ptr<Component>> components_;

  glm::vec3 local_position_{0};
  glm::quat local_rotation_{1, 0, 0, 0};
  glm::vec3 local_scale_{1};
  // What is worked out from the transforms up the chain, kept until a transform there
  // changes: the world matrix, its inverse and the world rotation. A bit of `stale_` set
  // means that value must be worked out again; once a bit is set on an object it is set on
  // all its descendants too, since each value is worked out from the parent's first.
  enum : uint8_t { kStaleMatrix = 1, kStaleInverse = 2, kStaleRotation = 4, kStaleAll = 7 };
  mutable glm::mat4 world_{1};
  mutable glm::mat4 world_inverse_{1};
  mutable glm::quat world_rotation_{1, 0, 0, 0};
  mutable uint8_t stale_ = kStaleAll;
  mutable uint64_t transform_version_ = 1;
};

// Destroys a scene object (with its children) or a component: it reads as null at once,
// its OnDisable and OnDestroy run at once, and it is freed at the end of the frame once no
// Ptr holds it. With a delay, all this happens after that many seconds of scaled time.
void Destroy(Object* object, float delay = 0);
// The same, but what the runtime holds is let go now: outside the frame lists' passes it is
// freed at once once no Ptr holds it; inside a component's Update, LateUpdate or FixedUpdate
// it is freed when the outermost pass over the list is over, so that the calling component
// (or the object it is on) runs to the end of its call.
void DestroyImmediate(Object* object);
// Keeps a root object (and its tree) when another scene is loaded.
void DontDestroyOnLoad(SceneObject* object);
// A copy of the tree (components through their reflected fields); references into the
// tree are re-pointed to the copies. The copy is put under `parent`, or at the root.
Ptr<SceneObject> Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

#include "engine/runtime/component.h"

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (!child) continue;
    if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !ActiveInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : children_) {
    if (!child) continue;
    for (T* t : child->GetComponentsInChildren<T>(include_inactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}
