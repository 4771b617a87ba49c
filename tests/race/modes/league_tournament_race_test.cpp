// The league tournament's drag race: raced against the offline opponent while the season has
// an active drag stage, refused before any request without one.
#include "race/modes/league_tournament_race.h"

#include "../race_scene_fixture.h"
#include "events/league/league_tournament_screen.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_lobby_requests_manager.h"
#include "player/profile.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/Season.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonStageInfo.h"
#include "wire/Surface.h"
#include "wire/UnixTimeInterval.h"

namespace {

// Every call is counted and its arguments noted before it is passed on to the offline
// implementation, so a test can check what the race sent while the race still gets a complete
// offline answer.
class CountingRequests : public OfflineLobbyRequestsManager {
 public:
  int starts = 0, ends = 0;
  bool refuseEnd = false;
  // Starts as true so that the later check for false can pass only if a start request really
  // arrived and stored false here.
  bool sentDrift = true;
  Ptr<wire::RaceDetails> sentDetails;

  void StartRaceLeagueTournament(bool isDrift,
                                 Callback<Ptr<wire::SeasonRaceStartResponse>> onSuccess,
                                 Callback<> onFailure) override {
    ++starts;
    sentDrift = isDrift;
    OfflineLobbyRequestsManager::StartRaceLeagueTournament(isDrift, onSuccess, onFailure);
  }
  void EndRaceLeagueTournament(const std::string& token, const Ptr<wire::RaceDetails>& details,
                               const Ptr<wire::DriftRaceDetails>& drift, bool cheat,
                               Callback<Ptr<wire::SeasonRaceEndResponse>> onSuccess,
                               Callback<> onFailure) override {
    // The count and the details are recorded ahead of the refusal, so a refused end still shows up
    // as one request with its details.
    ++ends;
    sentDetails = details;
    if (refuseEnd) {
      // Firing the failure callback and returning keeps the base class out of it: the offline end
      // is not run and onSuccess is not fired from here.
      onFailure.Fire();
      return;
    }
    OfflineLobbyRequestsManager::EndRaceLeagueTournament(token, details, drift, cheat, onSuccess,
                                                         onFailure);
  }
};

class LeagueTournamentRaceTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    OfflineRaceSceneTest::SetUp();
    // The double is installed during set-up, before a test body calls LoadRace, and the fixture
    // keeps its own pointer so the counters can be read after the race has used them.
    requests_ = New<CountingRequests>();
    DependencyInjector::ReplaceComponent<LobbyRequestsManager>(requests_);
  }

  // A season running now with one drag stage on a wet road.
  void GiveSeasonWithDragStage() {
    // Call this before LoadRace, since the season has to be in the profile when the race looks for
    // an active stage.
    auto settings = DependencyInjector::Resolve<Settings>();
    int64_t now = settings->CurrentServerTimestamp();
    auto interval = New<wire::UnixTimeInterval>();
    // The window reaches 3600 either side of the server's current timestamp, so with now at
    // 1,000,000 it runs from 996,400 to 1,003,600. The margin keeps the stage active for the whole
    // test, and the season uses the same window so that both are running together.
    interval->SetStarts(static_cast<int32_t>(now - 3600));
    interval->SetEnds(static_cast<int32_t>(now + 3600));
    auto stage = New<wire::SeasonStageInfo>();
    stage->SetId(1);
    stage->SetActiveInterval(interval);
    // Surface and distance are the values the first test expects to find on the loaded race.
    stage->SetSurface(wire::Surface::WET_ASPHALT);
    stage->SetDistance(wire::Distance::DISTANCE_1_8);
    auto season = New<wire::Season>();
    season->SetSeasonId(5);
    season->SetActiveInterval(interval);
    season->SetStages(New<List<Ptr<wire::SeasonStageInfo>>>());
    season->Stages()->Add(stage);
    settings->Profile()->Season = season;
  }

  // The lobby is looked up again on each poll and checked for null, because the screen may not
  // exist yet while the race is being left. The result is false if the wait gives up first, so
  // callers assert on it.
  bool UntilLobby() {
    return Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown();
    });
  }

  Ptr<CountingRequests> requests_;
};

// Follows one race from start request to lobby. The order matters: the start answer fills in the
// opponent, driving to the end triggers the end request, and only then do the rewards, result and
// season screens come up in turn.
TEST_F(LeagueTournamentRaceTest, ARaceOfTheActiveDragStageIsRacedAndReported) {
  GiveSeasonWithDragStage();
  auto* race = LoadRace<LeagueTournamentRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  EXPECT_EQ(requests_->starts, 1);
  EXPECT_FALSE(requests_->sentDrift);
  EXPECT_EQ(race->RaceEventType, wire::EventType::SEASON);
  EXPECT_EQ(race->Surface, wire::Surface::WET_ASPHALT);
  // The opponent's name and the distance come from the start answer's opponent run.
  ASSERT_NE(race->OpponentGame, nullptr);
  EXPECT_EQ(race->GetDistance(), wire::Distance::DISTANCE_1_8);
  EXPECT_FALSE(race->GetOpponentName().empty());
  DriveByKeys(race, [&] { return race->ResultShown(); });
  // Checked again because the drive may also stop without a result, and the checks below would
  // then mean little.
  ASSERT_TRUE(race->ResultShown());
  EXPECT_EQ(requests_->ends, 1);
  ASSERT_NE(requests_->sentDetails, nullptr);
  EXPECT_GT(requests_->sentDetails->RaceTime(), 5000);
  // The player crossed the line while the recorded opponent was still on its way: a win, not a
  // draw between the player's time and itself.
  EXPECT_TRUE(race->PlayerStatistics->Winner);
  ASSERT_TRUE(UntilPastRewards([&] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  }));
  Ui().GetScreen<RaceResultScreen>()->OnContinue();
  // The season's screen follows the race, and leaves for the lobby.
  ASSERT_TRUE(Until([&] {
    auto* season = Ui().GetScreen<LeagueTournamentScreen>();
    // Waiting for input to be enabled as well as for the screen matters, since the back press that
    // follows should come when a player could make it.
    return season && season->Shown() && !season->IsDrift() && Ui().IsInputEnabled();
  }));
  Ui().GetScreen<LeagueTournamentScreen>()->OnBackPressed();
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(LeagueTournamentRaceTest, WithoutAnActiveDragStageNothingIsSentAndTheRaceIsInterrupted) {
  // Offline mode's own season has a drag qualification running: take it away.
  DependencyInjector::Resolve<Settings>()->Profile()->Season = nullptr;
  // The race object is still created without a season. The interruption is polled for, as it need
  // not have happened by the time LoadRace returns.
  auto* race = LoadRace<LeagueTournamentRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] { return race->IsRaceInterrupted; }));
  EXPECT_EQ(requests_->starts, 0);
  // The interruption's alert leads to the lobby once closed.
  ASSERT_TRUE(Until([&] {
    Alert* alert = Ui().GetAlert();
    // The alert must have finished fading before its button is pressed, so being shown is not
    // enough.
    return alert && alert->Shown() && !alert->Fading();
  }));
  Ui().GetAlert()->Positive();
  ASSERT_TRUE(UntilLobby());
  // Checked only after the lobby is reached, so it covers the whole way out and not just the
  // moment of interruption.
  EXPECT_EQ(requests_->ends, 0);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(LeagueTournamentRaceTest, AFailedEndRequestLeavesForTheLobby) {
  GiveSeasonWithDragStage();
  // Set before the race is loaded; the start is still answered normally, so only the end request
  // fails.
  requests_->refuseEnd = true;
  auto* race = LoadRace<LeagueTournamentRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // A refused end shows no result, so the drive stops on leaving for the lobby; waiting for
  // ResultShown here would not be met.
  DriveByKeys(race, [&] { return race->LeftForLobby(); });
  EXPECT_EQ(requests_->ends, 1);
  EXPECT_FALSE(race->ResultShown());
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

}  // namespace
