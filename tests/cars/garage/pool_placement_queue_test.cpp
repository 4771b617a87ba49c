/*
 * Checks the order in which queued parent changes are applied and when that order flips. One queue
 * goes through two rounds, and the second depends on the direction the first left behind when it
 * drained.
 */
#include "cars/garage/pool_placement_queue.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

using Direction = PoolPlacementQueue::ChangeParentDirection;

TEST(PoolPlacementQueue, MovesTheNewestOfEachChildOldestFirstThenNewestFirstOnceDrained) {
  Ptr<SceneObject> pool = SceneObject::Create("Pool");
  Ptr<SceneObject> a = SceneObject::Create("A"), b = SceneObject::Create("B");
  Ptr<SceneObject> tiles[3] = {SceneObject::Create("T0"), SceneObject::Create("T1"),
                               SceneObject::Create("T2")};
  for (auto& t : tiles) t->SetParent(pool.get(), false);
  PoolPlacementQueue queue;
  queue.Queue(tiles[0].get(), a.get());
  queue.Queue(tiles[1].get(), a.get());
  queue.Queue(tiles[0].get(), b.get());  // replaces the first move of T0
  EXPECT_EQ(queue.Count(), 2u);
  queue.UpdateParentChange(1);
  EXPECT_EQ(tiles[1]->Parent(), a.get());  // oldest first
  EXPECT_EQ(tiles[0]->Parent(), pool.get());
  EXPECT_EQ(queue.UpdateDirection, Direction::LeftToRight);
  // Asks for two moves with one left, so a count above the queue's size is allowed. The partial
  // update before it kept the direction; emptying the queue turns it.
  queue.UpdateParentChange(2);
  EXPECT_EQ(tiles[0]->Parent(), b.get());
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.UpdateDirection, Direction::RightToLeft);

  // Drained once: the newest move goes first; an empty update changes nothing.
  queue.Queue(tiles[0].get(), pool.get());
  queue.Queue(tiles[2].get(), b.get());
  queue.UpdateParentChange(1);
  EXPECT_EQ(tiles[2]->Parent(), b.get());
  EXPECT_EQ(tiles[0]->Parent(), b.get());
  // T0's move to the pool is still queued, so the next update drains the queue and turns this
  // hand-set direction back.
  queue.UpdateDirection = Direction::LeftToRight;
  queue.UpdateParentChange(5);
  EXPECT_EQ(tiles[0]->Parent(), pool.get());
  EXPECT_EQ(queue.UpdateDirection, Direction::RightToLeft);
}

}  // namespace
