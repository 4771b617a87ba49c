// A component: behaviour on a scene object.
//
//   class Spinner : public Component {
//     REFLECTED;
//    public:
//     float speed = 90;          // FIELD(speed): set from templates
//     void Update() override;    // called every frame; only classes that override it are
//   };                           // in the frame loop's list
//
// Calls, in order: Awake (once, when first active), OnEnable, Start (before the first
// Update), then each frame FixedUpdate (0.02 s steps, as many as are due), Update and
// LateUpdate; OnDisable when disabled or deactivated; OnDestroy once. OnApplicationPause and
// OnApplicationQuit reach every live component that overrides them. An exception in any of
// these is logged with the class's name and the frame goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class SceneObject;
class Runtime;

class Component : public Object {
  REFLECTED;

 public:
  using StrevoComponentRoot = Component;
  using StrevoEngineObject = void;

  Component() = default;
  ~Component() override;

  // The object the component is on; null once destroyed.
  SceneObject* GameObject() const noexcept;
  const std::string& Name() const;

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const noexcept;

  template <class T>
  T* GetComponent() const;

  // Starts a routine that stops when this component is destroyed.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Calls the reflected method `method` after `delay` seconds of scaled time.
  void Invoke(std::string method, float delay);
  void CancelInvoke();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend Ptr<SceneObject> Instantiate(const SceneObject&, SceneObject*);

  SceneObject* owner_ = nullptr;  // the owning object outlives its components
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroy_called_ = false;
  int list_slot_ = -1;  // index in the runtime's list of live components
};

#include "engine/runtime/scene_object.h"

template <class T>
T* Component::GetComponent() const {
  SceneObject* o = GameObject();
  return o ? o->GetComponent<T>() : nullptr;
}
