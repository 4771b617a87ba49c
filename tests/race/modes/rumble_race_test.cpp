// The rumble race in the rumble's own car: the lights at once, one end request for a finish or
// a stop short of the line, the standing asked for afterwards, and the refusals that still
// show the standing or leave for the lobby.
#include "race/modes/rumble_race.h"

#include "../race_scene_fixture.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/random_rumble_result_screen.h"
#include "events/rumble/rumble_widgets.h"
#include "events/rumble_event_manager.h"
#include "lobby/lobby_screen.h"
#include "net/client_server_exception.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "player/profile.h"
#include "player/session.h"
#include "race/drag_race_environment.h"
#include "race/results/race_statistics.h"
#include "render/graphics_controller.h"
#include "ui/screens/scene_initializer.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"
#include "wire/ResponseError.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatusResponse.h"

namespace {

class RecordingRumbles : public OfflineRumbleEventManager {
 public:
  int ends = 0, statuses = 0;
  int32_t emoticon = -1;
  std::optional<wire::ResponseError> refuseEnd;
  Ptr<wire::RaceDetails> sentDetails;

  void SendRaceEndRequest(const Ptr<wire::RaceDetails>& details,
                          Callback<Ptr<wire::RumbleRaceEndResponse>> onSuccess,
                          Callback<std::exception_ptr> onFailure) override {
    ++ends;
    sentDetails = details;
    if (refuseEnd) {
      onFailure.Fire(std::make_exception_ptr(ClientServerException(*refuseEnd)));
      return;
    }
    OfflineRumbleEventManager::SendRaceEndRequest(details, onSuccess, onFailure);
  }
  void SendRumbleStatusRequest(int32_t emoticonId,
                               Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
                               Callback<std::exception_ptr> onFailure) override {
    ++statuses;
    emoticon = emoticonId;
    // The rumble is over: the result screen shows the standing without asking again.
    SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0, CreateRumblerLeaderboard(3));
    onSuccess.Fire(StatusPreset());
  }
};

class RumbleRaceTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    OfflineRaceSceneTest::SetUp();
    rumbles_ = New<RecordingRumbles>();
    DependencyInjector::ReplaceComponent<RumbleEventManager>(rumbles_);
    // Enter a rumble: the offline answer hands out a car for an eighth of a mile.
    rumbles_->SetEnterRumblerResponse();
    auto rumble = New<wire::Rumble>();
    rumble->SetId(3);
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    profile->Session->RumbleInfo = New<RumbleInfo>(rumble, *rumbles_->EnterPreset());
  }

  // The standing opens the rumble's result screen; its lobby button, pressed with the mouse,
  // leaves for the lobby.
  bool LeaveResultForLobby() {
    RandomRumbleResultScreen* screen = nullptr;
    if (!Until([&] {
          screen = Ui().GetScreen<RandomRumbleResultScreen>();
          return screen && screen->Shown() && screen->menu->ActiveInHierarchy() &&
                 Ui().IsInputEnabled();
        }))
      return false;
    EXPECT_EQ(screen->Rows().size(), 4u);
    Click(screen->GameObject()->Find("Menu/Button_Lobby"));
    return UntilLobby();
  }

  bool UntilLobby() {
    return Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown();
    });
  }

  Ptr<RecordingRumbles> rumbles_;
};

TEST_F(RumbleRaceTest, AFinishedRunIsSentOnceAndTheStandingIsAskedFor) {
  auto* race = LoadRace<RumbleRace>();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GetDistance(), wire::Distance::DISTANCE_1_8);
  // The lights come on without the accelerator.
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled; }));
  EXPECT_EQ(race->RaceEventType, wire::EventType::RUMBLE);
  DriveByKeys(race, [&] { return rumbles_->statuses > 0; });
  ASSERT_TRUE(race->CarFinished());
  EXPECT_EQ(rumbles_->ends, 1);
  ASSERT_NE(rumbles_->sentDetails, nullptr);
  EXPECT_FALSE(rumbles_->sentDetails->Dnf());
  EXPECT_GT(rumbles_->sentDetails->RaceTime(), 3000);
  EXPECT_EQ(rumbles_->statuses, 1);
  EXPECT_EQ(rumbles_->emoticon, 0);
  EXPECT_NE(race->Status(), nullptr);
  EXPECT_GT(race->PlayerStatistics->Time, 3.0f);
  ASSERT_TRUE(LeaveResultForLobby());
  EXPECT_EQ(rumbles_->statuses, 1);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// Racing again from the standings fades the race out and opens the waiting room over the
// cleared scene: the standings of the rumble just raced go with the race, and do not stay
// drawn over the room or the next race.
TEST_F(RumbleRaceTest, RacingAgainTakesTheStandingsAwayWithTheRace) {
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  const Ptr<wire::Rumble>& rumble = profile->Session->RumbleInfo->Rumble;
  rumble->SetStartTime(
      static_cast<int32_t>(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp()));
  auto fee = New<wire::Price>();
  fee->SetAmount(100);
  rumble->SetParticipationCost(fee);
  profile->SetFunds(1000);
  auto* race = LoadRace<RumbleRace>();
  ASSERT_NE(race, nullptr);
  DriveByKeys(race, [&] { return rumbles_->statuses > 0; });
  RandomRumbleResultScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RandomRumbleResultScreen>();
    return screen && screen->Shown() && screen->menu->ActiveInHierarchy() && Ui().IsInputEnabled();
  }));
  Ref<SceneObject> standings = screen->GameObject();
  Click(screen->GameObject()->Find("Menu/Button_Restart"));
  ASSERT_TRUE(Until([&] {
    auto* room = Ui().GetScreen<RandomRumbleBriefingScreen>();
    return room && room->Shown();
  }));
  Frames(30);
  EXPECT_TRUE(!standings || !standings->ActiveInHierarchy())
      << "the standings stay drawn over the waiting room";
}

// A rumble played on the clock, raced by keys to its end: its standings' quest bar counts up
// one rumble on from where the entry had it before the menu comes.
TEST_F(RumbleRaceTest, APlayedRumbleMovesTheQuestBarOnByOne) {
  auto played = New<OfflineRumbleEventManager>();
  played->PlayOnTheClock();
  DependencyInjector::ReplaceComponent<RumbleEventManager>(played);
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->SetFunds(5000);
  const Ptr<wire::Rumble> rumble = (*(*played->CreateRumblerSet()->Sets())[0]->Rumbles())[1];
  rumble->SetStartTime(
      static_cast<int32_t>(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp()));
  Ptr<wire::RumbleEnterResponse> entry;
  played->SendEnterRumbleRequest(
      rumble, {{Keep{played}, [&](Ptr<wire::RumbleEnterResponse> r) { entry = r; }}}, {});
  ASSERT_TRUE(entry && entry->Quest());
  ASSERT_EQ(entry->Quest()->CurrentProgress(), 0);
  auto* race = LoadRace<RumbleRace>();
  ASSERT_NE(race, nullptr);
  DriveByKeys(race, [&] { return Ui().GetScreen<RandomRumbleResultScreen>() != nullptr; });
  RandomRumbleResultScreen* screen = nullptr;
  bool counted = false;
  auto menuIn = [&] {
    screen = Ui().GetScreen<RandomRumbleResultScreen>();
    if (!screen || !screen->Shown()) return false;
    RumbleQuestProgressBarController* bar = screen->questProgressBar.get();
    counted = counted || (bar && bar->GameObject()->ActiveInHierarchy() &&
                          bar->DisplayedPoints() == 1 && !screen->menu->ActiveInHierarchy());
    return screen->menu->ActiveInHierarchy() && Ui().IsInputEnabled();
  };
  // The rumble completes some seconds after the run; the standings poll until it has.
  ASSERT_TRUE(Until(menuIn) || Until(menuIn));
  EXPECT_TRUE(counted) << "the quest bar never showed the rumble just raced";
}

// The rumble's car alone lights the probes of its lane with its underglow.
TEST_F(RumbleRaceTest, TheCarsLaneLightProbesTakeItsUnderglow) {
  auto* race = LoadRace<RumbleRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled; }));
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  ASSERT_TRUE(env);
  CarUnderglowLightProbesApplier* applier = env->carUnderglowLightProbesApplier.get();
  ASSERT_TRUE(applier);
  EXPECT_FALSE(applier->playerIndexes.empty());
}

TEST_F(RumbleRaceTest, ARefusedEndShowsTheStandingOnlyWhenTheServerCallsItTooLate) {
  struct Case {
    wire::ResponseError error;
    int statuses;
  };
  for (Case c : {Case{wire::ResponseError::CLIENT_MISBEHAVE_ERROR, 1},
                 Case{wire::ResponseError::SYNCHRONIZATION_LOST, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.error));
    rumbles_->ends = rumbles_->statuses = 0;
    rumbles_->refuseEnd = c.error;
    auto* race = LoadRace<RumbleRace>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(Until([&] { return race->PhysicsEnabled; }));
    DriveByKeys(race, [&] { return rumbles_->ends > 0; });
    EXPECT_EQ(rumbles_->ends, 1);
    if (c.statuses > 0) {
      ASSERT_TRUE(LeaveResultForLobby());
    } else {
      ASSERT_TRUE(UntilLobby());
    }
    EXPECT_EQ(rumbles_->statuses, c.statuses);
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

TEST_F(RumbleRaceTest, AStalledEngineSendsOneRunMarkedNotFinishedThreeSecondsLater) {
  auto* race = LoadRace<RumbleRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled && race->Tick() > 300; }));
  race->PlayerRaceCar()->StopEngine();
  ASSERT_TRUE(Until([&] { return race->PlayerController->IsEnded(); }));
  double stoppedAt = runtime_.UnscaledTime();
  ASSERT_TRUE(Until([&] { return rumbles_->ends > 0; }));
  EXPECT_GE(runtime_.UnscaledTime() - stoppedAt, 3.0);
  ASSERT_NE(rumbles_->sentDetails, nullptr);
  EXPECT_TRUE(rumbles_->sentDetails->Dnf());
  EXPECT_TRUE(rumbles_->sentDetails->EngineStall());
  EXPECT_FALSE(rumbles_->sentDetails->EngineBlown());
  ASSERT_TRUE(LeaveResultForLobby());
  EXPECT_EQ(rumbles_->ends, 1);
  EXPECT_EQ(rumbles_->statuses, 1);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

}  // namespace
