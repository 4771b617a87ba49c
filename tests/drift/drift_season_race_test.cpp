// The drift stage of the season as offline mode plays it: the race asks for its start, drives
// the stage's time, reports the run, shows the verified score and the rewards, and leads on to
// the drift league screen; with no drift stage running it stops before anything is sent.
#include <gtest/gtest.h>

#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_season_race.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/ui/ui_text.h"
#include "events/league/league_tournament_screen.h"
#include "events/season_manager.h"
#include "player/settings.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "services/analytics/analytics_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/RaceAwards.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"

namespace {

class DriftSeasonRaceTest : public drift::testing::DriftRaceSceneTest {
 protected:
  Ptr<wire::SeasonStageInfo> Stage() {
    return DependencyInjector::Resolve<SeasonManager>()->GetActiveStage(true);
  }
  DriftSeasonRace* Load(const std::string& scene) {
    Ui().LoadRace(scene, DriftSeasonRace::StaticType(),
                  {{Keep{&Ui()}, [](Component*) {
                      DependencyInjector::ReplaceComponent<DataScienceAnalytics>(
                          New<drift::testing::ReportingAnalytics>());
                    }}});
    DriftSeasonRace* race = nullptr;
    Until([&] {
      race = FindActiveComponent<DriftSeasonRace>();
      return race && race->RaceState() != DriftRace::DriftRaceState::Initializing &&
             race->RaceState() != DriftRace::DriftRaceState::Default;
    });
    return race;
  }
};

TEST_F(DriftSeasonRaceTest, TheStageIsRacedReportedAndItsScoreAndRewardsLeadToTheLeague) {
  Ptr<wire::SeasonStageInfo> stage = Stage();
  ASSERT_TRUE(stage && stage->Drift());
  ASSERT_TRUE(DriftTracks::IsDriftTrack(stage->RaceTrack()));
  stage->Drift()->SetRaceTimeInSeconds(8);
  auto recorder = New<drift::testing::EventRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  DependencyInjector::Resolve<AnalyticsManager>()->SetGameStatsLogger(recorder);
  DriftSeasonRace* race = Load(DriftTracks::SceneName(stage->RaceTrack()));
  ASSERT_NE(race, nullptr);
  Ref<DriftSeasonRace> held(race);
  EXPECT_EQ(race->RaceEventType, wire::EventType::DRIFT_SEASON);
  EXPECT_EQ(race->GetRaceTimeInSeconds(), 8);
  // The start answer came: the stage's point, since the offline answer names none of a drift
  // track; the pause stops the controls, not the time.
  const Ptr<wire::DriftRaceCarPoint> start = race->GetRaceStartPoint();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(race->FreezeTimeOnPause());
  ASSERT_TRUE(Until([&] { return held && held->IsRaceDriving(); }));
  // Full throttle down the straight, a handbrake flick into a slide to the right caught with
  // the left, then off the throttle, by the race's ticks (50 a second): the run scores.
  const SDL_Scancode codes[4] = {SDL_SCANCODE_W, SDL_SCANCODE_SPACE, SDL_SCANCODE_A,
                                 SDL_SCANCODE_D};
  const SDL_Keycode syms[4] = {SDLK_w, SDLK_SPACE, SDLK_a, SDLK_d};
  bool was[4] = {false, false, false, false};
  DriftRaceResultScreenController* result = nullptr;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    result = Ui().GetScreen<DriftRaceResultScreenController>();
    if (result && result->Shown()) break;
    const int t = held && held->RaceTimer() ? held->RaceTimer()->FixedTicksCount() : 0;
    const bool now[4] = {t < 330, t >= 230 && t < 255, t >= 262 && t < 315, t >= 230 && t < 262};
    std::vector<SDL_Event> events;
    for (int k = 0; k < 4; ++k)
      if (now[k] != was[k]) events.push_back(Key(codes[k], syms[k], now[k]));
    std::copy(now, now + 4, was);
    input_->BeginFrame();
    for (const SDL_Event& e : events) input_->HandleEvent(e);
    input_->Update(1 / 60.0f);
    runtime_.Frame();
  }
  ASSERT_TRUE(result && result->Shown());
  ASSERT_TRUE(held);
  // The stage is over for the race; the verified score, which offline is the run's own, shows.
  EXPECT_EQ(race->Stage(), nullptr);
  EXPECT_EQ(race->GetRaceToken(), "");
  ASSERT_NE(race->PlayerStatistics(), nullptr);
  EXPECT_GT(race->RaceTracker()->TotalScore(), 0);
  EXPECT_EQ(race->PlayerStatistics()->Time, static_cast<float>(race->RaceTracker()->TotalScore()));
  EXPECT_TRUE(Ui().IsInputEnabled());
  // The run goes to the store's statistics with the tracker's score, and the finish to
  // analytics as won or lost by the verified result, over the stage's time.
  const std::vector<nlohmann::json> runs = recorder->Named("drift_run_completed");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].value("drift_score", -1), race->RaceTracker()->TotalScore());
  EXPECT_FALSE(runs[0].value("is_pvp", true));
  const std::vector<nlohmann::json> finishes = recorder->Named("race_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].value("race_result", std::string()),
            race->PlayerStatistics()->Winner ? "win" : "lose");
  EXPECT_EQ(finishes[0].value("opponent_id", 0), -1);
  EXPECT_EQ(finishes[0].value("race_duration", std::string()), "8.000");

  // From here the player goes on by keys alone, as he drove: Return on each Continue.
  auto returnKey = [&] {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(15);
  };
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  returnKey();
  RaceRewardsScreenController* rewards = nullptr;
  ASSERT_TRUE(Until([&] {
    rewards = Ui().GetScreen<RaceRewardsScreenController>();
    return rewards && rewards->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(rewards, race->RewardsScreen());
  // A run that scored is won, so the rewards offer the double-reward video on its row, which
  // reads what the video adds: the race's prize once more.
  EXPECT_TRUE(race->PlayerStatistics()->Winner);
  ASSERT_TRUE(rewards->rewardsView && rewards->rewardsView->videoAdGo);
  EXPECT_TRUE(rewards->rewardsView->videoAdGo->ActiveInHierarchy());
  const Ptr<wire::RaceAwards>& awards = race->PlayerStatistics()->Awards;
  ASSERT_TRUE(awards && awards->OriginalFunds() > 0);
  ASSERT_NE(rewards->moneyVideoAdBonus.get(), nullptr);
  EXPECT_EQ(rewards->moneyVideoAdBonus->Text(),
            "~" + RaceRewardsView::CashAmount(awards->OriginalFunds()));
  Frames(30);
  returnKey();
  LeagueTournamentScreen* league = nullptr;
  ASSERT_TRUE(Until([&] {
    league = Ui().GetScreen<LeagueTournamentScreen>();
    return league && league->Shown() && !Ui().IsLoadingShown() && Ui().IsInputEnabled();
  }));
  // Back on the season's track the keys stand on the running stage's race button.
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  ASSERT_NE(league->SelectedItem.get(), nullptr);
  EXPECT_EQ(input->Selected(), league->SelectedItem.get());
}

TEST_F(DriftSeasonRaceTest, WithoutARunningDriftStageTheRaceStopsBeforeAnythingIsSent) {
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  ASSERT_NE(Stage(), nullptr);
  // The season's stages are over.
  seasons->Season()->SetStages(New<List<Ptr<wire::SeasonStageInfo>>>());
  seasons->Season()->SetQualification(nullptr);
  seasons->Season()->SetDriftQualification(nullptr);
  ASSERT_EQ(Stage(), nullptr);
  DriftSeasonRace* race = Load("RaceDockDay");
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->RaceState(), DriftRace::DriftRaceState::Interrupted);
  EXPECT_EQ(race->RaceCar(), nullptr);
  EXPECT_EQ(race->GetRaceToken(), "");
}

}  // namespace
