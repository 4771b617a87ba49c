// Page-wise pad and key navigation for the mechanic's blueprint row. A sideways press on a tile of
// the right-most (or left-most) column in view scrolls the row by one view width; once the row has
// settled, the tile at the new page's near edge on the same line is selected. At either end of
// the row the press does nothing. On a touch device without a pad the component switches
// itself off; keys page as the pad does.
//
// It sits beside MechanicScreenManageList and learns the tile pool from its PoolSpawned.
// Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "upgrades/mechanic/mechanic_screen_manage_list.h"

class CanvasInputModule;
class SceneObject;
class SystemTools;
class UIManager;
class UiRect;

class MechanicScreenManageListNavigation : public Component {
  REFLECTED;

 public:
  Inject<::UIManager> uiManager{this};
  Inject<::SystemTools> systemTools{this};

  // Whether a page move waits for the row to settle.
  bool Paging() const { return paging_; }

  void Awake() override;
  void Update() override;

 private:
  void OnPoolSpawned(MechanicScreenManageList::BlueprintPool* pool);
  void Settle();
  // The pad's navigation, or the arrow keys pressed this frame.
  glm::vec2 Navigation(const CanvasInputModule& module) const;
  // A shown tile whose toggle is `object`, or null.
  BlueprintSmall* TileOf(SceneObject* object) const;

  Ref<MechanicScreenManageList> list_;
  Ref<UiRect> scrollRect_;
  MechanicScreenManageList::BlueprintPool* blueprintPool_ = nullptr;
  Ref<SceneObject> lastSelectable_;
  glm::vec2 lastSelectableWorldPos_{0, 0};
  glm::vec2 lastNav_{0, 0};
  bool paging_ = false;
};
