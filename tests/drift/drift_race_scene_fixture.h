// Drift races as a player meets them: the race scene of offline mode with a physics world of
// its own, so that cars on a drift track drive and collide, and the offline live-race service
// that finds a recorded rival at once.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "drift/drift_realtime_managers.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "offline/races/offline_realtime_managers.h"
#include "race/race_scene_fixture.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/data_science_analytics.h"

namespace drift::testing {

// Every analytics event, and every store statistics event, by name.
class EventRecorder : public PlayGamesStatsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& p) override {
    events.emplace_back(name, nlohmann::json::parse(p.dump()));
  }
  std::vector<nlohmann::json> Named(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const auto& [n, a] : events)
      if (n == name) found.push_back(a);
    return found;
  }
};

// The game's own analytics, reporting as on a device where they are available.
class ReportingAnalytics : public DataScienceAnalytics {
 public:
  bool IsAnalyticsAvaliable() override { return true; }
};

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
