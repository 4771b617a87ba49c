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

TEST(TrackAssert, ChecksOfOneObjectNameItsPathAndAllUniqueThrowsAtOnce) {
  Runtime runtime;
  Ptr<SceneObject> root = SceneObject::Create("Track");
  Ptr<SceneObject> sign = SceneObject::Create("Sign", root.get());
  TrackAssert::Clear();
  TrackAssert::Start();
  TrackAssert::IsUnmodifiedTransform(root.get());
  TrackAssert::IsEditorOnly(root.get());
  EXPECT_EQ(TrackAssert::Messages(),
            std::vector<std::string>{"SceneObject 'Track' is not editor only"});
  root->SetTag("EditorOnly");
  sign->SetLocalPosition({0, 2, 0});
  sign->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
  sign->SetLocalScale({1, 2, 1});
  root->SetActive(false);
  TrackAssert::Start();
  TrackAssert::IsEditorOnly(root.get());
  TrackAssert::IsUnmodifiedTransform(sign.get());
  TrackAssert::IsActive(sign.get());
  EXPECT_EQ(TrackAssert::Messages(), (std::vector<std::string>{
                                         "SceneObject 'Track/Sign' is not active in hierarchy",
                                         "SceneObject 'Track/Sign' scale is modified (not one)",
                                         "SceneObject 'Track/Sign' rotation is modified (not zero)",
                                         "SceneObject 'Track/Sign' position is modified (not zero)",
                                     }));
  TrackAssert::End();
  const std::vector<std::string> names{"Road", "Kerb", "Road"};
  auto same = [](const std::string& n) { return n; };
  EXPECT_NO_THROW(TrackAssert::AllUnique(std::vector<std::string>{"Road", "Kerb"}, same, "Parts"));
  try {
    TrackAssert::AllUnique(names, same, "Parts");
    ADD_FAILURE() << "two equal keys passed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Parts is not unique");
  }
  EXPECT_EQ(TrackAssert::Messages().size(), 1u);  // it recorded nothing
  TrackAssert::Clear();
  Destroy(root.get());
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
  // A stray collider that belongs to no kind, named by its whole path.
  Ptr<SceneObject> props = SceneObject::Create("Props", nullptr);
  Ptr<SceneObject> stray = SceneObject::Create("Stray", props.get());
  stray->AddComponent<BoxCollider>();
  const std::vector<std::string> defects = DriftTrackChecks::CheckActiveScene();
  ASSERT_EQ(defects.size(), 2u);
  EXPECT_EQ(defects[0], "Undefined collider: Props/Stray");
  EXPECT_NE(defects[1].find("BoxCollider '"), std::string::npos);
  EXPECT_NE(defects[1].find("' is trigger"), std::string::npos);
}

}  // namespace
