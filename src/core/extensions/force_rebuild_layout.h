// Lays out a UI rectangle (and, by default, its subtree) again at the end of a frame: when
// enabled, when started, every frame, or only when asked (`ForceRebuild`), as the designer
// chose. A rectangle that needs no graphic to be hit is `UiRect::blocks_pointer`.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class ForceRebuildLayout : public Component {
  REFLECTED;

 public:
  enum class Execute { OnEnable = 0, OnStart = 1, OnUpdate = 2, Manually = 3 };

  Execute _execute = Execute::OnEnable;
  bool _includeChildren = true;

  // Stops a rebuild under way and starts a new one.
  void ForceRebuild();
  int RebuildCount() const { return rebuilds_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  Routine Rebuild();
  int rebuilds_ = 0;
};
REFLECT_ENUM(ForceRebuildLayout::Execute, OnEnable, OnStart, OnUpdate, Manually);
