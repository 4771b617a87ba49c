// The career race from the lobby's career tile to the lobby again, its start and end requests
// answered by offline mode or failing, and the career's counters that outlive a race.
#include "race/modes/race_career.h"
#include "ads/car_rent/car_rent_manager.h"
#include "wire/RentCar.h"
#include "wire/RentCarsResponse.h"

#include "player/player_cars.h"
#include "race/modes/reaction_race_career.h"

#include "career/career_message_screen.h"
#include "career/career_screen.h"
#include "engine/ui/ui_controls.h"
#include "player/session.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Tier.h"

#include <algorithm>
#include <string>
#include <vector>
#include "../race_scene_fixture.h"
#include "car_scene/garage/car_show_room_screen.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/settings/options.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_lobby_requests_manager.h"
#include "player/profile.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/super_box_controller.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "wire/Career.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"

namespace {

// A server that refuses the start or the end of a career race.
class RefusingRequests : public OfflineLobbyRequestsManager {
 public:
  bool refuseStart = false, refuseEnd = false;
  int ends = 0;
  bool sentDisqualified = false;
  int32_t sentRentCarId = -1;
  Ptr<wire::RaceDetails> sentDetails;

  void StartRaceCareer(int32_t rentCarId, Callback<Ptr<wire::CareerRaceStartResponse>> onSuccess,
                       Callback<> onFailure) override {
    if (refuseStart) {
      onFailure.Fire();
      return;
    }
    OfflineLobbyRequestsManager::StartRaceCareer(rentCarId, onSuccess, onFailure);
  }
  void EndRaceCareer(const std::string& token, const Ptr<wire::RaceDetails>& details, bool cheat,
                     bool disqualified, int32_t rentCarId,
                     Callback<Ptr<wire::CareerRaceEndResponse>> onSuccess,
                     Callback<> onFailure) override {
    ++ends;
    sentDisqualified = disqualified;
    sentRentCarId = rentCarId;
    sentDetails = details;
    if (refuseEnd) {
      onFailure.Fire();
      return;
    }
    OfflineLobbyRequestsManager::EndRaceCareer(token, details, cheat, disqualified, rentCarId,
                                               onSuccess, onFailure);
  }
};

// Keeps every analytics event the race sends.
class EventRecorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
  const nlohmann::json* Find(const std::string& name) const {
    for (const auto& [n, a] : events) {
      if (n == name) return &a;
    }
    return nullptr;
  }
};

// The milestone events as they reach the mobile analytics SDK.
class MilestoneRecorder : public platform::MobileAnalytics {
 public:
  std::vector<std::pair<std::string, std::map<std::string, Parameter>>> events;
  void CheckAndFixDependencies(std::function<void(platform::SdkDependencyStatus)> done) override {
    done(platform::SdkDependencyStatus::Available);
  }
  void LogEvent(const std::string& name, const std::map<std::string, Parameter>& p) override {
    events.emplace_back(name, p);
  }
  void CrashBreadcrumb(const std::string&) override {}
  void RecordNonFatal(const std::string&) override {}
};

// The store's game statistics as they reach their logger.
class StatsRecorder : public PlayGamesStatsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& p) override {
    events.emplace_back(name, p);
  }
  std::vector<nlohmann::ordered_json> Progress() const {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& [name, p] : events)
      if (name == "progressUpdate") found.push_back(p);
    return found;
  }
};

class RaceCareerTest : public race::testing::OfflineRaceSceneTest {
 protected:
  Ptr<RefusingRequests> Refusing() {
    auto requests = New<RefusingRequests>();
    DependencyInjector::ReplaceComponent<LobbyRequestsManager>(requests);
    return requests;
  }

  bool UntilLobby() {
    return Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown();
    });
  }
};

TEST_F(RaceCareerTest, TheCareersDueRaceRacesAndTheRaceEndsOnTheCareerScreen) {
  // Offline mode sends no analytics; the online service is put back to watch what the race
  // reports.
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<DataScienceAnalytics>());
  auto recorder = New<EventRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  auto stats = New<StatsRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->SetGameStatsLogger(stats);
  auto milestones = std::make_unique<MilestoneRecorder>();
  MilestoneRecorder* sdk = milestones.get();
  struct PutBack {
    std::unique_ptr<platform::MobileAnalytics> previous;
    ~PutBack() { platform::Installed<platform::MobileAnalytics>::Install(std::move(previous)); }
  } putBack{platform::Installed<platform::MobileAnalytics>::Install(std::move(milestones))};
  DependencyInjector::Resolve<FirebaseAnalyticsManager>()->UpdateDependencyStatus(
      platform::SdkDependencyStatus::Available);
  int32_t fundsBefore = DependencyInjector::Resolve<Settings>()->Profile()->Funds();
  // The first stage admits the street compact class: the player's car is made one.
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  car->StockCar()->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
  car->StockCar()->Thrift()->SetTier(wire::Tier::STREET);
  // The racer shows the league rating of the car raced.
  auto rating = New<wire::LeagueLevelRating>();
  rating->SetPlayerLeague(wire::PlayerLeague::SILVER);
  rating->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::TWO);
  auto ratings = New<Map<int64_t, Ptr<wire::LeagueLevelRating>>>();
  ratings->Set(car->Id(), rating);
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetPlayerCarRatings(ratings);
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(UntilLobby());
  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  lobby->GoToPageByType(LobbyPageType::Home);
  EventTile* tile = lobby->GetLobbyPage(LobbyPageType::Home)->GetEventTile(wire::EventType::CAREER);
  ASSERT_NE(tile, nullptr);
  tile->Tile()->OnClick();
  CareerScreen* career = nullptr;
  ASSERT_TRUE(Until([&] {
    career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown() && !career->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  career->StageTiles()[0]->button->Press();
  ASSERT_TRUE(Until([&] { return !career->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  career->RaceTiles()[0]->button->Press();

  RaceCareer* race = nullptr;
  ASSERT_TRUE(Until([&] {
    SceneObject* root = runtime_.ActiveScene()->Find("RaceCareer");
    race = root ? root->GetComponent<RaceCareer>() : nullptr;
    return race != nullptr;
  }));
  ASSERT_TRUE(UntilInControl(race));
  EXPECT_EQ(race->RaceEventType, wire::EventType::CAREER);
  EXPECT_EQ(race->GetOpponentName(), "Mara Voss");
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(race->ResultShown());
  ASSERT_NE(race->RaceDetails, nullptr);
  EXPECT_GT(race->RaceDetails->RaceTime(), 5000);
  // The player crossed the line first, so the race is won; the rival's car was still on its
  // way, so the result gives it no time rather than the player's.
  EXPECT_TRUE(race->PlayerStatistics->Winner);
  ASSERT_TRUE(race->PlayerStatistics->Rating);
  EXPECT_EQ(race->PlayerStatistics->Rating->PlayerLeague(), wire::PlayerLeague::SILVER);
  EXPECT_EQ(race->PlayerStatistics->Rating->PlayerLeagueLevel(), wire::PlayerLeagueLevel::TWO);
  EXPECT_EQ(race->OpponentStatistics->Time, 0);
  EXPECT_FALSE(RaceCareer::WasLastCareerRaceALossRace);
  EXPECT_EQ(RaceCareer::CareerRaceLostInARow, 0);

  // The race's prizes come first, one popup each.
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<SuperBoxController>(); }));
  ASSERT_TRUE(UntilPastRewards([&] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  }));
  RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
  // The start, the finish and the prize reach the analytics, the prize against the funds
  // held before the race.
  const nlohmann::json* start = recorder->Find("race_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["race_mode"], "CAREER");
  const nlohmann::json* finish = recorder->Find("race_finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_GT(std::stod((*finish)["race_duration"].get<std::string>()), 5.0);
  // The race won is reported by its stage and number; the stage goes on, so no progress.
  EXPECT_NE(recorder->Find("career_stage00_race00"), nullptr);
  EXPECT_TRUE(stats->Progress().empty());
  // The mobile analytics hear the career race just run, by its stage and race from 0.
  auto completed = std::find_if(sdk->events.begin(), sdk->events.end(),
                                [](const auto& e) { return e.first == "race_complete"; });
  ASSERT_NE(completed, sdk->events.end());
  EXPECT_EQ(std::get<int64_t>(completed->second.at("stage_id")), 0);
  EXPECT_EQ(std::get<int64_t>(completed->second.at("race_id")), 0);
  // The onboarding funnel hears the first race load, start and finish, the finish with the
  // race's frame figures and how long the end took to answer.
  std::vector<std::string> steps;
  const nlohmann::json* funnelFinish = nullptr;
  for (const auto& [name, attributes] : recorder->events) {
    if (name != "OnboradingFunnel") continue;
    steps.push_back(attributes.at("step_id"));
    if (steps.back() == "race_1_1_finish") funnelFinish = &attributes;
  }
  for (const char* step : {"race_1_1_loaded", "race_1_1_start", "race_1_1_finish"})
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  ASSERT_NE(funnelFinish, nullptr);
  EXPECT_GT(funnelFinish->at("avg_fps").get<int>(), 0);
  EXPECT_TRUE(funnelFinish->contains("end_race_backend_s"));
  // The earnings: the answer's profile against the amounts held before the race.
  auto answer = New<wire::Profile>();
  answer->SetFunds(fundsBefore + 1234);
  answer->SetPremiumFunds(0);
  recorder->events.clear();
  race->TrackRaceEarnings(answer, fundsBefore, 0);
  const nlohmann::json* earned = recorder->Find("earn_virtual_currency");
  ASSERT_NE(earned, nullptr);
  EXPECT_EQ((*earned)["item_group"], "race");
  EXPECT_EQ((*earned)["item_name"], "career");
  EXPECT_EQ((*earned)["item_value"], 1234);
  EXPECT_EQ((*earned)["balance"]["funds"], fundsBefore);
  // Without a profile in the answer nothing was earned.
  recorder->events.clear();
  race->TrackRaceEarnings(nullptr, fundsBefore, 0);
  EXPECT_EQ(recorder->Find("earn_virtual_currency"), nullptr);
  screen->OnContinue();
  // The career screen opens at the race list with the next race due; back leads home.
  ASSERT_TRUE(Until([&] {
    career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown() && career->RaceTiles().size() == 10 && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(career->RaceTiles()[1]->IsDue());
  // The overlay the track was emptied behind has gone.
  EXPECT_TRUE(Until([&] { return !Ui().GetLoading()->Shown(); }));
  career->OnBackPressed();
  ASSERT_TRUE(
      Until([&] { return Ui().IsInputEnabled() && !career->Skeleton()->IsRacesListOpened(); }));
  career->OnBackPressed();
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A run slower than the rival's loses: the result says so and the career's race stays due.
TEST_F(RaceCareerTest, ASlowerRunThanTheRivalsLosesAndTheRaceStaysDue) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  car->StockCar()->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
  car->StockCar()->Thrift()->SetTier(wire::Tier::STREET);
  RaceCareer* race = LoadRace<RaceCareer>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // Shifting far too early, with no nitro: the recorded rival crosses the line first. The gas
  // is held on the Up arrow, the throttle's other key, which the screen's arrow navigation
  // must leave to the race.
  Frame({Key(SDL_SCANCODE_UP, SDLK_UP, true)});
  for (int frame = 0; frame < 60 * 60 && !race->ResultShown(); ++frame) {
    RacingCar* player = race->PlayerRaceCar();
    if (player && frame % 20 == 0 &&
        player->Physics().EngineRpm() >= 0.6f * player->Physics().RevLimiter()) {
      Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
      continue;
    }
    Frame();
  }
  Frame({Key(SDL_SCANCODE_UP, SDLK_UP, false)});
  ASSERT_TRUE(race->ResultShown());
  ASSERT_GT(race->OpponentStatistics->Time, 0);
  EXPECT_GT(race->PlayerStatistics->Time, race->OpponentStatistics->Time);
  EXPECT_FALSE(race->PlayerStatistics->Winner);
  EXPECT_TRUE(RaceCareer::WasLastCareerRaceALossRace);
  EXPECT_EQ(settings->Profile()->Career->CurrentRaceNr(), 0);
  EXPECT_EQ(settings->Profile()->Career->CurrentStageNr(), 0);
}

TEST_F(RaceCareerTest, AFailedStartOrEndRequestLeavesForTheLobby) {
  for (bool failStart : {true, false}) {
    SCOPED_TRACE(failStart ? "start" : "end");
    Ptr<RefusingRequests> requests = Refusing();
    requests->refuseStart = failStart;
    requests->refuseEnd = !failStart;
    RaceCareer* race = LoadRace<RaceCareer>();
    ASSERT_NE(race, nullptr);
    if (!failStart) {
      ASSERT_TRUE(UntilInControl(race));
      DriveByKeys(race, [&] { return race->LeftForLobby(); });
      EXPECT_EQ(requests->ends, 1);
      EXPECT_FALSE(race->ResultShown());
    }
    ASSERT_TRUE(UntilLobby());
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

TEST_F(RaceCareerTest, AJumpStartAtACareerTrafficLightEndsDisqualifiedInTheLobby) {
  Ptr<RefusingRequests> requests = Refusing();
  ReactionRaceCareer* race = LoadRace<ReactionRaceCareer>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // The offline opponent's run has its green light at tick 170.
  EXPECT_EQ(race->RaceStartTick, 170);
  EXPECT_EQ(race->SemaphoreLightLengthInTicks, 23);
  // Raced in a rented car: the interrupted race's end names no rent car all the same.
  auto rented = New<wire::RentCar>();
  rented->SetRentCarId(7);
  auto pipe = New<CarRentManager::CarRentPipe>();
  pipe->carSelected = true;
  pipe->selectedCar = rented;
  DependencyInjector::Resolve<CarRentManager>()->carRentPipe = pipe;
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled && race->Tick() > 100; }));
  Tap(SDL_SCANCODE_L, SDLK_l);
  ASSERT_TRUE(Until([&] { return requests->ends == 1; }));
  EXPECT_TRUE(requests->sentDisqualified);
  EXPECT_EQ(requests->sentDetails, nullptr);
  EXPECT_EQ(requests->sentRentCarId, -1);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(RaceCareerTest, AStalledFirstRaceNamesTheRivalItWasRunAgainst) {
  RaceCareer* race = LoadRace<RaceCareer>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Until([&] {
    DragPlayerController* c = race->PlayerController.get();
    return c && c->RaceStarted && race->Tick() > race->RaceStartTick + 30;
  }));
  // The engine dies as a stall does; a stalled race sends no end, so none is answered.
  race->PlayerStatistics->EngineStalled = true;
  race->ReportEngineStalled();
  // The result waits for the rival to reach the line.
  for (int frame = 0; frame < 60 * 30 && !race->ResultShown(); ++frame) Frame();
  ASSERT_TRUE(race->ResultShown());
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  RaceResultScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  }));
  std::vector<std::string> names;
  for (auto* info : screen->GameObject()->GetComponentsInChildren<RaceResultOpponentInfo>())
    if (info->playerName) names.push_back(info->playerName->Text());
  EXPECT_NE(std::find(names.begin(), names.end(), Localize("1-1-opponent")), names.end());
  for (const std::string& name : names) EXPECT_EQ(name.find("-opponent"), std::string::npos);
  // The rival drove on to the line: the winner's card shows the time it took.
  EXPECT_TRUE(race->FinishChecker->OpponentCarFinished());
  EXPECT_GT(race->OpponentStatistics->Time, 5.0f);
  RaceResultPlayersView* cards = screen->raceResultPlayersView.get();
  ASSERT_TRUE(cards && cards->opponentResultInfo && cards->opponentResultInfo->time);
  Frames(240);  // the cards count their times up
  EXPECT_NE(cards->opponentResultInfo->time->Text(), Localize("labelNA"));
}

TEST_F(RaceCareerTest, OfflineCareerAnswersFinishAStageAfterTenWinsAndEqualTimesLose) {
  auto requests = DependencyInjector::Resolve<LobbyRequestsManager>();
  auto settings = DependencyInjector::Resolve<Settings>();
  auto career = New<wire::Career>();
  career->SetCurrentRaceNr(0);
  career->SetCurrentStageNr(0);
  settings->Profile()->Career = career;
  Callback<Ptr<wire::CareerRaceEndResponse>> ignore{
      {Keep{requests}, [](Ptr<wire::CareerRaceEndResponse>) {}}};
  auto run = New<wire::RaceDetails>();
  run->SetRaceTime(12300);
  // Only a win moves the career on: a run behind the opponent or no run at all does not.
  requests->OfflineModTimeForTests = 12.0f;
  requests->EndRaceCareer("t", run, false, false, -1, ignore, {});
  requests->EndRaceCareer("t", nullptr, false, false, -1, ignore, {});
  EXPECT_EQ(career->CurrentRaceNr(), 0);
  requests->OfflineModTimeForTests = 13.0f;
  for (int i = 0; i < 9; ++i) requests->EndRaceCareer("t", run, false, false, -1, ignore, {});
  EXPECT_EQ(career->CurrentRaceNr(), 9);
  EXPECT_EQ(career->CurrentStageNr(), 0);
  requests->EndRaceCareer("t", run, false, false, -1, ignore, {});
  EXPECT_EQ(career->CurrentRaceNr(), 0);
  EXPECT_EQ(career->CurrentStageNr(), 1);

  auto* offline = dynamic_cast<OfflineLobbyRequestsManager*>(requests.get());
  ASSERT_NE(offline, nullptr);
  struct Case {
    float opponent;
    bool win;
  };
  for (Case c : {Case{12.3f, false}, Case{12.31f, true}}) {
    offline->OfflineModTimeForTests = c.opponent;
    EXPECT_EQ(offline->CreateRaceResult(run, wire::EventType::RATING_LADDER)->Win(), c.win);
  }
  auto none = offline->CreateRaceResult(nullptr, wire::EventType::RATING_LADDER);
  EXPECT_FALSE(none->Win());
  EXPECT_EQ(none->VerifiedRaceTime(), 0);
}

}  // namespace

namespace {

TEST_F(RaceCareerTest, TheLastRaceOfALaterStageShowsTheStageRewardsBeforeTheCareerScreen) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  car->StockCar()->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
  car->StockCar()->Thrift()->SetTier(wire::Tier::STREET);
  settings->Profile()->Career->SetCurrentStageNr(1);
  settings->Profile()->Career->SetCurrentRaceNr(9);
  auto stats = New<StatsRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->SetGameStatsLogger(stats);
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<DataScienceAnalytics>());
  auto recorder = New<EventRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  RaceCareer* race = LoadRace<RaceCareer>();
  ASSERT_NE(race, nullptr);
  // The boss race opens with the career's messages; the back key answers each.
  ASSERT_TRUE(Until([&] {
    auto* message = Ui().GetScreen<CareerMessageScreen>();
    if (message && message->Shown() && Ui().IsInputEnabled()) message->OnBackPressed();
    DragPlayerController* c = race->PlayerController.get();
    return race->PlayerRaceCar() && c && c->FirstAccelCallback && !message;
  }));
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(UntilPastRewards([&] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  }));
  ASSERT_NE(race->stageRewards, nullptr);
  // The third stage reached is the player's progress in the store's game statistics.
  ASSERT_EQ(stats->Progress().size(), 1u);
  EXPECT_EQ(stats->Progress()[0].dump(), R"({"currentProgress":3})");
  Ui().GetScreen<RaceResultScreen>()->OnContinue();
  // The track is emptied behind the loading overlay with input held, never in plain sight; the
  // overlay makes way for the stage's rewards.
  Ref<RaceCareer> held = race;
  bool sawCleared = false, coveredWhenCleared = false;
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    RaceCareer* r = held.get();
    if (!sawCleared && (!r || !r->PlayerRaceCar())) {
      sawCleared = true;
      coveredWhenCleared = Ui().GetLoading()->Shown() && !Ui().IsInputEnabled();
    }
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(coveredWhenCleared);
  EXPECT_TRUE(Until([&] { return !Ui().GetLoading()->Shown(); }));
  EXPECT_GE(popup->RewardsList()->Count(), 1);
  // The onboarding funnel hears that the second stage's rewards were shown.
  const bool stageRewardStep =
      std::any_of(recorder->events.begin(), recorder->events.end(), [](const auto& e) {
        return e.first == "OnboradingFunnel" &&
               e.second.value("step_id", "") == "race_2_10_stage_reward_opened";
      });
  EXPECT_TRUE(stageRewardStep);
  popup->ClaimRewards();
  ASSERT_TRUE(Until([&] {
    auto* career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_FALSE(Ui().DoesScreenExist<MultiRewardPopupScreen>());
  EXPECT_TRUE(Until([&] { return !Ui().GetLoading()->Shown(); }));
}

// A car among the stage's rewards is shown in the showroom instead of the career screen.
TEST_F(RaceCareerTest, AStageRewardCarLeadsToTheShowroom) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Profile()->Career->SetCurrentStageNr(1);
  settings->Profile()->Career->SetCurrentRaceNr(9);
  Ptr<wire::CareerStageInfo> stage = settings->Profile()->Career->CurrentStage();
  ASSERT_TRUE(stage && stage->StageAward());
  auto prizeCar = New<wire::PrizeCar>();
  prizeCar->SetCarId(settings->Profile()->PlayerCars->CurrentCar()->CarId());
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  cars->Add(prizeCar);
  stage->StageAward()->SetPrizeCars(cars);
  settings->LastLobbyPageIndex = 0;
  RaceCareer* race = LoadRace<RaceCareer>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Until([&] {
    auto* message = Ui().GetScreen<CareerMessageScreen>();
    if (message && message->Shown() && Ui().IsInputEnabled()) message->OnBackPressed();
    DragPlayerController* c = race->PlayerController.get();
    return race->PlayerRaceCar() && c && c->FirstAccelCallback && !message;
  }));
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(UntilPastRewards([&] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  }));
  ASSERT_TRUE(race->prizeCarForStage);
  EXPECT_EQ(race->prizeCarForStage->CarId(), prizeCar->CarId());
  Ui().GetScreen<RaceResultScreen>()->OnContinue();
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  popup->ClaimRewards();
  ASSERT_TRUE(Until([&] { return settings->LastLobbyPageIndex == 1; }));
  EXPECT_EQ(settings->Profile()->Session->NewCarIndex, prizeCar->CarId());
  // The showroom names the won car and leads on to the lobby.
  CarShowRoomScreen* showroom = nullptr;
  ASSERT_TRUE(Until([&] {
    showroom = Ui().GetScreen<CarShowRoomScreen>();
    return showroom && showroom->Shown() && Ui().IsInputEnabled() &&
           !showroom->carInfo->modelLabel->Text().empty();
  }));
  EXPECT_FALSE(Ui().DoesScreenExist<CareerScreen>());
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/car_showroom.png");
  Ui().Canvas()->SetScreen({1920, 1080});
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/car_showroom_1080.png");
  Ui().Canvas()->SetScreen({1280, 720});
  // The first Return picks the continue button, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Ui().InputModule()->Selected(), showroom->continueButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
  EXPECT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
}

// Where a label's glyphs and inline pictures are drawn, in the canvas.
ui::Rect DrawnText(const UiText& label) {
  const ui::Rect box = label.GameObject()->GetComponent<UiRect>()->WorldRect();
  const text::TextMesh& mesh = label.Mesh();
  ui::Rect drawn;
  bool any = false;
  auto add = [&](const glm::vec2(&corner)[4]) {
    for (const glm::vec2& c : corner) {
      const float x = box.x0 + c.x, y = box.y0 + c.y;
      drawn = any ? ui::Rect{std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x),
                             std::max(drawn.y1, y)}
                  : ui::Rect{x, y, x, y};
      any = true;
    }
  };
  for (const text::GlyphQuad& g : mesh.glyphs) add(g.corner);
  for (const text::PictureQuad& p : mesh.pictures) add(p.corner);
  return drawn;
}

// The showroom's panel names the car's maker with its logo, its class and rank, and shows its
// power, weight, grip, drive, engine and the 0-60 time the offline catalogue carries, each with a
// known value.
TEST_F(RaceCareerTest, TheShowroomPanelShowsTheKnownFactsOnly) {
  Ui().LoadScene(SceneName::CarShowroom);
  CarShowRoomScreen* showroom = nullptr;
  ASSERT_TRUE(Until([&] {
    showroom = Ui().GetScreen<CarShowRoomScreen>();
    return showroom && showroom->Shown() && showroom->classBadge->ActiveInHierarchy();
  }));
  SceneObject* specs = showroom->specs.get();
  auto value = [&](const char* cell) {
    return specs->Find(std::string(cell) + "/Value")->GetComponent<UiText>()->Text();
  };
  for (const char* cell : {"Power", "Weight", "Grip", "Drive", "Engine", "Acceleration"}) {
    EXPECT_TRUE(specs->Find(cell)->ActiveInHierarchy()) << cell;
    EXPECT_NE(value(cell), CarInfoView::UnknownValue) << cell;
  }
  EXPECT_NE(value("Power").find_first_of("0123456789"), std::string::npos);
  EXPECT_NE(value("Acceleration").find_first_of("0123456789"), std::string::npos);
  // The drive and the time stand beside their icons from the main atlas.
  auto picture = [&](const char* cell) {
    SceneObject* icon = specs->Find(std::string(cell) + "/Icon");
    return icon ? icon->GetComponent<UiPicture>()->Picture() : std::string("(none)");
  };
  const std::string drive = CarInfoView::MainAtlasPicture("GEAR_" + value("Drive"));
  const std::string time = CarInfoView::MainAtlasPicture(Options::IsMetric() ? "100kmh" : "60mph");
  EXPECT_FALSE(drive.empty());
  EXPECT_FALSE(time.empty());
  EXPECT_EQ(picture("Drive"), drive);
  EXPECT_EQ(picture("Acceleration"), time);
  EXPECT_TRUE(showroom->rankLabel->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(showroom->classBadge->Find("Label")->GetComponent<UiText>()->Text().empty());
  const std::string logo = DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo(
      showroom->carInfo->brandLabel->Text());
  ASSERT_FALSE(logo.empty()) << showroom->carInfo->brandLabel->Text();
  ASSERT_TRUE(showroom->carInfo->brandIcon);
  EXPECT_TRUE(showroom->carInfo->brandIcon->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(showroom->carInfo->brandIcon->Picture(), logo);

  // A long model name shrinks inside its box: the rank and the class badge are drawn clear of
  // it, and the rank clear of the maker's name too.
  Frames(5);
  const ui::Rect model =
      showroom->carInfo->modelLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect brand =
      showroom->carInfo->brandLabel->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect rank = DrawnText(*showroom->rankLabel);
  ASSERT_FALSE(rank.Empty());
  const ui::Rect badge = showroom->classBadge->GetComponent<UiRect>()->WorldRect();
  EXPECT_TRUE(rank.Intersect(model).Empty()) << "the rank is drawn over the model's name";
  EXPECT_TRUE(rank.Intersect(brand).Empty()) << "the rank is drawn over the maker's name";
  EXPECT_TRUE(badge.Intersect(model).Empty()) << "the class badge stands over the model's name";
}

// Back in the showroom leads on to the lobby as well.
TEST_F(RaceCareerTest, BackFromTheShowroomLeadsToTheLobby) {
  Ui().LoadScene(SceneName::CarShowroom);
  CarShowRoomScreen* showroom = nullptr;
  ASSERT_TRUE(Until([&] {
    showroom = Ui().GetScreen<CarShowRoomScreen>();
    return showroom && showroom->Shown() && Ui().IsInputEnabled();
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// A won car that the player's cars do not hold yet leaves the showroom empty, not stuck under
// the loading overlay: the way back still works.
TEST_F(RaceCareerTest, AShowroomWithoutTheWonCarStillLeadsBackToTheLobby) {
  DependencyInjector::Resolve<Settings>()->Profile()->Session->NewCarIndex = 987654;
  Ui().LoadScene(SceneName::CarShowroom);
  // The missing car is reported; the report's alert closes with its button.
  ASSERT_TRUE(Until([&] {
    Alert* alert = Ui().GetAlert();
    return alert && alert->Shown() && !alert->Fading();
  }));
  Ui().GetAlert()->Positive();
  CarShowRoomScreen* showroom = nullptr;
  ASSERT_TRUE(Until([&] {
    showroom = Ui().GetScreen<CarShowRoomScreen>();
    return showroom && showroom->Shown() && Ui().IsInputEnabled() && !Ui().GetLoading()->Shown();
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

}  // namespace
