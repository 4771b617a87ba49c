#pragma once

// Pending moves of pooled list objects between the pool and their places in a list, carried
// out a few per frame so that a long scroll does not re-parent many objects at once. An object
// has at most one pending move, the newest. After the queue has drained, later moves are taken
// newest first (ordinary scrolling fills what came into view last); the list turns that back to
// oldest first before a rebuild and when it snaps, so a fresh layout fills from its start.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/runtime/object.h"

class SceneObject;

class PoolPlacementQueue {
 public:
  enum class ChangeParentDirection { LeftToRight = 0, RightToLeft = 1 };

  ChangeParentDirection UpdateDirection = ChangeParentDirection::LeftToRight;

  // Replaces a pending move of the same child.
  void Queue(SceneObject* child, SceneObject* parent);
  // Carries out at most `maximumCount` moves; a child destroyed meanwhile is skipped.
  void UpdateParentChange(int maximumCount);
  bool IsEmpty() const { return changeParentQueue.empty(); }
  size_t Count() const { return changeParentQueue.size(); }
  void Clear() { changeParentQueue.clear(); }

 private:
  std::vector<std::pair<Ref<SceneObject>, Ref<SceneObject>>> changeParentQueue;
};
