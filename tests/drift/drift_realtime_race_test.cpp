// The live drift race as offline mode plays it: the rival is a recorded run that moves one
// record per fixed tick, its score shows beside the player's, the player's own run is recorded
// tick by tick, and at the end the server's answer is shown with the rival beside the player.
// The recorded rival itself drives round the circuit and scores in its bends.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/drift_realtime_managers.h"
#include "drift/hud/drift_hud.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/race/drift_tick_models.h"
#include "drift/screens/drift_leaderboard_element.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/track/drift_ghost_run.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/simulator.h"
#include "engine/vehicle/vehicle.h"
#include "offline/races/offline_drift_realtime_race.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "realtime/network_connector.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "social/short_profile_screen.h"
#include "social/ticker_told.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftTickData.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RaceResult.h"
#include "wire/RealtimeBet.h"
#include "wire/Tuple4Q.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/fint.h"
#include "wire/thrift_extensions.h"

namespace {

class DriftRealtimeRaceTest : public drift::testing::DriftRaceSceneTest {
 protected:
  // The offline live race on DockDay, `seconds` long, once its cars drive; null if it never did.
  OfflineDriftRealtimeRace* DrivingRace(int seconds) {
    Manager().CreateMatch(wire::RaceTrack::DockDay);
    Manager().SearchResponse()->Race()->SetRaceTime(seconds);
    Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
    OfflineDriftRealtimeRace* race = nullptr;
    Until([&] {
      race = FindActiveComponent<OfflineDriftRealtimeRace>();
      return race && race->IsRaceDriving();
    });
    return race && race->IsRaceDriving() ? race : nullptr;
  }
};

using drift::testing::EventRecorder;
using drift::testing::ReportingAnalytics;

// The end reports the run to the store's statistics with the score the tracker counted, and
// the finish to analytics with the rank of the car raced.
TEST_F(DriftRealtimeRaceTest, TheEndReportsTheRunAndTheFinishWithTheRacedCarsRank) {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile && profile->PlayerCars && profile->PlayerCars->CurrentCar());
  profile->PlayerCars->CurrentCar()->SetCarRank(321);
  auto recorder = New<EventRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  DependencyInjector::Resolve<AnalyticsManager>()->SetGameStatsLogger(recorder);
  Manager().CreateMatch(wire::RaceTrack::DockDay);
  Manager().SearchResponse()->Race()->SetRaceTime(2);
  OfflineDriftRealtimeRace* race = nullptr;
  Ui().LoadRace(
      "RaceDockDay", OfflineDriftRealtimeRace::StaticType(),
      {{Keep{&Ui()}, [&](Component* c) {
          race = dynamic_cast<OfflineDriftRealtimeRace*>(c);
          DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<ReportingAnalytics>());
        }}});
  DriftRaceResultScreenController* result = nullptr;
  ASSERT_TRUE(Until([&] {
    result = Ui().GetScreen<DriftRaceResultScreenController>();
    return race && result && result->Shown();
  }));
  const std::vector<nlohmann::json> runs = recorder->Named("drift_run_completed");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].value("drift_score", -1), race->RaceTracker()->TotalScore());
  EXPECT_TRUE(runs[0].value("is_pvp", false));
  const std::vector<nlohmann::json> finishes = recorder->Named("race_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0].value("car_rank", -1), 321);
}

TEST_F(DriftRealtimeRaceTest, TheRecordedRivalMovesOneRecordATickAndTheResultShowsItBeside) {
  Manager().CreateMatch(wire::RaceTrack::DockDay);
  Manager().SearchResponse()->Race()->SetRaceTime(4);
  Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
  OfflineDriftRealtimeRace* race = nullptr;
  ASSERT_TRUE(Until([&] {
    race = FindActiveComponent<OfflineDriftRealtimeRace>();
    return race && race->RaceState() >= DriftRace::DriftRaceState::Initialized;
  }));
  Ref<OfflineDriftRealtimeRace> held(race);
  // Never connected: the rival counts as gone, and no handshake holds the countdown.
  EXPECT_TRUE(race->OpponentDisconnected());
  ASSERT_NE(race->OpponentRaceCar(), nullptr);
  // The rival's car is built as the opponent's: no body of the player's to hit walls, bonus
  // points or the player's car with, on the opponents' layer.
  EXPECT_TRUE(race->OpponentRaceCar()->IsOpponent());
  EXPECT_FALSE(race->RaceCar()->IsOpponent());
  ASSERT_NE(race->OpponentTickModel(), nullptr);
  EXPECT_EQ(race->OpponentTickModel()->TicksData.size(), 60u * 50u);
  DriftHud* hud = race->Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->opponentRealtimeRoot);
  EXPECT_TRUE(hud->opponentRealtimeRoot->ActiveSelf());
  EXPECT_EQ(hud->opponentName->Text(), race->GetOpponentGame()->Opponent()->Name());

  ASSERT_TRUE(Until([&] { return held && held->IsRaceDriving(); }));
  const glm::vec3 rivalAtStart = race->OpponentRaceCar()->PhysicsPosition();
  ASSERT_TRUE(Until([&] { return !held || !held->IsRaceDriving(); }));
  ASSERT_TRUE(held);
  // One record of the player and one of the rival for every driving tick.
  const size_t recorded = race->TickDataSender()->Ticks().size();
  EXPECT_GT(recorded, 150u);
  EXPECT_EQ(race->OpponentTickModel()->tick, static_cast<int>(recorded));
  const Ptr<wire::DriftTickData> last = race->OpponentTickModel()->LatestTickData();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Tick(), static_cast<int>(recorded) - 1);
  EXPECT_GT(glm::length(race->OpponentRaceCar()->PhysicsPosition() - rivalAtStart), 10.0f);
  EXPECT_EQ(hud->OpponentScoreShown(), last->TotalScore());

  DriftRaceResultScreenController* result = nullptr;
  ASSERT_TRUE(Until([&] {
    result = Ui().GetScreen<DriftRaceResultScreenController>();
    return result && result->Shown();
  }));
  // The offline answer gives the player's own run back as the verified one, whose score shows.
  Ptr<wire::DriftRealtimeResult> answer = Manager().DriftRealtimeResult();
  ASSERT_TRUE(answer && answer->RaceDetails());
  EXPECT_TRUE(answer->RaceDetails()->TrackingPoints() &&
              !answer->RaceDetails()->TrackingPoints()->empty());
  EXPECT_EQ(race->PlayerStatistics()->Time,
            static_cast<float>(answer->RaceDetails()->TotalScore()));
  // The rival's recorded score, as the HUD last showed it, is its result; the higher one wins.
  ASSERT_TRUE(answer->OpponentRaceDetails());
  EXPECT_EQ(answer->OpponentRaceDetails()->TotalScore(), hud->OpponentScoreShown());
  ASSERT_NE(race->OpponentStatistics(), nullptr);
  EXPECT_FALSE(race->OpponentStatistics()->DNF);
  EXPECT_EQ(race->OpponentStatistics()->Time, static_cast<float>(hud->OpponentScoreShown()));
  const int own = answer->RaceDetails()->TotalScore();
  EXPECT_EQ(race->PlayerStatistics()->Winner, own > hud->OpponentScoreShown());
  EXPECT_EQ(answer->Draw(), own == hud->OpponentScoreShown());
  SceneObject* opponent = result->GameObject()->Find("Opponent");
  ASSERT_NE(opponent, nullptr);
  EXPECT_TRUE(opponent->ActiveSelf());
  ASSERT_TRUE(result->resultMain && result->resultMain->opponentResultInfo);
  EXPECT_EQ(result->resultMain->opponentResultInfo->score->Text(),
            "\u00AC" + std::to_string(hud->OpponentScoreShown()));
  // The rival's flag keeps clear of his team's line beside it.
  DriftRaceResultPlayerInfo* rival = result->resultMain->opponentResultInfo.get();
  ASSERT_TRUE(rival->country && rival->teamName);
  EXPECT_TRUE(rival->country->GameObject()->ActiveSelf());
  EXPECT_LE(rival->country->GetComponent<UiRect>()->WorldRect().x1 + 8,
            rival->teamName->GetComponent<UiRect>()->WorldRect().x0);
  // The league points count up a second in; offline the replay is there, so no "unavailable".
  SceneObject* league = result->GameObject()->Find("Player/League");
  ASSERT_NE(league, nullptr);
  ASSERT_TRUE(Until([&] {
    UiText* value = league->Find("Value") ? league->Find("Value")->GetComponent<UiText>() : nullptr;
    return league->ActiveSelf() && value && value->Text() == "10";
  }));
  EXPECT_FALSE(result->replayUnavaliableBtn->ActiveSelf());
  EXPECT_TRUE(Ui().IsInputEnabled());

  // Continuing leads to the race's rewards, whose way on is a new search; nothing was staked,
  // so the search is open to a player with no cash.
  Press(result->continueBtn.get());
  RaceRewardsScreenController* rewards = nullptr;
  ASSERT_TRUE(Until([&] {
    rewards = Ui().GetScreen<RaceRewardsScreenController>();
    return rewards && rewards->Shown();
  }));
  EXPECT_EQ(rewards, race->RewardsScreen());
  ASSERT_TRUE(rewards->rtmNewSearchBtn && rewards->rtmBriefingBtn && rewards->repairBtn);
  EXPECT_TRUE(rewards->rtmNewSearchBtn->ActiveInHierarchy());
  EXPECT_FALSE(rewards->rtmBriefingBtn->ActiveSelf());
  EXPECT_FALSE(rewards->repairBtn->ActiveSelf());
  Press(rewards->continueBtn.get());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// Both cars of a live drift race share the race's one vehicle simulation, which steps every car
// it holds: each tick moves every car once, however many cars the race has. A car that moved
// twice a tick took its forces twice before the rigid bodies stepped, and a car in the air
// then spun ever faster until its state was no number. A free-falling car registered beside
// them counts the steps: its speed after the ticks is that of as many steps of its own.
TEST_F(DriftRealtimeRaceTest, EveryCarTakesOneStepOfTheSimulationATick) {
  OfflineDriftRealtimeRace* race = DrivingRace(4);
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->RaceCar() && race->OpponentRaceCar());
  vehicle::VehicleSimulator* sim = race->RaceCar()->Simulator();
  ASSERT_NE(sim, nullptr);
  ASSERT_EQ(race->OpponentRaceCar()->Simulator(), sim);
  const vehicle::VehicleDesc desc;
  vehicle::Vehicle falling(desc), alone(desc);
  falling.SetPositionIntegration(true);
  alone.SetPositionIntegration(true);
  sim->Register(falling);
  const int from = race->RaceTimer()->FixedTicksCount();
  Frames(60);
  const int ticks = race->RaceTimer()->FixedTicksCount() - from;
  sim->Unregister(falling);
  ASSERT_GT(ticks, 10);
  for (int i = 0; i < ticks; ++i) alone.Step();
  EXPECT_EQ(falling.Velocity().y, alone.Velocity().y)
      << "after " << ticks << " ticks the car fell as fast as after "
      << falling.Velocity().y / (alone.Velocity().y / static_cast<float>(ticks)) << " steps";
}

// A verified answer taken by a two-car race clears the opponent's score, and its result screen
// keeps the opponent beside the player.
TEST_F(DriftRealtimeRaceTest, AVerifiedAnswerClearsTheOpponentsScoreAndKeepsItOnTheResult) {
  Manager().CreateMatch(wire::RaceTrack::DockDay);
  Manager().SearchResponse()->Race()->SetRaceTime(2);
  Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
  OfflineDriftRealtimeRace* race = nullptr;
  DriftRaceResultScreenController* result = nullptr;
  ASSERT_TRUE(Until([&] {
    race = FindActiveComponent<OfflineDriftRealtimeRace>();
    result = Ui().GetScreen<DriftRaceResultScreenController>();
    return race && result && result->Shown();
  }));
  ASSERT_TRUE(race->IsRaceEnding() && race->OpponentStatistics());
  race->OpponentStatistics()->Time = 33;
  auto verified = New<wire::RaceResult>();
  verified->SetVerifiedDriftPoints(9);
  race->OnRaceEndSuccess(wire::EventType::DRIFT_REALTIME, nullptr, verified);
  EXPECT_EQ(race->OpponentStatistics()->Time, 0);
  EXPECT_EQ(race->PlayerStatistics()->Time, 9);
  ASSERT_TRUE(Until([&] {
    result = Ui().GetScreen<DriftRaceResultScreenController>();
    return result && result->Shown();
  }));
  SceneObject* opponent = result->GameObject()->Find("Opponent");
  ASSERT_NE(opponent, nullptr);
  EXPECT_TRUE(opponent->ActiveSelf());
}

// Driven by keys (the throttle only, no arrow that the menus would take), the result starts on
// Continue: the first Return opens the rewards.
TEST_F(DriftRealtimeRaceTest, OneReturnOnTheResultOpensTheRewards) {
  OfflineDriftRealtimeRace* race = DrivingRace(2);
  ASSERT_NE(race, nullptr);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  DriftRaceResultScreenController* result = nullptr;
  ASSERT_TRUE(Until([&] {
    result = Ui().GetScreen<DriftRaceResultScreenController>();
    return result && result->Shown() && Ui().IsInputEnabled();
  }));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  Frames(30);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] {
    auto* rewards = Ui().GetScreen<RaceRewardsScreenController>();
    return rewards && rewards->Shown();
  }));
}

// A new search after a live race costs the next entry fee: a player who cannot pay it cannot use
// the button, and a click on it says why instead of searching.
TEST_F(DriftRealtimeRaceTest, TheRewardsRefuseANewSearchThePlayerCannotPayFor) {
  auto* rewards = Ui().Open<RaceRewardsScreenController>();
  ASSERT_TRUE(rewards && rewards->rtmNewSearchBtn);
  auto stats = New<FullPlayerStatistics>();
  auto fee = New<wire::RealtimeBet>();
  fee->SetCash(100);
  stats->RtmBetEntryFee = fee;
  wire::Profile& record = *DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
  record.SetFunds(99);
  rewards->Init(nullptr, stats.get(), wire::EventType::DRIFT_REALTIME, true);
  Frames(2);
  ASSERT_TRUE(rewards->rtmNewSearchBtn->ActiveInHierarchy());
  EXPECT_FALSE(rewards->rtmNewSearchBtn->GetComponent<UiButton>()->Interactable());
  // The button names its price.
  ASSERT_TRUE(rewards->rtmBetNewSearchCost);
  EXPECT_NE(rewards->rtmBetNewSearchCost->Text().find("100"), std::string::npos);
  Press(rewards->rtmNewSearchBtn.get());
  const auto ticked = [] { return TickerTold(Localize("labelNotEnoughFunds")); };
  EXPECT_TRUE(ticked());
  // Still on the rewards: no search began.
  EXPECT_TRUE(rewards->Shown());
  // With the fee in hand the same button is open.
  record.SetFunds(100);
  rewards->Init(nullptr, stats.get(), wire::EventType::DRIFT_REALTIME, true);
  EXPECT_TRUE(rewards->rtmNewSearchBtn->GetComponent<UiButton>()->Interactable());
}

// The rewards of a live drift race name what the race did with the stake: the stake won with the
// bank's fee off it, the own stake returned in a dead heat (which moves nothing as the total
// counts up), the own stake lost. The fee reads and counts as a deduction whichever sign the
// record gives it, and the gold total is the stake's gold less the fee's, none for a stake
// returned.
TEST_F(DriftRealtimeRaceTest, TheRewardsShowTheStakeWonReturnedOrLostAndTheFeeOffIt) {
  auto* rewards = Ui().Open<RaceRewardsScreenController>();
  ASSERT_TRUE(rewards && rewards->rewardsView);
  RaceRewardsView& view = *rewards->rewardsView;
  const struct {
    bool win, draw;
    int bet, betGold, fee, feeGold, total;
    const char* caption;
    int rowCash, goldTotal;
  } cases[] = {
      {true, false, 100, 0, -20, 0, 80, "Stake won", 100, 0},
      {true, false, 100, 100, 20, 20, 80, "Stake won", 100, 80},
      {false, true, 100, 0, 0, 0, 0, "Stake returned", 0, 0},
      {false, true, 60, 60, 0, 0, 0, "Stake returned", 0, 0},
      {false, false, -100, -10, 0, 0, -100, "Stake lost", -100, -10},
  };
  auto amount = [](const char* sprite, int n) {
    return std::string(n < 0 ? "- " : "  ") + sprite + " " + std::to_string(std::abs(n));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    auto stats = New<FullPlayerStatistics>();
    stats->Winner = c.win;
    stats->Draw = c.draw;
    stats->Awards = New<wire::RaceAwards>();
    stats->Awards->SetOriginalFunds(0);
    stats->Awards->SetTotalFunds(c.total);
    auto bet = New<wire::RealtimeBet>();
    bet->SetCash(c.bet);
    bet->SetGold(c.betGold);
    stats->Awards->SetBet(bet);
    if (c.fee != 0) {
      auto fee = New<wire::RealtimeBet>();
      fee->SetCash(c.fee);
      fee->SetGold(c.feeGold);
      stats->Awards->SetBetBankFee(fee);
    }
    rewards->Init(nullptr, stats.get(), wire::EventType::DRIFT_REALTIME, true);
    Frames(2);
    ASSERT_TRUE(view.rtmPrizeRoot->ActiveInHierarchy());
    EXPECT_EQ(view.rtmBetPrizeLabel->Text(), c.caption);
    EXPECT_EQ(view.rtmBetPrizeCashCount->Text(), amount(UiFormat::CASH_ICON_SDF, c.bet));
    EXPECT_EQ(view.GetRowCash(view.rtmPrizeRoot.get()), c.rowCash);
    EXPECT_EQ(view.rtmBankFeeGO->ActiveInHierarchy(), c.fee != 0);
    if (c.fee != 0) {
      // In gold when it has gold.
      EXPECT_EQ(view.rtmBankFee->Text(), c.feeGold != 0
                                             ? amount(UiFormat::GOLD_ICON_SDF, -std::abs(c.feeGold))
                                             : amount(UiFormat::CASH_ICON_SDF, -std::abs(c.fee)));
      EXPECT_EQ(view.GetRowCash(view.rtmBankFeeGO.get()), -std::abs(c.fee));
    }
    EXPECT_EQ(view.totalCashCount->Text(), RaceRewardsView::CashTotal(c.total));
    EXPECT_EQ(view.totalGoldCount->Text(), amount(UiFormat::GOLD_ICON_SDF, c.goldTotal));
  }
}

TEST(DriftGhostRunTest, TheRecordedRivalDrivesRoundTheCircuitAndScoresInItsBends) {
  auto start = New<wire::DriftRaceCarPoint>();
  start->SetPosition(FintExtensions::ToTuple4Q({0, 0, 0}));
  const auto run = DriftGhostRun(wire::RaceTrack::DockDay, start, 60);
  ASSERT_EQ(run.size(), 3000u);
  float travelled = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    ASSERT_EQ(run[i]->Tick(), static_cast<int>(i));
    if (i > 0) {
      const glm::vec3 a = ThriftExtensions::ToVector3(*run[i - 1]->CarPosition());
      const glm::vec3 b = ThriftExtensions::ToVector3(*run[i]->CarPosition());
      // Never more than a car's top speed between two ticks.
      EXPECT_LT(glm::length(b - a), 0.5f) << i;
      travelled += glm::length(b - a);
      EXPECT_GE(run[i]->TotalScore(), run[i - 1]->TotalScore());
    }
  }
  EXPECT_GT(travelled, 600.0f);
  EXPECT_GT(run.back()->TotalScore(), 0);
  // Every record is one a live peer could send.
  DriftRTMTicksModel check(60, nullptr);
  for (const auto& r : run) EXPECT_TRUE(check.IsPlausible(*r)) << r->Tick();
  EXPECT_TRUE(DriftGhostRun(wire::RaceTrack::SaltLakeV2Day, start, 60).empty());
}

// The result's like button: only for an opponent who is another player, not for a recorded
// rival without an id nor for the player's own run.
TEST_F(DriftRealtimeRaceTest, OnlyAnotherPlayersCarCanBeLikedOnTheResult) {
  auto* screen = Ui().Open<DriftRaceResultScreenController>();
  ASSERT_TRUE(screen && screen->resultMain && screen->resultMain->likeBtn);
  auto player = New<FullPlayerStatistics>();
  auto opponent = New<FullStatistics>();
  const int64_t own = DependencyInjector::Resolve<Settings>()->Profile()->Id();
  struct Case {
    int64_t opponentId;
    bool shown;
  };
  for (Case c : {Case{0, false}, Case{own, false}, Case{own + 41, true}}) {
    opponent->PlayerId = c.opponentId;
    screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::DRIFT_REALTIME);
    EXPECT_EQ(screen->resultMain->likeBtn->ActiveSelf(), c.shown) << c.opponentId;
  }
  // Without an opponent there is nothing to like.
  screen->Init(nullptr, player.get(), nullptr, wire::EventType::DRIFT_REALTIME);
  EXPECT_FALSE(screen->resultMain->likeBtn->ActiveSelf());
}

// A click on a racer's picture shows that racer's short profile, or says the profile is hidden.
TEST_F(DriftRealtimeRaceTest, AClickOnARacersPictureShowsItsShortProfileUnlessHidden) {
  auto* screen = Ui().Open<DriftRaceResultScreenController>();
  ASSERT_TRUE(screen);
  auto player = New<FullPlayerStatistics>();
  auto opponent = New<FullStatistics>();
  opponent->PlayerId = DependencyInjector::Resolve<Settings>()->Profile()->Id() + 41;
  opponent->HiddenProfile = true;
  screen->Init(nullptr, player.get(), opponent.get(), wire::EventType::DRIFT_REALTIME);
  SceneObject* picture = screen->GameObject()->Find("Opponent/Avatar");
  ASSERT_NE(picture, nullptr);
  Frames(30);
  Press(picture);
  EXPECT_TRUE(TickerTold(Localize("labelTickerProfileHidden")));
  EXPECT_EQ(Ui().GetScreen<ShortProfileScreen>(), nullptr);
  opponent->HiddenProfile = false;
  Frames(30);
  Press(picture);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<ShortProfileScreen>() != nullptr; }));
}

// A drift leaderboard's row: the place counted from one, the racer, the car of the catalogue and
// the total score; a press opens the racer's short profile or says it is hidden, and the
// player's own row takes no press.
TEST_F(DriftRealtimeRaceTest, ADriftLeaderboardRowShowsTheRacerAndOpensItsProfileUnlessHidden) {
  Ptr<SceneObject> row = Resources::LoadTemplate("drift/Element-DriftLeaderboard")
                             ->Instantiate(Ui().Canvas()->GameObject());
  auto* element = row->GetComponent<DriftLeaderboardElement>();
  ASSERT_NE(element, nullptr);
  auto settings = DependencyInjector::Resolve<Settings>();
  ASSERT_TRUE(settings->Cars() && settings->Cars()->Count() > 0);
  Ptr<Cars::Car> car = settings->Cars()->All().front();
  auto entry = New<wire::LeaderboardEntry>();
  entry->SetRank(4);
  entry->SetName("Vex_77");
  entry->SetCarId(car->Id());
  entry->SetTotalScore(18450);
  entry->SetUserId(settings->Profile()->Id() + 41);
  entry->SetHiddenProfile(true);
  element->Init(entry, false);
  EXPECT_EQ(element->position->Text(), "5");
  EXPECT_EQ(element->playerName->Text(), "Vex_77");
  EXPECT_EQ(element->carModel->Text(), car->ShortModelName());
  EXPECT_FALSE(element->carBrand->Text().empty());
  EXPECT_EQ(element->score->Text(), "18450");
  Frames(30);
  Press(row.get());
  EXPECT_TRUE(TickerTold(Localize("labelTickerProfileHidden")));
  EXPECT_EQ(Ui().GetScreen<ShortProfileScreen>(), nullptr);
  // The player's own row does not open anything.
  entry->SetHiddenProfile(false);
  element->Init(entry, true);
  EXPECT_FALSE(element->profileButton->Interactable());
  Frames(30);
  Press(row.get());
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<ShortProfileScreen>(), nullptr);
  element->Init(entry, false);
  Frames(30);
  Press(row.get());
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<ShortProfileScreen>() != nullptr; }));
  EXPECT_EQ(element->UserId(), settings->Profile()->Id() + 41);
  DestroyImmediate(row.get());
}

}  // namespace

namespace {

// The server side of a live drift match that refuses its start or gives no result at its end.
class RefusingDriftRealtime : public OfflineDriftRealtimeGameManager {
 public:
  bool refuseStart = false, refuseEnd = false;
  int starts = 0, ends = 0;

  void SendStartRequest(const std::string& token,
                        Callback<Ptr<wire::DriftRealtimeRaceStartResponse>> onSuccess,
                        Callback<> onFailure) override {
    ++starts;
    if (refuseStart) {
      onFailure.Fire();
      return;
    }
    OfflineDriftRealtimeGameManager::SendStartRequest(token, onSuccess, onFailure);
  }
  void SendRaceEndRequest(const std::string& token, const Ptr<wire::DriftRaceDetails>& details,
                          Callback<Ptr<wire::DriftRealtimeRaceEndResponse>> onSuccess,
                          Callback<Failure> onFailure) override {
    ++ends;
    if (refuseEnd) {
      onFailure.Fire(std::make_exception_ptr(std::runtime_error("no race result")));
      return;
    }
    OfflineDriftRealtimeGameManager::SendRaceEndRequest(token, details, onSuccess, onFailure);
  }
};

// A refused start tells the player that the race was interrupted and, once told, leads to the
// lobby; an end without a result leads there with no result screen. Either way each request
// went once and the game is usable.
TEST_F(DriftRealtimeRaceTest, ARefusedStartOrAnEndWithoutResultLeadsToTheLobby) {
  for (bool start : {true, false}) {
    SCOPED_TRACE(start ? "start refused" : "end without result");
    auto manager = New<RefusingDriftRealtime>();
    manager->refuseStart = start;
    manager->refuseEnd = !start;
    DependencyInjector::ReplaceComponent<DriftRealtimeGameManager>(manager);
    manager->CreateMatch(wire::RaceTrack::DockDay);
    manager->SearchResponse()->Race()->SetRaceTime(2);
    Ui().LoadRace("RaceDockDay", OfflineDriftRealtimeRace::StaticType(), {});
    if (start) {
      Alert* alert = Ui().GetAlert();
      ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
      EXPECT_EQ(alert->message->Text(), Localize("backInRace"));
      EXPECT_TRUE(Ui().IsInputEnabled()) << "the alert can be answered";
      // The loading overlay has gone, so the alert is in sight and takes the press.
      EXPECT_FALSE(Ui().IsLoadingShown());
      Press(alert->positiveButton.get());
      EXPECT_TRUE(Until([&] { return !alert->Shown(); }));
    }
    ASSERT_TRUE(
        Until([&] { return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown(); }));
    EXPECT_FALSE(Ui().GetScreen<DriftRaceResultScreenController>());
    EXPECT_EQ(manager->starts, 1);
    EXPECT_EQ(manager->ends, start ? 0 : 1);
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

}  // namespace
