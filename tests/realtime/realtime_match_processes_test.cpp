// Two real clients race each other through the test game server and its master server, each a
// process of its own: this test binary run again as one player ("the client" below). Each
// client signs in, searches in the mode, is paired with the other, exchanges bets, connects
// its peer link through the master server, races with the keys a player uses and reports what
// its result screen says. Then the same with the relay losing, repeating and delaying
// datagrams, and with one client killed in mid-race.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "../race/race_scene_fixture.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "car_scene/car_realtime_opponent.h"
#include "core/application_event_dispatcher.h"
#include "core/settings/options.h"
#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/track/drift_ghost_run.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/physics_world.h"
#include "net/client.h"
#include "net/opponent_game_wrapper.h"
#include "net/test_server.h"
#include "platform/deployment.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "realtime/network_connector.h"
#include "realtime/race_real_time.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeRaceEndRequest.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentRequest.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftRealtimeStatusResponse.h"
#include "wire/DriftScene.h"
#include "wire/EventsAwards.h"
#include "wire/LeagueLevelRating.h"
#include "wire/LobbySyncRequest.h"
#include "wire/LobbySyncResponse.h"
#include "wire/LoginRequest.h"
#include "wire/Operation.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRequestType.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeagueIWantMyPrizeResponse.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/SimpleRealtimeRaceEndRequest.h"
#include "wire/SimpleRealtimeSearchOpponentRequest.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/Tuple4Q.h"
#include "wire/UnixTimeInterval.h"
#include "wire/WinRatio.h"
#include "wire/serialization.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using State = RaceRealTime::RealtimeRaceState;

// What a client reports, one "key value" a line.
using Report = std::map<std::string, std::string>;

Report ReadReport(const fs::path& path) {
  Report report;
  std::ifstream in(path);
  std::string key, value;
  while (in >> key >> value) report[key] = value;
  return report;
}

// The role of this process when the match test started it: empty otherwise.
std::string Role(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// One clock for both clients, as a time server is one for two phones: a file that the match
// test makes and both map, where each client publishes its virtual time every frame. A client
// that is more than a quarter of a second ahead waits for the other while the other runs, so
// their network clocks agree, both see the same start and both race at one moment, whatever
// the machine's load does to either process's speed.
class SharedClock {
 public:
  static constexpr int64_t kSlackMs = 250;

  static void Create(const fs::path& path) {
    std::ofstream(path, std::ios::binary).put(0);
    fs::resize_file(path, sizeof(Slot) * 2);
  }
  SharedClock(const std::string& path, int slot) : slot_(slot) {
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0) return;
    void* mapped = mmap(nullptr, sizeof(Slot) * 2, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped != MAP_FAILED) slots_ = static_cast<Slot*>(mapped);
    if (slots_) slots_[slot_].pid.store(getpid());
  }
  ~SharedClock() {
    Release();
    if (slots_) munmap(slots_, sizeof(Slot) * 2);
  }
  bool Valid() const { return slots_ != nullptr; }

  // Publishes `nowMs` and waits while the other client runs and lags more than the slack.
  void Publish(int64_t nowMs) {
    if (!slots_) return;
    slots_[slot_].ms.store(nowMs);
    Slot& other = slots_[1 - slot_];
    while (Running(other) && other.ms.load() < nowMs - kSlackMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // From now on the other client runs alone.
  void Release() {
    if (slots_) slots_[slot_].ms.store(std::numeric_limits<int64_t>::max());
  }

 private:
  struct Slot {
    std::atomic<int64_t> ms;   // virtual Unix ms; 0 before the first frame, max once done
    std::atomic<int64_t> pid;  // 0 before the client started
  };
  // Started, not done, and its process neither gone nor a zombie (killed, not yet reaped).
  static bool Running(const Slot& s) {
    const int64_t pid = s.pid.load();
    if (pid <= 0 || s.ms.load() == 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    if (!(stat >> id >> name >> state)) return false;
    return state != "Z" && state != "X";
  }

  Slot* slots_ = nullptr;
  int slot_ = 0;
};

// ------------------------------------------------------------------------------------------------
// The client.

class RealtimeMatchClient : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    if (Role("STREVO_MATCH_DEPLOYMENT").empty()) GTEST_SKIP() << "started by the match test";
    RaceSceneTest::SetUp();
    mode_ = Role("STREVO_MATCH_MODE");
    out_ = Role("STREVO_MATCH_OUT");
    // A world of rigid bodies, as the game runs: the opponent's car moves in it.
    world_ = PhysicsWorld::Open();
    world_->Attach(runtime_);
    // The offline world gives the player's garage; the match services go to the server.
    platform::SetCurrentDeployment(platform::Deployment::Load(Role("STREVO_MATCH_DEPLOYMENT")));
    ::Options::SetHost(Role("STREVO_MATCH_HOST"));
    DependencyInjector::ReplaceComponent<Client>(New<Client>());
    DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(New<DragRealtimeGameManager>());
    DependencyInjector::ReplaceComponent<DragSearchOpponentManager>(
        New<DragSearchOpponentManager>());
    DependencyInjector::ReplaceComponent<DriftRealtimeGameManager>(New<DriftRealtimeGameManager>());
    DependencyInjector::ReplaceComponent<DriftSearchOpponentManager>(
        New<DriftSearchOpponentManager>());
    link_ = DependencyInjector::Resolve<NetworkConnector>();
    link_->SetMasterServer(std::nullopt);
    // What the server's synced configuration says of the link (the offline world has none).
    link_->enableTunnel = true;
    link_->maxConnectAttempts = 2;
    // Both clients on one clock (above), and at most twice real time, so that a datagram's
    // time on the wire stays short beside the peer link's time-outs, which run on that clock.
    clock_ = std::make_unique<SharedClock>(Role("STREVO_MATCH_CLOCK"),
                                           std::atoi(Role("STREVO_MATCH_SLOT").c_str()));
    ASSERT_TRUE(clock_->Valid());
    pacer_ = New<Object>();
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate +=
        {Keep{pacer_}, [this](float) {
           const auto next = lastFrame_ + std::chrono::microseconds(8333);
           std::this_thread::sleep_until(next);
           lastFrame_ = std::chrono::steady_clock::now();
           clock_->Publish(Time::NowUnixMs());
         }};
  }
  void TearDown() override {
    if (out_.empty()) return;
    if (clock_) clock_->Release();
    link_->Stop();
    platform::SetCurrentDeployment(std::nullopt);
    RaceSceneTest::TearDown();
    world_ = nullptr;
  }

  void Note(const std::string& key, const std::string& value) {
    std::ofstream(out_, std::ios::app) << key << ' ' << value << '\n';
  }
  template <class T>
  void Note(const std::string& key, T value) {
    Note(key, std::to_string(value));
  }

  // Runs frames until `done`, at most `seconds` of virtual time.
  bool During(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // A new account on the server, which the offline player's profile then stands for.
  void SignIn() {
    Ptr<Client> client = DependencyInjector::Resolve<Client>();
    auto request = New<wire::LoginRequest>();
    const std::string password = "match-" + std::to_string(getpid());
    request->SetPassword(wire::Bytes(password.begin(), password.end()));
    int64_t user = 0;
    client->Login(request,
                  {{pacer_, [&](int64_t id, std::string, bool, std::string) { user = id; }}}, {},
                  {});
    ASSERT_TRUE(During(20, [&] { return user != 0; }));
    Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
    profile->SetId(user);
    profile->SetPasswordHash(password);
    Note("user", user);
    // A new player's free first car, which the player races and whose tally counts the race.
    auto purchase = New<wire::PurchaseCarRequest>();
    purchase->SetCarId(1);
    bool owns = false;
    client->Send<wire::PurchaseCarResponse>(
        wire::Operation::PURCHASE_CAR, purchase,
        {{pacer_, [&](Ptr<wire::PurchaseCarResponse>) { owns = true; }}}, Client::FailureHandler{});
    ASSERT_TRUE(During(20, [&] { return owns; })) << "no first car";
  }

  // The search, until the peer link to the other player is up.
  void Find(AbstractSearchOpponentManager& search) {
    std::string connected;
    bool failed = false;
    search.SetOnConnected({{pacer_, [&](std::string token) { connected = token; }}});
    search.SetOnDisconnected({{pacer_, [&] { failed = true; }}});
    search.SendSearchOpponentRequest({}, {{pacer_, [&] { failed = true; }}});
    ASSERT_TRUE(During(60, [&] { return failed || (!connected.empty() && link_->Connected()); }));
    ASSERT_FALSE(failed);
    Note("token", connected);
    Note("tunnelled", link_->IsTunnelledConnection() ? 1 : 0);
  }

  // One round of bets: the host calls at once; the guest waits for its turn, then calls.
  void Bet(AbstractRealtimeGameManager& game, const std::string& token) {
    Ptr<wire::RealtimeBetStatus> status;
    auto ask = [&](wire::RealtimeBetRequestType type) {
      status = nullptr;
      game.SendBetRequest(type, token, {{pacer_, [&](Ptr<wire::SimpleRealtimeBetResponse> r) {
                                           status = r ? r->BetStatus() : nullptr;
                                         }}});
      return During(10, [&] { return status != nullptr; });
    };
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE(ask(wire::RealtimeBetRequestType::STATUS));
      // The wallet as the server's first answer brings it, before anything is at stake.
      if (i == 0) Note("funds_before", DependencyInjector::Resolve<Settings>()->Profile()->Funds());
      if (status->State() != wire::RealtimeBetState::OPPONENT_TURN) break;
      During(0.5f, [] { return false; });
    }
    ASSERT_NE(status->State(), wire::RealtimeBetState::OPPONENT_TURN);
    if (status->State() != wire::RealtimeBetState::START_RACE) {
      ASSERT_TRUE(ask(wire::RealtimeBetRequestType::CALL));
    }
    for (int i = 0; i < 60 && status->State() != wire::RealtimeBetState::START_RACE; ++i) {
      During(0.5f, [] { return false; });
      ASSERT_TRUE(ask(wire::RealtimeBetRequestType::STATUS));
    }
    ASSERT_EQ(status->State(), wire::RealtimeBetState::START_RACE);
    Note("bank", status->Bank() ? status->Bank()->Cash() : 0);
  }

  // The drag mode's status: the personal league it reports as active or as completed.
  Ptr<wire::RealtimeLeague> League(DragRealtimeGameManager& game, bool completed) {
    Ptr<wire::SimpleRealtimeStatusResponse> status;
    bool failed = false;
    game.SendRealtimeStatusRequest(
        {{pacer_, [&](Ptr<wire::SimpleRealtimeStatusResponse> r) { status = r; }}},
        {{pacer_, [&] { failed = true; }}});
    EXPECT_TRUE(During(20, [&] { return failed || status != nullptr; }));
    if (!status) return nullptr;
    return completed ? status->CompletedLeague() : status->ActiveLeague();
  }

  // The drift mode's status: its event's personal league, active or completed.
  Ptr<wire::RealtimeLeague> League(DriftRealtimeGameManager& game, bool completed) {
    Ptr<wire::DriftRealtimeStatusResponse> status;
    bool failed = false;
    game.SendDriftStatusRequest(
        {{pacer_, [&](Ptr<wire::DriftRealtimeStatusResponse> r) { status = r; }}},
        {{pacer_, [&] { failed = true; }}});
    EXPECT_TRUE(During(20, [&] { return failed || status != nullptr; }));
    const Ptr<wire::DriftRealtime> event = status ? status->DriftRealtime() : nullptr;
    if (!event) return nullptr;
    return completed ? event->CompletedLeague() : event->ActiveLeague();
  }

  // The prize of the league the race completed, claimed by the league's own operation.
  void ClaimLeague(const Ptr<wire::RealtimeLeague>& league) {
    ASSERT_TRUE(league && league->HasId());
    Note("league_place", league->Place());
    Ptr<wire::RealtimeLeagueIWantMyPrizeResponse> answer;
    DependencyInjector::Resolve<DragRealtimeGameManager>()->SendTakeLeaguePrizesRequest(
        league->Id(),
        {{pacer_, [&](Ptr<wire::RealtimeLeagueIWantMyPrizeResponse> r) { answer = r; }}});
    ASSERT_TRUE(During(20, [&] { return answer != nullptr; }));
    ASSERT_TRUE(answer->Prize() && answer->Prize()->CollectedPrize());
    Note("league_prize", answer->Prize()->CollectedPrize()->Funds());
    Note("league_profile", answer->Profile() ? 1 : 0);
  }

  // The prize of the league the race completed, as the next lobby sync brings it: one entry of
  // its events awards, keyed by the league.
  void LobbyLeaguePrize(const std::string& leagueId) {
    Ptr<wire::LobbySyncResponse> answer;
    bool failed = false;
    DependencyInjector::Resolve<Client>()->Send<wire::LobbySyncResponse>(
        wire::Operation::LOBBY_SYNC, New<wire::LobbySyncRequest>(),
        {{pacer_, [&](Ptr<wire::LobbySyncResponse> r) { answer = r; }}},
        Client::FailureHandler{{pacer_, [&](Failure) {
                                  failed = true;
                                  return true;
                                }}});
    ASSERT_TRUE(During(20, [&] { return failed || answer != nullptr; }));
    ASSERT_TRUE(answer && answer->EventsAwards() && answer->EventsAwards()->LeaguesPrizes());
    int prizes = 0;
    for (const auto& [league, award] : *answer->EventsAwards()->LeaguesPrizes()) {
      ++prizes;
      if (!league || league->Id() != leagueId || !award || !award->CollectedPrize()) continue;
      Note("league_place", league->Place());
      Note("league_prize", award->CollectedPrize()->Funds());
    }
    EXPECT_EQ(prizes, 1);
    Note("league_profile", answer->Profile() ? 1 : 0);
  }

  void RaceDrag() {
    auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
    Ptr<wire::RealtimeLeague> active = League(*game, false);
    ASSERT_TRUE(active && active->HasId());
    EXPECT_FALSE(active->HasScore());
    Find(*DependencyInjector::Resolve<DragSearchOpponentManager>());
    if (HasFatalFailure()) return;
    ASSERT_FALSE(game->BotRace);
    Bet(*game, link_->ConnectionToken());
    if (HasFatalFailure()) return;
    RaceRealTime* race = LoadRace<RaceRealTime>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(During(60, [&] { return race->raceState >= State::Precountdown; }));
    CarRealTimeOpponent* ghost = race->RaceCarRealTimeOpponent();
    ASSERT_NE(ghost, nullptr);
    float ghostFurthest = 0;
    bool noted = false, goneAtFinish = false, finished = false;
    DriveByKeys(race, [&] {
      ghostFurthest = std::max(ghostFurthest, ghost->TrackPosition());
      if (!noted && race->raceState == State::Started) {
        noted = true;
        Note("racing", 1);
      }
      if (!finished && race->raceState == State::Finished) {
        finished = true;
        goneAtFinish = race->opponentDisconnected;
      }
      return race->ResultShown();
    });
    ASSERT_TRUE(race->ResultShown());
    Note("winner", race->PlayerStatistics->Winner ? 1 : 0);
    Note("own_ms", static_cast<int>(race->PlayerStatistics->Time * 1000 + 0.5f));
    Note("opponent_ms", static_cast<int>(race->OpponentStatistics->Time * 1000 + 0.5f));
    // Whether the opponent had gone when the player crossed the line (the other client ends
    // once it has its own result, which may come first).
    Note("opponent_gone", goneAtFinish ? 1 : 0);
    Note("ghost_m", static_cast<int>(ghostFurthest));
    const FullPlayerStatistics& own = *race->PlayerStatistics;
    Note("league_active", own.HasActiveRTMLeague ? 1 : 0);
    Note("league_before", own.RTMLeagueRatingBefore);
    Note("league_after", own.RTMLeagueRatingAfter);
    Note("league_completed", own.HasCompletedRTMLeague ? 1 : 0);
    // What the race did with the stake, as the rewards show it and the wallet holds it.
    Note("stake", own.Awards && own.Awards->Bet() ? own.Awards->Bet()->Cash() : 0);
    Note("fee", own.Awards && own.Awards->BetBankFee() ? own.Awards->BetBankFee()->Cash() : 0);
    Note("stake_total", own.Awards ? own.Awards->TotalFunds() : 0);
    Note("funds_after", DependencyInjector::Resolve<Settings>()->Profile()->Funds());
    NoteRaceTally();
    NoteRatings();
    NoteOpponentRating(*race->OpponentStatistics);
    if (mode_ == "drag-league-runs") {
      // The league runs its time: the race counted in it, and it goes on to the end it gave.
      Ptr<wire::RealtimeLeague> now = League(*game, false);
      Note("league_runs",
           now && now->Id() == active->Id() && now->Score() == own.RTMLeagueRatingAfter &&
                   now->ActiveInterval() && active->ActiveInterval() &&
                   now->ActiveInterval()->Ends() == active->ActiveInterval()->Ends() &&
                   !League(*game, true)
               ? 1
               : 0);
      Note("done", 1);
      return;
    }
    LobbyLeaguePrize(active->Id());
    if (HasFatalFailure()) return;
    // Paid, the league gives way to the next: a new one runs, not yet raced, and no finished
    // one keeps the player out of the event.
    Ptr<wire::RealtimeLeague> next = League(*game, false);
    Note("league_renewed", next && next->HasId() && next->Id() != active->Id() &&
                                   !next->HasScore() && !League(*game, true)
                               ? 1
                               : 0);
    Note("done", 1);
  }

  void RaceDrift() {
    auto game = DependencyInjector::Resolve<DriftRealtimeGameManager>();
    Ptr<wire::RealtimeLeague> active = League(*game, false);
    ASSERT_TRUE(active && active->HasId());
    Find(*DependencyInjector::Resolve<DriftSearchOpponentManager>());
    if (HasFatalFailure()) return;
    Bet(*game, link_->ConnectionToken());
    if (HasFatalFailure()) return;
    Ui().LoadRace("RaceDockDay", DriftRealtimeRace::StaticType(), {});
    DriftRealtimeRace* race = nullptr;
    ASSERT_TRUE(During(30, [&] {
      race = FindActiveComponent<DriftRealtimeRace>();
      return race && race->RaceState() >= DriftRace::DriftRaceState::Initialized;
    }));
    Ref<DriftRealtimeRace> held(race);
    ASSERT_TRUE(During(60, [&] { return !held || held->IsRaceDriving(); }));
    ASSERT_TRUE(held);
    Note("racing", 1);
    Note("rings", static_cast<int>(race->BonusPoints().size()));
    const glm::vec3 rivalAtStart = race->OpponentRaceCar()->PhysicsPosition();
    float rivalMoved = 0;
    // Full throttle down the straight, a handbrake flick into a slide to the right, caught with
    // the left, then off the throttle so that the drift counts.
    DriftRaceResultScreenController* result = nullptr;
    bool goneAtEnd = false, ended = false;
    int frame = 0;
    // By the race's ticks (50 a second), every twelve seconds.
    auto keys = [](int t, bool down[4]) {
      down[0] = t < 330 || t >= 480;  // W
      down[1] = t >= 230 && t < 255;  // space
      down[2] = t >= 262 && t < 315;  // A, to the left
      down[3] = t >= 230 && t < 262;  // D, to the right
    };
    const SDL_Scancode codes[4] = {SDL_SCANCODE_W, SDL_SCANCODE_SPACE, SDL_SCANCODE_A,
                                   SDL_SCANCODE_D};
    const SDL_Keycode syms[4] = {SDLK_w, SDLK_SPACE, SDLK_a, SDLK_d};
    bool was[4] = {false, false, false, false};
    for (; frame < 120 * 60; ++frame) {
      if (held && held->OpponentRaceCar())
        rivalMoved = std::max(
            rivalMoved, glm::length(held->OpponentRaceCar()->PhysicsPosition() - rivalAtStart));
      if (!ended && held && !held->IsRaceDriving()) {
        ended = true;
        goneAtEnd = held->OpponentDisconnected();
      }
      result = Ui().GetScreen<DriftRaceResultScreenController>();
      if (result && result->Shown()) break;
      bool now[4];
      keys((held && held->RaceTimer() ? held->RaceTimer()->FixedTicksCount() : 0) % 600, now);
      std::vector<SDL_Event> events;
      for (int k = 0; k < 4; ++k)
        if (now[k] != was[k]) events.push_back(Key(codes[k], syms[k], now[k]));
      std::copy(now, now + 4, was);
      input_->BeginFrame();
      for (const SDL_Event& e : events) input_->HandleEvent(e);
      input_->Update(1 / 60.0f);
      runtime_.Frame();
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false), Key(SDL_SCANCODE_D, SDLK_d, false)});
    ASSERT_TRUE(result && result->Shown());
    Ptr<wire::DriftRealtimeResult> answer = game->DriftRealtimeResult();
    ASSERT_TRUE(answer && answer->RaceDetails());
    Note("winner", answer->Win() ? 1 : 0);
    Note("draw", answer->Draw() ? 1 : 0);
    Note("own_score", answer->RaceDetails()->TotalScore());
    Note("opponent_score",
         answer->OpponentRaceDetails() ? answer->OpponentRaceDetails()->TotalScore() : -1);
    Note("opponent_gone", goneAtEnd ? 1 : 0);
    Note("rival_m", static_cast<int>(rivalMoved));
    Note("league_active", answer->HasLeagueScoreBefore() && answer->HasLeagueScoreNow() ? 1 : 0);
    Note("league_before", answer->LeagueScoreBefore());
    Note("league_after", answer->LeagueScoreNow());
    Note("league_completed", answer->LeagueCompleted() ? 1 : 0);
    // The result's score is the event's active league's score now.
    Ptr<wire::DriftRealtime> event = game->DriftRealtimeEvent();
    ASSERT_TRUE(event && event->ActiveLeague());
    EXPECT_EQ(event->ActiveLeague()->Score(), answer->LeagueScoreNow());
    NoteRaceTally();
    ClaimLeague(League(*game, true));
    if (HasFatalFailure()) return;
    Note("done", 1);
  }

  // The races the player ran and won, summed over the profile's cars as a short profile shows
  // them ("races_run", "races_won").
  void NoteRaceTally() {
    int run = 0, won = 0;
    if (const auto& ratios = DependencyInjector::Resolve<Settings>()->Profile()->CarWinRatio())
      for (const auto& [car, ratio] : *ratios)
        if (ratio) {
          run += ratio->TotalRaces();
          won += ratio->WonRaces();
        }
    Note("races_run", run);
    Note("races_won", won);
  }

  // The profile's ratings after the race: the racing car's ("car_rating"), the best of its class
  // levels ("best_rating", -1 without one) and of all ("best_overall", -1 without one).
  void NoteRatings() {
    const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
    Note("car_rating", profile->GetRating(profile->PlayerCars->CurrentCar()->Id())->Rating());
    int best = -1;
    if (const auto& ratings = profile->BestRatings())
      for (const auto& [level, rating] : *ratings)
        if (rating) best = std::max(best, rating->Rating());
    Note("best_rating", best);
    const auto& overall = profile->BestLeagueLevelRating();
    Note("best_overall", overall ? overall->Rating() : -1);
  }
  // The rival's rating after the race, as the result's card shows it ("opponent_rating", -1
  // without one).
  void NoteOpponentRating(const FullStatistics& opponent) {
    Note("opponent_rating", opponent.Rating ? opponent.Rating->Rating() : -1);
  }

  std::string mode_, out_;
  Ptr<NetworkConnector> link_;
  Ptr<Object> pacer_;
  std::unique_ptr<SharedClock> clock_;
  Ptr<PhysicsWorld> world_;
  std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

TEST_F(RealtimeMatchClient, DISABLED_RacesTheMatchTheServerFinds) {
  SignIn();
  if (HasFatalFailure()) return;
  if (mode_ == "drift") {
    RaceDrift();
  } else {
    RaceDrag();
  }
}

// ------------------------------------------------------------------------------------------------
// The match test.

class Player {
 public:
  // `slot` is the client's place on the shared clock in `dir`: 0 or 1.
  Player(const TestServer& server, const std::string& mode, const fs::path& dir,
         const std::string& name, int slot)
      : out_(dir / (name + ".txt")), log_(dir / (name + ".log")) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("STREVO_MATCH_DEPLOYMENT=" + server.DeploymentFile().string());
    env.push_back("STREVO_MATCH_HOST=127.0.0.1:" + std::to_string(server.Port()));
    env.push_back("STREVO_MATCH_MODE=" + mode);
    env.push_back("STREVO_MATCH_OUT=" + out_.string());
    env.push_back("STREVO_MATCH_CLOCK=" + (dir / "clock").string());
    env.push_back("STREVO_MATCH_SLOT=" + std::to_string(slot));
    std::vector<std::string> args = {
        "/proc/self/exe", "--gtest_also_run_disabled_tests",
        "--gtest_filter=RealtimeMatchClient.DISABLED_RacesTheMatchTheServerFinds"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = 0;
    argv[0] = self;
    if (posix_spawn(&pid_, self, &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Player() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits for the process to end; true when its test passed.
  bool Wait() {
    int status = 0;
    for (int i = 0; i < 240 * 10; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool Racing(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (Report()["racing"] == "1") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  ::Report Report() const { return ReadReport(out_); }
  // The end of the client's log, for a failure's message.
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    return all.substr(all.size() > 6000 ? all.size() - 6000 : 0);
  }

 private:
  fs::path out_, log_;
  pid_t pid_ = -1;
};

class RealtimeMatchProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Role("STREVO_MATCH_DEPLOYMENT").empty()) GTEST_SKIP() << "this process is a client";
    char pattern[] = "/tmp/strevo-match-XXXXXX";
    dir_ = mkdtemp(pattern);
    server_ = std::make_unique<TestServer>(TestServer::Options{.records = true});
    // Most of these tests follow a league to its end and its prize: one race ends it.
    server_->Control("league_races 1");
    SharedClock::Create(dir_ / "clock");
  }
  void TearDown() override {
    server_.reset();
    std::error_code ignored;
    // The clients' logs stay for a failure.
    if (HasFailure()) {
      std::cout << "the clients' logs: " << dir_ << '\n';
    } else if (!dir_.empty()) {
      fs::remove_all(dir_, ignored);
    }
  }

  // Both players' reports once both have ended.
  std::pair<Report, Report> Race(const std::string& mode) {
    SharedClock::Create(dir_ / "clock");
    Player a(*server_, mode, dir_, mode + "-a", 0), b(*server_, mode, dir_, mode + "-b", 1);
    const bool aPassed = a.Wait(), bPassed = b.Wait();
    EXPECT_TRUE(aPassed) << a.Log();
    EXPECT_TRUE(bPassed) << b.Log();
    return {a.Report(), b.Report()};
  }

  fs::path dir_;
  std::unique_ptr<TestServer> server_;
};

// Both see one match and one result: the winner of one is the loser of the other, and each
// shows the other's run as the other ran it.
// The test server's league is cut to one race long: the race completed it with the points of its
// outcome (a win 30, a draw 20, a loss 10), which reach the upper division (20 and more) or not,
// and the lobby sync after a drag race, or the claim after a drift race, paid that division's
// prize (1000 or 300) with the changed profile.
void ExpectLeagueCompleted(const Report& r) {
  const bool win = r.at("winner") == "1";
  const bool draw =
      r.count("draw") ? r.at("draw") == "1" : !win && r.at("own_ms") == r.at("opponent_ms");
  EXPECT_EQ(r.at("league_active"), "1");
  EXPECT_EQ(r.at("league_before"), "0");
  EXPECT_EQ(r.at("league_after"), win ? "30" : draw ? "20" : "10");
  EXPECT_EQ(r.at("league_completed"), "1");
  EXPECT_EQ(r.at("league_place"), win || draw ? "1" : "0");
  EXPECT_EQ(r.at("league_prize"), win || draw ? "1000" : "300");
  EXPECT_EQ(r.at("league_profile"), "1");
}

// Both calls put each player's half of the bank at stake; the race pays the winner the bank less
// its tenth (the other's stake won, with the fee off it), gives a dead heat its stake back and
// leaves a loser without it. The rewards show that, row by row, with a total of what the wallet
// moved by.
void ExpectStakesSettled(const Report& a, const Report& b) {
  const int bank = std::stoi(a.at("bank")), stake = bank / 2, fee = bank / 10;
  for (const Report* r : {&a, &b}) {
    const bool win = r->at("winner") == "1";
    const bool draw = !win && r->at("own_ms") == r->at("opponent_ms");
    const int moved = win ? stake - fee : draw ? 0 : -stake;
    EXPECT_EQ(std::stoi(r->at("stake")), win || draw ? stake : -stake) << "the rewards' stake row";
    EXPECT_EQ(std::stoi(r->at("fee")), win ? -fee : 0) << "the rewards' bank fee";
    EXPECT_EQ(std::stoi(r->at("stake_total")), moved) << "the rewards' total";
    EXPECT_EQ(std::stoi(r->at("funds_after")) - std::stoi(r->at("funds_before")), moved)
        << "the wallet";
  }
}

// A live race counts in the tally of races run and won with the player's car, as every race
// run in the own car does: the rival's short profile sums it as RACES WON.
void ExpectRaceCounted(const Report& r) {
  EXPECT_EQ(r.at("races_run"), "1") << "the race is missing from the tally";
  EXPECT_EQ(r.at("races_won"), r.at("winner"));
}

void ExpectOneDragResult(const Report& a, const Report& b) {
  ASSERT_EQ(a.count("done") + b.count("done"), 2u);
  EXPECT_EQ(a.at("token"), b.at("token"));
  EXPECT_NE(a.at("user"), b.at("user"));
  EXPECT_EQ(a.at("bank"), b.at("bank"));
  // Two equal times are a draw, which neither wins.
  if (a.at("own_ms") == b.at("own_ms")) {
    EXPECT_EQ(a.at("winner") + b.at("winner"), "00");
  } else {
    EXPECT_NE(a.at("winner"), b.at("winner"));
  }
  EXPECT_EQ(a.at("own_ms"), b.at("opponent_ms"));
  EXPECT_EQ(b.at("own_ms"), a.at("opponent_ms"));
  EXPECT_EQ(a.at("opponent_gone"), "0");
  EXPECT_EQ(b.at("opponent_gone"), "0");
  // Each saw the other's car go down the strip.
  EXPECT_GT(std::stoi(a.at("ghost_m")), 100);
  EXPECT_GT(std::stoi(b.at("ghost_m")), 100);
  ExpectLeagueCompleted(a);
  ExpectLeagueCompleted(b);
  ExpectRaceCounted(a);
  ExpectRaceCounted(b);
  EXPECT_EQ(a.at("league_renewed"), "1");
  EXPECT_EQ(b.at("league_renewed"), "1");
  ExpectStakesSettled(a, b);
}

TEST_F(RealtimeMatchProcessesTest, TwoClientsRaceADragAndADriftRaceAndSeeOneResult) {
  {
    SCOPED_TRACE("drag");
    auto [a, b] = Race("drag");
    ExpectOneDragResult(a, b);
    EXPECT_EQ(a.at("tunnelled"), "0");
  }
  {
    SCOPED_TRACE("drift");
    auto [a, b] = Race("drift");
    ASSERT_EQ(a.count("done") + b.count("done"), 2u);
    EXPECT_EQ(a.at("token"), b.at("token"));
    EXPECT_EQ(a.at("own_score"), b.at("opponent_score"));
    EXPECT_EQ(b.at("own_score"), a.at("opponent_score"));
    EXPECT_EQ(a.at("draw"), b.at("draw"));
    if (a.at("draw") == "0") EXPECT_NE(a.at("winner"), b.at("winner"));
    ExpectLeagueCompleted(a);
    ExpectLeagueCompleted(b);
    ExpectRaceCounted(a);
    ExpectRaceCounted(b);
    // Both saw the other's car drive: on one clock they start together, and a client's link
    // closes only as its own run ends.
    EXPECT_GT(std::stoi(a.at("rival_m")), 10);
    EXPECT_GT(std::stoi(b.at("rival_m")), 10);
    // The race the server sent holds every ring of the track's scene, as an offline one does.
    Ptr<wire::DriftScene> scene =
        DriftTracks::CreateScene(*DriftTracks::LayoutOf(wire::RaceTrack::DockDay));
    ASSERT_TRUE(scene && scene->BonusPoints() && !scene->BonusPoints()->empty());
    const std::string rings = std::to_string(scene->BonusPoints()->size());
    EXPECT_EQ(a.at("rings"), rings);
    EXPECT_EQ(b.at("rings"), rings);
  }
}

// A league runs its day, however soon a player races in it: the race counts in the league,
// which stays active to the end it gave, with no prize yet and no finished league to show.
TEST_F(RealtimeMatchProcessesTest, ARaceCountsInALeagueThatRunsOnToItsEnd) {
  server_->Control("league_races time");
  auto [a, b] = Race("drag-league-runs");
  ASSERT_EQ(a.count("done") + b.count("done"), 2u);
  for (const Report* r : {&a, &b}) {
    const bool win = r->at("winner") == "1";
    const bool draw = !win && r->at("own_ms") == r->at("opponent_ms");
    EXPECT_EQ(r->at("league_active"), "1");
    EXPECT_EQ(r->at("league_after"), win ? "30" : draw ? "20" : "10");
    EXPECT_EQ(r->at("league_completed"), "0") << "one race finished a league of a day";
    EXPECT_EQ(r->at("league_runs"), "1");
    // The live race rates the car: a win raises it, a loss takes nothing below the start; the
    // profile's best ratings, which its page shows, follow.
    const std::string rating = win ? "10" : "0";
    EXPECT_EQ(r->at("car_rating"), rating);
    EXPECT_EQ(r->at("best_rating"), rating) << "the profile holds no best rating of the class";
    EXPECT_EQ(r->at("best_overall"), rating);
  }
  // Each result's card rates the rival as the rival's own profile does.
  EXPECT_EQ(a.at("opponent_rating"), b.at("car_rating")) << "no rival rating came";
  EXPECT_EQ(b.at("opponent_rating"), a.at("car_rating")) << "no rival rating came";
}

// No direct introduction: the two fall back to the relay, which loses every 10th datagram,
// sends every 7th twice and holds every 5th for 40 ms. The race and its result are the same.
TEST_F(RealtimeMatchProcessesTest, ALossyRelayedLinkStillGivesBothOneResult) {
  for (const char* command :
       {"relay direct off", "relay drop 10", "relay repeat 7", "relay delay 5 40"})
    server_->Control(command);
  auto [a, b] = Race("drag");
  ExpectOneDragResult(a, b);
  EXPECT_EQ(a.at("tunnelled"), "1");
  const nlohmann::json relay = server_->Control("relay stats");
  EXPECT_GT(relay["dropped"].get<int>(), 10);
  EXPECT_GT(relay["repeated"].get<int>(), 10);
  EXPECT_GT(relay["delayed"].get<int>(), 10);
}

// A relay losing every third datagram of each sender: the handshake's acknowledgement is the
// third datagram of each resend round when resends start at half a second, so the link only
// comes up when they start at the connector's own resend time. Both reach the race over the
// relay; so much loss may still cost the link during the race, which is not held here.
TEST_F(RealtimeMatchProcessesTest, ARelayLosingEveryThirdDatagramStillLinksBoth) {
  for (const char* command : {"relay direct off", "relay drop 3"}) server_->Control(command);
  auto [a, b] = Race("drag");
  ASSERT_EQ(a.count("done") + b.count("done"), 2u) << "a link never came up";
  EXPECT_EQ(a.at("tunnelled"), "1");
  EXPECT_EQ(b.at("tunnelled"), "1");
  EXPECT_EQ(a.at("racing"), "1");
  EXPECT_EQ(b.at("racing"), "1");
  EXPECT_EQ(a.at("bank"), b.at("bank"));
  EXPECT_GT(server_->Control("relay stats")["dropped"].get<int>(), 10);
}

// One client is killed once the race runs: the other is told the opponent is gone, races on
// alone to the line and is given the win, as the server counts the lost one's run as none.
TEST_F(RealtimeMatchProcessesTest, AClientKilledInMidRaceLeavesTheOtherToFinishAndWin) {
  Player a(*server_, "drag", dir_, "a", 0), b(*server_, "drag", dir_, "b", 1);
  ASSERT_TRUE(b.Racing(120)) << b.Log();
  b.Kill();
  ASSERT_TRUE(a.Wait()) << a.Log();
  const Report report = a.Report();
  EXPECT_EQ(report.at("opponent_gone"), "1");
  EXPECT_EQ(report.at("winner"), "1");
  ExpectLeagueCompleted(report);
}

// The server's drift start points are the track's own: the host on the scene's first start
// point, the guest on the centre line twelve metres ahead of it, as the game places a rival.
class ServerDriftPointsTest : public race::testing::RaceSceneTest {};

TEST_F(ServerDriftPointsTest, AreTheTracksOwnStartPoints) {
  std::ifstream in(TestServer::Folder() / "drift_points.json");
  const nlohmann::json points = nlohmann::json::parse(in)["DockDay"];
  Ptr<wire::DriftRaceCarPoint> host = DependencyInjector::Resolve<DriftManager>()->GetCarStartPoint(
      wire::RaceTrack::DockDay, wire::DriftRacePointId::POINT_1);
  ASSERT_NE(host, nullptr);
  Ptr<wire::DriftRaceCarPoint> guest = DriftGhostStart(wire::RaceTrack::DockDay, host, 12);
  ASSERT_NE(guest, nullptr);
  auto json = [](const Ptr<wire::DriftRaceCarPoint>& p) {
    auto q = [](const Ptr<wire::Tuple4Q>& t) {
      nlohmann::json v = nlohmann::json::array();
      v.push_back(t->X());
      v.push_back(t->Y());
      v.push_back(t->Z());
      if (t->HasW()) {
        v.push_back(t->W());
      } else {
        v.push_back(nullptr);
      }
      return v;
    };
    return nlohmann::json{{"id", static_cast<int>(p->Id())},
                          {"position", q(p->Position())},
                          {"euler", q(p->EulerAngles())}};
  };
  EXPECT_EQ(points["host"], json(host)) << json(host).dump();
  EXPECT_EQ(points["guest"], json(guest)) << json(guest).dump();
}

// The server's DockDay scene is the one the game builds for the track: its rings, start and
// respawn points, roads, barriers and out-of-bounds volumes, so that the drift school's rings and
// a live race's bonus points stand where they do offline.
TEST(ServerDriftSceneTest, IsTheTracksOwnScene) {
  std::ifstream in(TestServer::Folder() / "drift_scenes.json");
  ASSERT_TRUE(in) << "no drift_scenes.json";
  const nlohmann::json scenes = nlohmann::json::parse(in);
  Ptr<wire::DriftScene> expected =
      DriftTracks::CreateScene(*DriftTracks::LayoutOf(wire::RaceTrack::DockDay));
  std::string want;
  for (uint8_t b : Serialization::WriteCompactThrift(expected.get())) {
    static const char* digits = "0123456789abcdef";
    want += digits[b >> 4];
    want += digits[b & 15];
  }
  ASSERT_TRUE(scenes.contains("DockDay") && scenes["DockDay"].is_string()) << "wants " << want;
  const std::string text = scenes["DockDay"].get<std::string>();
  wire::Bytes bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  Ptr<wire::DriftScene> scene = Serialization::ReadCompactThrift<wire::DriftScene>(bytes);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->Equals(*expected)) << "wants " << want;
  ASSERT_TRUE(scene->BonusPoints());
  EXPECT_FALSE(scene->BonusPoints()->empty());
}

}  // namespace
