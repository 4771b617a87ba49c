// The checks of a drift track scene: every generated track passes them, and a defect planted in
// one is found and named with its object's path, beside every other.
#include <gtest/gtest.h>

#include "automation/drift_track_checks.h"
#include "automation/track_assert.h"
#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

TEST(TrackAssert, FailuresChainNewestFirstInTheInnermostScope) {
  TrackAssert::Clear();
  EXPECT_EQ(TrackAssert::Exception(), nullptr);
  TrackAssert::End();  // no scope: nothing happens
  EXPECT_THROW(TrackAssert::Fail("outside"), std::logic_error);
  TrackAssert::Start();
  TrackAssert::IsTrue(true, "fine");
  EXPECT_EQ(TrackAssert::Exception(), nullptr);
  TrackAssert::Fail("one");
  TrackAssert::Start();
  TrackAssert::Fail("inner");
  EXPECT_EQ(TrackAssert::Messages(), std::vector<std::string>{"inner"});
  TrackAssert::End();
  TrackAssert::Fail("two");
  TrackAssert::IsTrue(false, "three");
  EXPECT_EQ(TrackAssert::Messages(), (std::vector<std::string>{"three", "two", "one"}));
  TrackAssert::End();
  EXPECT_EQ(TrackAssert::Exception(), nullptr);
}

class DriftTrackChecksTest : public drift::testing::DriftRaceSceneTest {
 protected:
  Scene* LoadTrack(const std::string& sceneName) {
    bool loaded = false;
    Ui().LoadRace(sceneName, DriftTestRace::StaticType(),
                  {{Keep{&Ui()}, [&](Component*) { loaded = true; }}});
    if (!Until([&] { return loaded; })) return nullptr;
    return runtime_.ActiveScene();
  }
};

TEST_F(DriftTrackChecksTest, EveryDriftTrackByDayAndNightPassesItsChecks) {
  for (wire::RaceTrack track : DriftTracks::DRIFT_RACE_TRACKS()) {
    const std::string name = DriftTracks::SceneName(track);
    SCOPED_TRACE(name);
    ASSERT_TRUE(LoadTrack(name));
    const std::vector<std::string> defects = DriftTrackChecks::CheckActiveScene();
    EXPECT_TRUE(defects.empty()) << defects.size() << " defects, the newest: " << defects.front();
  }
}

TEST_F(DriftTrackChecksTest, APlantedDefectIsNamedWithItsPath) {
  Scene* scene = LoadTrack("RaceDockDay");
  ASSERT_TRUE(scene);
  std::vector<Collider*> editorOnly, other;
  DriftTrackChecks::GetColliders(*scene, true, editorOnly, other);
  std::vector<BoxCollider*> roads = DriftTrackChecks::ExcludeRoads(other);
  ASSERT_FALSE(roads.empty());
  roads.front()->SetIsTrigger(true);
  // A stray collider at the scene's root that belongs to no kind.
  Ptr<SceneObject> stray = SceneObject::Create("Stray", nullptr);
  stray->AddComponent<BoxCollider>();
  const std::vector<std::string> defects = DriftTrackChecks::CheckActiveScene();
  ASSERT_EQ(defects.size(), 2u);
  EXPECT_EQ(defects[0], "BoxCollider 'Stray' belongs to no kind of the drift track");
  EXPECT_NE(defects[1].find("BoxCollider '"), std::string::npos);
  EXPECT_NE(defects[1].find("' is trigger"), std::string::npos);
}

}  // namespace
