// Watching a real-time drift race again: from the race's result the replay button loads the
// same track, where both cars drive the ticks recorded in the race, the camera switches between
// them, back ends the replay on the result screen with the race's server result, and the
// replay can be watched again from there.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/drift_realtime_managers.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_replay.h"
#include "drift/race/drift_input_collector.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/race/drift_replay_race.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "offline/races/offline_drift_realtime_race.h"
#include "offline/races/offline_realtime_managers.h"
#include "race/results/race_statistics.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/thrift_extensions.h"

namespace {

class DriftReplayRaceTest : public drift::testing::DriftRaceSceneTest {
 protected:
  DriftRaceResultScreenController* UntilResult() {
    DriftRaceResultScreenController* result = nullptr;
    // A whole race with its loading, intro and countdown: up to twenty seconds.
    for (int i = 0; i < 2 && !(result && result->Shown() && Ui().IsInputEnabled()); ++i)
      Until([&] {
        result = Ui().GetScreen<DriftRaceResultScreenController>();
        return result && result->Shown() && Ui().IsInputEnabled();
      });
    return result && result->Shown() ? result : nullptr;
  }
  DriftReplayRace* UntilReplayDriving() {
    DriftReplayRace* replay = nullptr;
    Until([&] {
      replay = FindActiveComponent<DriftReplayRace>();
      return replay && replay->IsRaceDriving();
    });
    return replay && replay->IsRaceDriving() ? replay : nullptr;
  }
};

TEST_F(DriftReplayRaceTest, TheReplayDrivesBothRecordedRunsAndEndsOnTheRaceResult) {
  Manager().CreateMatch(wire::RaceTrack::DockDay);
  Manager().SearchResponse()->Race()->SetRaceTime(4);
  Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
  DriftRaceResultScreenController* result = UntilResult();
  ASSERT_NE(result, nullptr);
  const Ptr<wire::DriftReplayRaceData> replayData = Manager().DriftReplayRaceData();
  ASSERT_TRUE(replayData && replayData->PlayerTicks() && replayData->OpponentTicks());
  const auto playerTicks = replayData->PlayerTicks()->TicksData();
  ASSERT_TRUE(playerTicks && playerTicks->Count() > 100);
  const Ptr<wire::DriftRealtimeResult> answer = Manager().DriftRealtimeResult();
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(result->replayBtn->ActiveSelf());
  EXPECT_FALSE(result->replayUnavaliableBtn->ActiveSelf());

  Press(result->replayBtn.get());
  DriftReplayRace* replay = UntilReplayDriving();
  ASSERT_NE(replay, nullptr);
  Ref<DriftReplayRace> held(replay);
  EXPECT_EQ(replay->GetRaceTimeInSeconds(), 4);
  ASSERT_NE(replay->OpponentRaceCar(), nullptr);
  // The replay HUD in place of the race's panels, with both racers' names.
  HudReplay* hud = replay->Hud()->Replay();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(replay->Hud()->pauseBtn->ActiveSelf());

  // Each tick the player's car stands where the race recorded it.
  Frames(10);
  ASSERT_TRUE(held && held->IsRaceDriving());
  const int tick = replay->RaceTimer()->FixedTicksCount();
  ASSERT_GT(tick, 5);
  const Ptr<wire::DriftTickData>& recorded = (*playerTicks)[static_cast<size_t>(tick - 1)];
  const glm::vec3 at = ThriftExtensions::ToVector3(*recorded->CarPosition());
  EXPECT_LT(glm::length(replay->RaceCar()->PhysicsPosition() - at), 1.0f);

  // The camera goes to the rival and back.
  DriftCameraController* camera = replay->Env()->CameraController();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->TrackingCar(), replay->RaceCar());
  Press(hud->nextCam.get());
  EXPECT_EQ(camera->TrackingCar(), replay->OpponentRaceCar());
  Tap(SDL_SCANCODE_C, SDLK_c);
  EXPECT_EQ(camera->TrackingCar(), replay->RaceCar());

  // Speeds and pause own the time scale.
  Press(hud->speedControl.get());
  Press(hud->speedControl.get());
  EXPECT_EQ(Runtime::Current()->TimeScale(), 4);
  Press(hud->pause.get());
  EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
  EXPECT_TRUE(hud->Paused());

  // Back ends the replay at once on the race's result; normal speed returns.
  Click(hud->btnBack.get());
  EXPECT_FALSE(replay->IsRaceDriving());
  DriftRaceResultScreenController* again = UntilResult();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Runtime::Current()->TimeScale(), 1);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->PlayerStatistics()->Winner, answer->Win());
  if (answer->RaceDetails())
    EXPECT_EQ(held->PlayerStatistics()->Time,
              static_cast<float>(answer->RaceDetails()->TotalScore()));
  // The recorded rival's score stands beside the player's again.
  ASSERT_TRUE(answer->OpponentRaceDetails());
  EXPECT_FALSE(held->OpponentStatistics()->DNF);
  EXPECT_EQ(held->OpponentStatistics()->Time,
            static_cast<float>(answer->OpponentRaceDetails()->TotalScore()));

  // And it can be watched again.
  ASSERT_TRUE(again->replayBtn->ActiveSelf());
  Press(again->replayBtn.get());
  EXPECT_NE(UntilReplayDriving(), nullptr);
}

// The tracker scores the watched player's car again, so the car stands where each recorded
// tick leaves it, as the driven car does in the race, and is not carried on by the frame; at
// 144 frames a second most frames fall between two ticks.
TEST_F(DriftReplayRaceTest, TheWatchedPlayersCarStandsWhereEachTickLeavesIt) {
  Manager().CreateMatch(wire::RaceTrack::DockDay);
  Manager().SearchResponse()->Race()->SetRaceTime(4);
  Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
  // The player drives off in the race, so that the recorded car moves.
  DriftRealtimeRace* race = nullptr;
  ASSERT_TRUE(Until([&] {
    race = FindActiveComponent<DriftRealtimeRace>();
    return race && race->IsRaceDriving() && race->InputCollector();
  }));
  race->InputCollector()->manual = true;
  DriftInputs gas;
  gas.acceleration = 1;
  race->InputCollector()->SetInputs(gas);
  ASSERT_NE(UntilResult(), nullptr);
  runtime_.SetVirtualClock(false);
  auto step = [&] {
    input_->BeginFrame();
    input_->Update(1 / 144.0f);
    runtime_.Frame(1 / 144.0);
  };
  Manager().StartReplayRace();
  DriftReplayRace* replay = nullptr;
  for (int i = 0; i < 144 * 30 && !(replay && replay->IsRaceDriving()); ++i) {
    step();
    replay = FindActiveComponent<DriftReplayRace>();
  }
  ASSERT_TRUE(replay && replay->IsRaceDriving());
  Ref<DriftReplayRace> held(replay);
  int frames = 0, apart = 0;
  float moved = 0;
  glm::vec3 last = replay->RaceCar()->PhysicsPosition();
  for (int i = 0; i < 144 * 3 && held && held->IsRaceDriving(); ++i) {
    step();
    CarDriftRace* car = held->RaceCar();
    const glm::vec3 drawn = car->GameObject()->Position();
    apart += glm::length(drawn - car->PhysicsPosition()) > 1e-3f;
    moved += glm::length(car->PhysicsPosition() - last);
    last = car->PhysicsPosition();
    ++frames;
  }
  EXPECT_GT(frames, 144);
  EXPECT_GT(moved, 5.0f);
  EXPECT_EQ(apart, 0) << "of " << frames << " frames";
}

TEST_F(DriftReplayRaceTest, BackDuringTheCountdownDoesNothingAndNoReplayLeavesTheScene) {
  Manager().CreateMatch(wire::RaceTrack::DockDay);
  Manager().SearchResponse()->Race()->SetRaceTime(4);
  Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
  ASSERT_NE(UntilResult(), nullptr);
  Manager().StartReplayRace();
  DriftReplayRace* replay = nullptr;
  ASSERT_TRUE(Until([&] {
    replay = FindActiveComponent<DriftReplayRace>();
    return replay && replay->RaceState() == DriftRace::DriftRaceState::Initialized &&
           replay->Hud() && replay->Hud()->Replay();
  }));
  replay->OnButtonBack();
  EXPECT_EQ(replay->RaceState(), DriftRace::DriftRaceState::Initialized);
  EXPECT_NE(UntilReplayDriving(), nullptr);

  // Without replay data the replay scene refuses, and the player is not left on it.
  Manager().LoadReplayRaceData(nullptr);
  Ui().LoadRace("RaceDockDay", DriftReplayRace::StaticType(), {});
  ASSERT_TRUE(Until([&] {
    DriftReplayRace* r = FindActiveComponent<DriftReplayRace>();
    return r && r->RaceState() == DriftRace::DriftRaceState::Interrupted;
  }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

}  // namespace
