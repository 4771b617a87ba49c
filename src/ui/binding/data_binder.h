// The base of the view binders: a component that binds a view model to the widgets below it at
// the moments its designer chose (creation, start, enable, every frame, disable) and rebuilds
// the layouts it names after a binding asked for it. Subclasses bind once, using CanBind and
// SetBinded; Unbind clears the mark so that the next moment binds again. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/reflection.h"
#include "ui/quick_getters_behaviour.h"

class DataBinder : public QuickGettersBehaviour {
  REFLECTED;

 public:
  // When to bind (flags). With Enabled, disabling unbinds; with Disabled, the reverse.
  struct BindingEvents {
    enum : int32_t { Awake = 1, Start = 2, Enabled = 4, Update = 8, Disabled = 16 };
  };
  // Which layouts a requested rebuild runs (flags); OldCenterersTablesGrids does nothing.
  struct LayoutUpdateVariants {
    enum : int32_t {
      Self = 1,
      Parent = 2,
      FirstChildren = 4,
      AllChildren = 8,
      OldCenterersTablesGrids = 16,
    };
  };

  int32_t BindOn = BindingEvents::Start;
  int32_t LayoutsUpdate = 0;

  bool Binded() const { return binded_; }
  // Unbinds: the next bind moment binds again.
  void UpdateBinding();
  // Asks for the layouts to be rebuilt once this frame's updates are done.
  void UpdateLayouts() { updateLayouts_ = true; }

 protected:
  virtual void Bind() = 0;
  virtual void Unbind() = 0;
  virtual void OnAwake() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnStart() {}
  virtual void OnUpdate(float deltaTime) {}

  void SetBinded(bool value) { binded_ = value; }
  // Enabled on an active object, not bound, and its view model (if any) initialized.
  bool CanBind();
  // Re-binds the first binder on or below each object (below its own object when none given).
  void UpdateSubBindings(const std::vector<SceneObject*>* objects);

  // The engine hooks; subclasses act in the On... steps.
 public:
  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void Start() final;
  void Update() final;
  void LateUpdate() final;
  void OnDestroy() final;

 private:
  bool Has(int32_t flag) const { return (BindOn & flag) != 0; }
  void DoUpdateLayouts();

  bool binded_ = false;
  bool updateLayouts_ = false;
};
