// The checks of a drift track scene: every generated track passes them, and a defect planted in
// one is found and named with its object's path, beside every other.
#include <gtest/gtest.h>

#include <algorithm>

#include "automation/drift_track_checks.h"
#include "automation/track_assert.h"
#include "car_scene/car_drift_race.h"
#include "content/tracks/generated_drift_track.h"
#include "core/settings/options.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/drift_track_people_tribune.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/Tuple4Q.h"
#include "wire/fint.h"

namespace {

// Checks track scenes at two levels: the scoped assertion recorder by itself, then whole generated
// tracks loaded through the scene fixture. TrackAssert keeps a static stack of scopes, so every
// test that uses it directly clears it first and pairs Start and End with care. The scene tests
// either load a track by itself and run the full check over the active scene, or load it through a
// race so that its crowds are set up. The last test damages a good track and expects just the
// damage back, newest defect first.
TEST(TrackAssert, FailuresChainNewestFirstInTheInnermostScope) {
  TrackAssert::Clear();
  EXPECT_EQ(TrackAssert::Exception(), nullptr);
  TrackAssert::End();  // no scope: nothing happens
  // With no open scope there is nowhere to record a failure, so Fail throws instead of losing it.
  EXPECT_THROW(TrackAssert::Fail("outside"), std::logic_error);
  TrackAssert::Start();
  TrackAssert::IsTrue(true, "fine");
  EXPECT_EQ(TrackAssert::Exception(), nullptr);
  TrackAssert::Fail("one");
  // The inner scope begins empty and its End drops "inner" with it. The outer scope still holds
  // "one", and later failures go in front of it.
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
  // The untouched root passes the transform check, so the missing tag is the sole message.
  EXPECT_EQ(TrackAssert::Messages(),
            std::vector<std::string>{"SceneObject 'Track' is not editor only"});
  root->SetTag("EditorOnly");
  sign->SetLocalPosition({0, 2, 0});
  sign->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
  sign->SetLocalScale({1, 2, 1});
  // The sign itself stays active. Its check fails because activity is judged through the parents.
  root->SetActive(false);
  // The first scope is still open, so this one nests inside it. The End below returns to that
  // first scope with its single message, which the size check near the end of the test relies on.
  TrackAssert::Start();
  // The root now carries the tag, so this adds nothing to the four messages expected from the
  // sign.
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
  // A try block is used rather than a throw expectation so that the exact text can be compared
  // too.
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
  // The track alone, as its designer checks it: a race would put its cars' colliders in it.
  Scene* LoadTrackAlone(const std::string& sceneName) {
    return runtime_.LoadScene(sceneName) ? runtime_.ActiveScene() : nullptr;
  }
  // Loads the track as part of a race and waits for the loaded callback. Returns null if the wait
  // gives up, so callers must assert the result before using it.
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
    // A failed load ends the whole test, so later tracks are not tried.
    ASSERT_TRUE(LoadTrackAlone(name));
    const std::vector<std::string> defects = DriftTrackChecks::CheckActiveScene();
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(defects.empty()) << defects.size() << " defects, the newest: " << defects.front();
  }
}

// Every circuit has a crowd whose box lies across its road, set up by the race; the player's
// car driving into it draws a cheer.
TEST_F(DriftTrackChecksTest, EveryDriftTrackHasACrowdThatCheersThePlayersCarPassing) {
  // A crowd stays silent while sound is off, so the final wait for a playing source depends on
  // this.
  Options::SetIsSoundEnabled(true);
  for (wire::RaceTrack track : DriftTracks::DRIFT_RACE_TRACKS()) {
    const std::string name = DriftTracks::SceneName(track);
    SCOPED_TRACE(name);
    Scene* scene = LoadTrack(name);
    ASSERT_TRUE(scene);
    // The race sets its environment up at the end of its own set-up.
    auto* race = FindInScene<DriftRace>();
    ASSERT_TRUE(race);
    // Compares with at least Initialized, because the race may already have moved past that state
    // by the time it is polled.
    ASSERT_TRUE(Until([&] { return race->RaceState() >= DriftRace::DriftRaceState::Initialized; }));
    GeneratedDriftTrack* generated = nullptr;
    std::vector<DriftTrackPeopleTribune*> crowds;
    for (const Ptr<SceneObject>& root : scene->Roots()) {
      if (!generated) generated = root->GetComponentInChildren<GeneratedDriftTrack>();
      for (DriftTrackPeopleTribune* t : root->GetComponentsInChildren<DriftTrackPeopleTribune>())
        crowds.push_back(t);
    }
    ASSERT_TRUE(generated);
    ASSERT_FALSE(crowds.empty());
    for (DriftTrackPeopleTribune* crowd : crowds) {
      // Set up by the race, which hands it its source. (A stand by the grid may already cheer
      // the car put down at the start.)
      ASSERT_TRUE(crowd->Source());
      auto* box = crowd->GameObject()->GetComponent<BoxCollider>();
      ASSERT_TRUE(box && box->IsTrigger());
      const glm::quat turn = crowd->GameObject()->Rotation();
      const glm::vec3 at = crowd->GameObject()->Position();
      bool overRoad = false;
      // Each point of the road's centre line is brought into the box's own frame: offset from the
      // stand, turned back by its rotation, then measured from the box's centre. Height is
      // ignored. With a box 20 wide, a local x of 9 counts as inside and 10 does not. One point
      // inside is enough.
      for (const glm::vec3& c : generated->Plan().centre) {
        const glm::vec3 local = glm::inverse(turn) * (c - at) - box->center;
        overRoad |= std::abs(local.x) < box->size.x / 2 && std::abs(local.z) < box->size.z / 2;
      }
      EXPECT_TRUE(overRoad) << crowd->GameObject()->Name();
    }
    // The player's car put down inside a quiet crowd's box, facing along the road.
    auto quiet = std::find_if(crowds.begin(), crowds.end(),
                              [](DriftTrackPeopleTribune* c) { return !c->Source()->IsPlaying(); });
    ASSERT_NE(quiet, crowds.end());
    DriftTrackPeopleTribune* crowd = *quiet;
    ASSERT_TRUE(race->RaceCar());
    auto* box = crowd->GameObject()->GetComponent<BoxCollider>();
    const glm::vec3 inside =
        crowd->GameObject()->Position() + crowd->GameObject()->Rotation() * box->center;
    // glm gives Euler angles in radians, while the car point takes degrees. The quarter turn sets
    // the car across the stand's heading: a stand at 30 gives a car at 120.
    const float yaw = glm::degrees(glm::eulerAngles(crowd->GameObject()->Rotation()).y) + 90;
    auto point = New<wire::DriftRaceCarPoint>();
    point->SetPosition(FintExtensions::ToTuple4Q(inside + glm::vec3(0, 1, 0)));
    point->SetEulerAngles(FintExtensions::ToTuple4Q({0, yaw, 0}));
    race->RaceCar()->MoveTo(*point);
    // Entering the trigger takes simulated steps, so the cheer is awaited rather than checked
    // straight after the move.
    EXPECT_TRUE(Until([&] { return crowd->Source() && crowd->Source()->IsPlaying(); }));
  }
}

TEST_F(DriftTrackChecksTest, APlantedDefectIsNamedWithItsPath) {
  Scene* scene = LoadTrackAlone("RaceDockDay");
  ASSERT_TRUE(scene);
  std::vector<Collider*> editorOnly, other;
  DriftTrackChecks::GetColliders(*scene, true, editorOnly, other);
  std::vector<BoxCollider*> roads = DriftTrackChecks::ExcludeRoads(other);
  ASSERT_FALSE(roads.empty());
  // The first planted defect: a road that is a trigger. The track has no other defects, so exactly
  // two are expected once the stray is added.
  roads.front()->SetIsTrigger(true);
  // A stray collider that belongs to no kind, named by its whole path.
  Ptr<SceneObject> props = SceneObject::Create("Props", nullptr);
  Ptr<SceneObject> stray = SceneObject::Create("Stray", props.get());
  stray->AddComponent<BoxCollider>();
  const std::vector<std::string> defects = DriftTrackChecks::CheckActiveScene();
  ASSERT_EQ(defects.size(), 2u);
  EXPECT_EQ(defects[0], "Undefined collider: Props/Stray");
  // Which road comes first is not fixed here, so only the text on either side of its path is
  // matched.
  EXPECT_NE(defects[1].find("BoxCollider '"), std::string::npos);
  EXPECT_NE(defects[1].find("' is trigger"), std::string::npos);
}

}  // namespace
