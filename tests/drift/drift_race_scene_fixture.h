// Drift races as a player meets them: the race scene of offline mode with a physics world of
// its own, so that cars on a drift track drive and collide, and the offline live-race service
// that finds a recorded rival at once.
#pragma once

#include "drift/drift_realtime_managers.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "offline/races/offline_realtime_managers.h"
#include "race/race_scene_fixture.h"

namespace drift::testing {

class DriftRaceSceneTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    world_ = PhysicsWorld::Open();
    world_->Attach(runtime_);
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    world_ = nullptr;
  }

  // The live drift race service that offline mode installs.
  static OfflineDriftRealtimeGameManager& Manager() {
    return *Cast<OfflineDriftRealtimeGameManager>(
        DependencyInjector::Resolve<DriftRealtimeGameManager>());
  }

  // The first component of type T under the active scene's roots, active or not.
  template <class T>
  static T* FindInScene() {
    Runtime* r = Runtime::Current();
    Scene* scene = r ? r->ActiveScene() : nullptr;
    if (!scene) return nullptr;
    for (const Ptr<SceneObject>& root : scene->Roots())
      if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
  }

  // Presses that follow each other closely are one press to the input: the next waits.
  void Press(SceneObject* o) {
    Click(o);
    Frames(15);
  }

  Ptr<PhysicsWorld> world_;
};

}  // namespace drift::testing
