// The drift track's crowd: which clips a pass of the player's car draws from them, and what
// it ignores.
#include "drift/drift_track_people_tribune.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "car_scene/car_scene_fixture.h"
#include "core/settings/options.h"
#include "engine/audio/audio_source.h"
#include "engine/render/layers.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/render_layers.h"

namespace {

// Drives one crowd stand by hand: a fake tracker supplies the car's readings, and the tests call
// the trigger handler directly instead of moving a car through the physics. The fixture builds the
// stand from its template and hands it the tracker, and each test then sets the readings, sends
// the car's collider in and looks at which clip the stand's source plays.
class TestTracker : public Object, public IDriftCarReadings {
 public:
  bool drifting = false;
  float speed = 0;
  bool IsCarDrifting() const override { return drifting; }
  float CarSpeed() const override { return speed; }
  float DriftMinSpeedMetersPerSecond() const override { return 5; }
};

class TribuneTest : public CarSceneFixture {
 protected:
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("Drift");
    stand = Resources::LoadTemplate("tracks/drift/people_tribune")->Instantiate();
    tribune = stand->GetComponent<DriftTrackPeopleTribune>();
    tribune->Init(tracker.get());
    car = SceneObject::Create("Car");
    car->SetLayer(Layers::NameToLayer("PlayerCar"));
    body = car->AddComponent<BoxCollider>().get();
  }

  // Gives the name of the playing clip, or an empty string when silent. It also stops the source,
  // because a cheer still playing would block the next pass.
  std::string Played() {
    AudioSource* s = tribune->Source();
    if (!s || !s->IsPlaying() || !s->Clip()) return "";
    std::string name = s->Clip()->Name();
    s->Stop();
    return name;
  }

  Ptr<TestTracker> tracker = New<TestTracker>();
  Ptr<SceneObject> stand, car;
  DriftTrackPeopleTribune* tribune = nullptr;
  BoxCollider* body = nullptr;
};

TEST_F(TribuneTest, ADriftOrAFastPassDrawsALoudCheerASlowOneAQuietOne) {
  ASSERT_TRUE(tribune && tribune->Source());
  EXPECT_FALSE(tribune->Source()->Loop());
  // Drifting is loud even at speed 1. Without a drift the loud clip starts at 10, twice the
  // tracker's minimum of 5, and 9.9 is still quiet.
  struct Case {
    bool drifting;
    float speed;
    const char* clip;
  } cases[] = {{true, 1, "crowd"}, {false, 10, "crowd"}, {false, 9.9f, "crowd_quiet"}};
  for (const Case& c : cases) {
    tracker->drifting = c.drifting, tracker->speed = c.speed;
    tribune->OnTriggerEnter(*body);
    EXPECT_EQ(Played(), c.clip) << c.drifting << " " << c.speed;
  }
}

TEST_F(TribuneTest, OnlyThePlayersCarWithSoundOnStartsACheerAndNoneIsCutOff) {
  tracker->drifting = true;
  car->SetLayer(Layers::NameToLayer("OpponentCar"));
  tribune->OnTriggerEnter(*body);
  EXPECT_EQ(Played(), "");
  car->SetLayer(Layers::NameToLayer("PlayerCar"));
  Options::SetIsSoundEnabled(false);
  tribune->OnTriggerEnter(*body);
  EXPECT_EQ(Played(), "");
  Options::SetIsSoundEnabled(true);
  tribune->OnTriggerEnter(*body);
  AudioSource* s = tribune->Source();
  ASSERT_TRUE(s->IsPlaying());
  // Moves the clip off its start, so a restart would show as a time near zero.
  s->SetTime(0.5f);
  // This pass would draw the quiet clip if it were heard, so an unchanged name shows that the
  // running cheer was kept.
  tracker->drifting = false;
  tribune->OnTriggerEnter(*body);
  EXPECT_NEAR(s->Time(), 0.5f, 1e-3f);
  EXPECT_EQ(s->Clip()->Name(), "crowd");
}

TEST_F(TribuneTest, WithoutATrackerThePassCountsAsSlowAndClearingRemovesTheCrowd) {
  // Replaces the tracker given in SetUp with none. The pass must still draw a cheer.
  tribune->Init(nullptr);
  tribune->OnTriggerEnter(*body);
  EXPECT_EQ(Played(), "crowd_quiet");
  tribune->Clear();
  EXPECT_FALSE(stand->GetComponent<DriftTrackPeopleTribune>());
}

}  // namespace
