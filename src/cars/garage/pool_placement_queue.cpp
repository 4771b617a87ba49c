/*
 * Keeps pending moves in a vector in the order they were queued. Queue adds at the back, and
 * UpdateParentChange takes from the end that UpdateDirection names.
 */
#include "cars/garage/pool_placement_queue.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"

void PoolPlacementQueue::Queue(SceneObject* child, SceneObject* parent) {
  // Re-queuing a child also makes it the newest: A, B, then A again leaves B, A.
  auto same = std::find_if(changeParentQueue.begin(), changeParentQueue.end(),
                           [child](const auto& move) { return move.first.get() == child; });
  if (same != changeParentQueue.end()) changeParentQueue.erase(same);
  changeParentQueue.emplace_back(Ref<SceneObject>(child), Ref<SceneObject>(parent));
}

void PoolPlacementQueue::UpdateParentChange(int maximumCount) {
  // Noted before the loop so that a call on an already empty queue leaves a direction set for the
  // next rebuild alone.
  const bool hadMoves = !changeParentQueue.empty();
  for (int i = 0; i < maximumCount && !changeParentQueue.empty(); ++i) {
    auto at = UpdateDirection == ChangeParentDirection::RightToLeft ? changeParentQueue.end() - 1
                                                                    : changeParentQueue.begin();
    SceneObject* child = at->first.get();
    SceneObject* parent = at->second.get();
    changeParentQueue.erase(at);
    // Keeps the child's local place, turn and scale under its new parent.
    if (child && parent) child->SetParent(parent, false);
  }
  if (hadMoves && changeParentQueue.empty()) UpdateDirection = ChangeParentDirection::RightToLeft;
}
