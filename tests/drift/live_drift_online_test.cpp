// The live drift card reached as a player reaches it against the test game server: the lobby
// sync brings the live drift event only once the player's progress opens the live races, and
// the mode selection's drift card then offers the race with its league and entry bet instead
// of saying that live drift is not available. The stakes of a live drift race that the rival
// never started, as the server settles them, and the points a drift season run is given.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "../net/online_screens_fixture.h"
#include "../net/test_server.h"
#include "car_scene/car_drift_race.h"
#include "cars/car_purchase_manager.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/search_opponent_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/widgets/timer.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeRaceEndRequest.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeRaceStartRequest.h"
#include "wire/DriftRealtimeRaceStartResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentRequest.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftScene.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Operation.h"
#include "wire/PriceCurrency.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RaceAwards.h"
#include "wire/RaceResult.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRequestType.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeLeague.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardRequest.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonRaceEndRequest.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartRequest.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonRaceState.h"
#include "wire/SimpleRealtimeBetRequest.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/Tuple4Q.h"

namespace {

constexpr int kDriftStatus = 139;  // DRIFT_REALTIME_STATUS

class LiveDriftOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player in the lobby in the first free car; with `unlocked`, the live races opened by
  // their progress and the game started again, so that its lobby sync brings what that opens.
  void StartPlayer(bool unlocked) {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TakeFirstCar());
    LobbyOnTop();
    if (!unlocked) return;
    ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                                 " EVENT_GROUP_REALTIME")["ok"]);
    Quit();
    Launch(true);
    ASSERT_TRUE(
        Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
    LobbyOnTop();
  }
  Ptr<wire::DriftRealtime> Event() { return Saves()->Profile()->DriftRealtime; }
  // One request to the server and its answer, or null when it failed.
  template <class Response, class Request>
  Ptr<Response> Ask(wire::Operation operation, Ptr<Request> request) {
    auto owner = New<Object>();
    Ptr<Response> answer;
    bool failed = false;
    Client()->Send<Response>(operation, request,
                             {{Keep{owner}, [&](Ptr<Response> r) { answer = r; }}},
                             Client::FailureHandler{{Keep{owner}, [&](Failure) {
                                                       failed = true;
                                                       return true;
                                                     }}});
    Await([&] { return failed || answer != nullptr; }, 20);
    return answer;
  }
  Ptr<wire::RealtimeBetStatus> Bet(const std::string& token, wire::RealtimeBetRequestType type) {
    auto request = New<wire::SimpleRealtimeBetRequest>();
    request->SetToken(token);
    request->SetType(type);
    auto answer =
        Ask<wire::SimpleRealtimeBetResponse>(wire::Operation::DRIFT_REALTIME_BET, request);
    return answer ? answer->BetStatus() : nullptr;
  }
  // Two new players with the live races open, the rival first, and the player's game the one
  // left running.
  void StartRivalAndPlayer(int64_t& rival, int64_t& player) {
    StartPlayer(true);
    ASSERT_FALSE(HasFatalFailure());
    rival = Saves()->Profile()->Id();
    Quit();
    StartPlayer(true);
    ASSERT_FALSE(HasFatalFailure());
    player = Saves()->Profile()->Id();
  }
  // The player matched with the rival, whose game is gone: the rival hosts and acts first, so
  // the server calls for them once their turn is past its time, and the player's call starts
  // the race. `found` is the match and `status` the bet status that starts the race.
  void MatchAndCall(int64_t rival, Ptr<wire::DriftRealtimeSearchOpponentResponse>& found,
                    Ptr<wire::RealtimeBetStatus>& status) {
    ASSERT_TRUE(server_->Control("rival " + std::to_string(rival) + " drift")["ok"]);
    found = Ask<wire::DriftRealtimeSearchOpponentResponse>(
        wire::Operation::DRIFT_REALTIME_SEARCH_OPPONENT,
        New<wire::DriftRealtimeSearchOpponentRequest>());
    ASSERT_TRUE(found && found->Race()) << "no match with the rival";
    const std::string token = found->Race()->Token();
    status = Bet(token, wire::RealtimeBetRequestType::STATUS);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (status && status->State() == wire::RealtimeBetState::OPPONENT_TURN &&
           std::chrono::steady_clock::now() < until) {
      FramesFor(std::chrono::seconds(1));
      status = Bet(token, wire::RealtimeBetRequestType::STATUS);
    }
    ASSERT_TRUE(status && status->State() == wire::RealtimeBetState::PLAYER_TURN);
    status = Bet(token, wire::RealtimeBetRequestType::CALL);
    ASSERT_TRUE(status && status->State() == wire::RealtimeBetState::START_RACE);
  }
  // A drift season run of the test's making on DockDay: `points` tracking points, the first
  // at the start and each next `metres` further on, the rings taken on the second point.
  static Ptr<wire::DriftRaceDetails> DrivenRun(int points, float metres, int64_t rings, int score,
                                               int32_t checksum) {
    auto run = New<wire::DriftRaceDetails>();
    auto list = New<List<Ptr<wire::DriftRaceTrackingPoint>>>();
    for (int i = 0; i < points; ++i) {
      auto point = New<wire::DriftRaceTrackingPoint>();
      if (i == 1 && rings) point->SetBonusPointIds(rings);
      auto position = New<wire::Tuple4Q>();  // the first absolute, then the step
      position->SetZ(i == 0 ? 0 : static_cast<int64_t>(metres * 65536));
      point->SetCarPosition(position);
      list->Add(point);
    }
    run->SetTrackingPoints(list);
    run->SetTotalScore(score);
    run->SetRaceTrack(wire::RaceTrack::DockDay);
    run->SetVerifiableTrackChecksum(checksum);
    return run;
  }
  // The game's own checksum of DockDay, as the server keeps it.
  static int32_t DockChecksum() {
    std::ifstream in(TestServer::Folder() / "drift_checksums.json");
    return nlohmann::json::parse(in)["DockDay"].get<int32_t>();
  }
  // A drift season race started in the car and ended with the run; null when refused.
  Ptr<wire::SeasonRaceEndResponse> SeasonRun(int64_t car, const Ptr<wire::DriftRaceDetails>& run) {
    auto start = New<wire::SeasonRaceStartRequest>();
    start->SetPlayerCarId(car);
    start->SetDrift(true);
    auto started = Ask<wire::SeasonRaceStartResponse>(wire::Operation::SEASON_RACE_START, start);
    EXPECT_TRUE(started && started->State() && !started->State()->Token().empty());
    if (!started || !started->State()) return nullptr;
    auto end = New<wire::SeasonRaceEndRequest>();
    end->SetPlayerCarId(car);
    end->SetToken(started->State()->Token());
    end->SetDriftRaceDetails(run);
    return Ask<wire::SeasonRaceEndResponse>(wire::Operation::SEASON_RACE_END, end);
  }
  int Funds(int64_t user) {
    return server_->Control("player " + std::to_string(user))["funds"].get<int>();
  }
  // The lobby's events page, its live tile pressed: the mode selection once its drift card
  // has its answer.
  RTMSelectScreen* OpenModes() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    RTMSelectScreen* select = nullptr;
    // A press while the hub still settles can land beside its button: it is pressed again.
    for (int attempt = 0; attempt < 3 && !select; ++attempt) {
      Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4"));
      LobbyTile* tile = nullptr;
      const bool shown = Await(
          [&] {
            SceneObject* o = lobby->GameObject()->FindDeep("EventTile-REALTIME_BET");
            tile = o ? o->GetComponent<LobbyTile>() : nullptr;
            auto* page = tile ? tile->GameObject()->GetComponentInParent<LobbyPage>() : nullptr;
            return page && page == lobby->ActiveLobbyPage() && !tile->IsLoading() &&
                   !tile->IsLocked() && !Client()->Active() && Ui().IsInputEnabled();
          },
          10);
      if (!shown) continue;
      Frames(30);
      Press(tile->GameObject());
      Await(
          [&] {
            select = Ui().GetScreen<RTMSelectScreen>();
            return select && select->Shown() && Ui().IsInputEnabled() && !Client()->Active() &&
                   !select->driftEvent.get()->IsUpdateInProgress();
          },
          10);
    }
    return select;
  }
};

TEST_F(LiveDriftOnlineTest, TheLobbySyncBringsTheDriftEventOnlyOnceTheLiveRacesOpen) {
  StartPlayer(false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Event(), nullptr) << "a player whose live races are closed holds the drift event";
  EXPECT_EQ(Sent(kDriftStatus), 0);
  // The drift races' rules and scenes come to every player: the drift school races with them
  // long before the live races open.
  auto drift = DependencyInjector::Resolve<DriftManager>();
  EXPECT_TRUE(drift->RaceConfig()) << "a new player's sync brought no drift configuration";
  EXPECT_TRUE(drift->GetScene(wire::RaceTrack::DockDay));

  ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                               " EVENT_GROUP_REALTIME")["ok"]);
  Quit();
  Launch(true);
  ASSERT_TRUE(Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
  LobbyOnTop();
  const Ptr<wire::DriftRealtime> event = Event();
  ASSERT_TRUE(event) << "the lobby sync brought no drift event";
  EXPECT_GT(event->EventId(), 0);
  EXPECT_GT(event->LastModified(), 0);
  ASSERT_TRUE(event->EntryFee());
  EXPECT_GT(event->EntryFee()->Cash(), 0);
  ASSERT_TRUE(event->ActiveLeague());
  EXPECT_FALSE(event->ActiveLeague()->HasScore()) << "a league not raced yet has no score";
  // The drift races' rules and scenes are still held, without which no drift race can start.
  drift = DependencyInjector::Resolve<DriftManager>();
  EXPECT_TRUE(drift->RaceConfig()) << "the drift configuration went with the new sync";
  EXPECT_TRUE(drift->GetScene(wire::RaceTrack::DockDay));

  // The next sync sends the version the game holds: the server sends the event again only
  // when it changed, and the game keeps the one it has.
  auto owner = New<Object>();
  Ptr<wire::LobbySyncResponse> answer;
  DependencyInjector::Resolve<LobbyRequestsManager>()->LobbySync(
      {{Keep{owner}, [&](Ptr<wire::LobbySyncResponse> r) { answer = r; }}}, {});
  ASSERT_TRUE(Await([&] { return answer != nullptr; }, 20));
  EXPECT_FALSE(answer->DriftRealtime()) << "the unchanged drift event was sent again";
  EXPECT_EQ(Event(), event);
}

TEST_F(LiveDriftOnlineTest, TheDriftCardOffersTheRaceWithItsLeagueAndBet) {
  StartPlayer(true);
  ASSERT_FALSE(HasFatalFailure());
  RTMSelectScreen* select = OpenModes();
  ASSERT_TRUE(select) << "the live tile opened no mode selection";
  RTMDriftEventElement* card = select->driftEvent.get();
  EXPECT_GE(Sent(kDriftStatus), 1) << "the drift card asked for no status";
  EXPECT_FALSE(card->driftUnavaliableGO->ActiveInHierarchy())
      << "the drift card is covered as unavailable";
  EXPECT_NE(card->bodyText->Text(), "Live drift races are not available right now.");
  EXPECT_EQ(card->leagueName->Text(), "Slide League");
  EXPECT_EQ(card->buttonRacePrice->Text(), "~100");
  EXPECT_TRUE(card->mainButtonGo->ActiveInHierarchy());
  // One status when the card is set up and one for its track timer, which then counts down to
  // the rotation's next track rather than asking again at once.
  FramesFor(std::chrono::seconds(2));
  EXPECT_LE(Sent(kDriftStatus), 2) << "the track timer keeps asking for the status";
  EXPECT_TRUE(card->trackTimerGo->ActiveInHierarchy());
  EXPECT_FALSE(card->trackTimer->GameObject()->GetComponent<UiText>()->Text().empty());
}

}  // namespace

namespace {

// The rival's game left before the race began (it sent no race start), so the race was never
// run: the player who drove it gets a dead heat at once, with the stake returned and a total
// of nothing, and both wallets end as they were before the bets.
TEST_F(LiveDriftOnlineTest, ARaceTheRivalNeverStartedGivesBothStakesBack) {
  int64_t rival = 0, player = 0;
  StartRivalAndPlayer(rival, player);
  ASSERT_FALSE(HasFatalFailure());
  const int rivalBefore = Funds(rival), playerBefore = Funds(player);

  Ptr<wire::DriftRealtimeSearchOpponentResponse> found;
  Ptr<wire::RealtimeBetStatus> status;
  MatchAndCall(rival, found, status);
  ASSERT_FALSE(HasFatalFailure());
  const std::string token = found->Race()->Token();
  const int stake = status->PlayerTotalBet()->Cash();
  EXPECT_EQ(Funds(player), playerBefore - stake);
  EXPECT_EQ(Funds(rival), rivalBefore - stake);

  auto start = New<wire::DriftRealtimeRaceStartRequest>();
  start->SetToken(token);
  ASSERT_TRUE(
      Ask<wire::DriftRealtimeRaceStartResponse>(wire::Operation::DRIFT_REALTIME_RACE_START, start));
  auto end = New<wire::DriftRealtimeRaceEndRequest>();
  end->SetToken(token);
  auto run = New<wire::DriftRaceDetails>();
  run->SetTotalScore(538);
  run->SetRaceTrack(wire::RaceTrack::DockDay);
  run->SetVerifiableTrackChecksum(DockChecksum());
  end->SetRaceDetails(run);
  auto answer =
      Ask<wire::DriftRealtimeRaceEndResponse>(wire::Operation::DRIFT_REALTIME_RACE_END, end);
  ASSERT_TRUE(answer && answer->Result()) << "the result waited for a run that never comes";
  const Ptr<wire::DriftRealtimeResult> result = answer->Result();
  EXPECT_FALSE(result->Win());
  EXPECT_TRUE(result->Draw());
  EXPECT_FALSE(result->LeagueCompleted()) << "a race never run counted in the league";
  ASSERT_TRUE(result->Awards() && result->Awards()->Bet());
  EXPECT_EQ(result->Awards()->Bet()->Cash(), stake) << "the stake returned";
  EXPECT_EQ(result->Awards()->TotalFunds(), 0);
  EXPECT_FALSE(result->Awards()->BetBankFee());
  EXPECT_EQ(Funds(player), playerBefore);
  EXPECT_EQ(Funds(rival), rivalBefore) << "the rival's stake stayed in the bank";
}

// A drift season run keeps the points it reports only where its rings and its tracking points
// can give them: through a ring of the track, or with no ring at all, they stand; through a ring
// the track lacks, interrupted, or without a tracking point past its start, the run scores 0,
// and its awards are the run's fixed prize alone.
TEST_F(LiveDriftOnlineTest, ASeasonRunScoresOnlyWhatItsRingsAndItsRunCanGive) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(server_->Control("drift_season on")["ok"]);
  const int64_t car = Saves()->Profile()->PlayerCars->CurrentCar()->Id();
  const Ptr<wire::DriftScene> scene = DriftTracks::CreateScene(DriftLayout::Dock);
  ASSERT_TRUE(scene->BonusPoints() && scene->BonusPoints()->Count() > 0);
  const int64_t ring = int64_t{1} << (static_cast<int>((*scene->BonusPoints())[0]->Id()) - 1);
  const int64_t noRing = int64_t{1} << 49;  // the last id a run can name; the dock has far fewer
  const int32_t checksum = DockChecksum();
  struct Case {
    const char* what;
    int points;          // tracking points, the start and the end among them
    int64_t rings;       // the rings taken, on the second point
    int score, taken;    // reported, and as the server takes it; -1: refused
    float metres = 6;    // driven between two points, 0.2 s apart
    int32_t offset = 0;  // added to the track's checksum
  } cases[] = {{"through a ring of the track", 40, ring, 4200, 4200},
               {"through no ring", 40, 0, 900, 900},
               {"through a ring the track lacks", 40, noRing, 4200, 0},
               {"interrupted", 40, ring, -1, 0},
               {"never driven", 2, 0, 4200, 0},
               {"standing still", 40, 0, 4200, -1, 0},
               {"faster than its points drive", 40, 0, 60000, -1},
               {"on another track", 40, 0, 900, -1, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int funds = Funds(Saves()->Profile()->Id());
    auto answer =
        SeasonRun(car, DrivenRun(c.points, c.metres, c.rings, c.score, checksum + c.offset));
    if (c.taken < 0) {
      // Refused with RACE_VERIFICATION_FAILED: no result comes, and nothing is paid.
      EXPECT_FALSE(answer);
      EXPECT_EQ(Funds(Saves()->Profile()->Id()), funds);
      continue;
    }
    ASSERT_TRUE(answer && answer->RaceResult());
    EXPECT_EQ(answer->RaceResult()->VerifiedDriftPoints(), c.taken);
    ASSERT_TRUE(answer->RaceResult()->Awards());
    // A fixed 250 and one more for every hundred points.
    EXPECT_EQ(answer->RaceResult()->Awards()->TotalFunds(), 250 + c.taken / 100);
  }
}

// A first run of the stage that scores nothing has still raced it: the player's row of the
// stage's group carries the run's 0 points and its car, where it read as never raced.
TEST_F(LiveDriftOnlineTest, AFirstSeasonRunOfNoPointsStandsOnTheStagesBoard) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(server_->Control("drift_season on")["ok"]);
  const int64_t car = Saves()->Profile()->PlayerCars->CurrentCar()->Id();
  auto ended = SeasonRun(car, DrivenRun(40, 6, 0, 0, DockChecksum()));
  ASSERT_TRUE(ended && ended->RaceResult());
  EXPECT_EQ(ended->RaceResult()->VerifiedDriftPoints(), 0);
  auto request = New<wire::SeasonLeaderboardRequest>();
  request->SetDrift(true);
  auto board = Ask<wire::SeasonLeaderboardResponse>(wire::Operation::SEASON_LEADERBOARD, request);
  ASSERT_TRUE(board && board->Leaderboard() && board->Leaderboard()->Player());
  const Ptr<wire::LeaderboardEntry> me = board->Leaderboard()->Player();
  EXPECT_TRUE(me->HasDriftPoints());
  EXPECT_EQ(me->DriftPoints(), 0);
  EXPECT_TRUE(me->HasCarId());
}

}  // namespace

namespace {

// The back key on the live drift search closes only the search: the player is on the mode
// selection they started it from, as after a drag search.
TEST_F(LiveDriftOnlineTest, TheBackKeyOnTheDriftSearchLeavesThePlayerOnTheModeSelection) {
  StartPlayer(true);
  ASSERT_FALSE(HasFatalFailure());
  RTMSelectScreen* select = OpenModes();
  ASSERT_TRUE(select);
  Press(select->driftEvent.get()->GameObject()->Find("Button"));
  // The live drift presentation comes first the first time; its button goes on to the search.
  SearchOpponentScreen* search = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        search = Ui().GetScreen<SearchOpponentScreen>();
        if (search) return search->Shown() && Ui().IsInputEnabled();
        ScreenController* top = Ui().ActiveScreen();
        if (top && top != select && top->Shown() && Ui().IsInputEnabled()) {
          Frames(15);
          Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
        }
        return false;
      },
      20))
      << "the drift card's race button opened no search";
  Frames(30);
  Escape();
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<SearchOpponentScreen>() == nullptr; }, 10));
  Frames(120);
  ScreenController* top = Ui().ActiveScreen();
  EXPECT_EQ(top, Ui().GetScreen<RTMSelectScreen>())
      << "the back key left the player on " << (top ? top->GameObject()->Name() : "nothing");
  EXPECT_TRUE(top && top->Shown());
}

// The drift card's league button, pressed by the mouse, opens the tables; the player goes on
// there by keys and closes them by the back key. The mode selection then asks the server for its
// cards again, and the keys come back to the button that opened the tables rather than to the
// drag card's race button, even while those cards are still on their way.
TEST_F(LiveDriftOnlineTest, ClosingTheLeagueTablesByKeysGivesTheKeysBackToTheDriftLeagues) {
  StartPlayer(true);
  ASSERT_FALSE(HasFatalFailure());
  RTMSelectScreen* select = OpenModes();
  ASSERT_TRUE(select);
  SceneObject* leagues = select->driftEvent.get()->GameObject()->Find("Footer/Leaderboard");
  ASSERT_NE(leagues, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  Press(leagues);
  RTMLeaderboardScreen* board = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        board = Ui().GetScreen<RTMLeaderboardScreen>();
        return board && board->Shown() && Ui().IsInputEnabled();
      },
      10))
      << "the drift card's league button opened no tables";
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(Await(
      [&] {
        SceneObject* o = input->Selected();
        while (o && o != board->GameObject()) o = o->Parent();
        return o != nullptr;
      },
      5))
      << "the keys did not go into the tables";
  // The cards' answers come late, so the selection is still asking when it shows again.
  ASSERT_TRUE(server_->Control("fault delay 1 3")["ok"]);
  Escape();
  ASSERT_TRUE(Await(
      [&] {
        return !Ui().DoesScreenExist<RTMLeaderboardScreen>() && select->Shown() &&
               Ui().IsInputEnabled() && !Client()->Active() &&
               !select->DragEvent()->IsUpdateInProgress() &&
               !select->driftEvent.get()->IsUpdateInProgress();
      },
      10));
  Frames(60);
  EXPECT_EQ(input->Selected(), leagues)
      << "the keys came back to " << (input->Selected() ? input->Selected()->Name() : "nothing");
}

}  // namespace

namespace {

// A live drift race driven on a track whose barrier was moved under the race reports another
// checksum: the server refuses the end as unverified, the game says so in its alert and shows
// no result, nothing comes back of the stake, and the player is back in the lobby.
TEST_F(LiveDriftOnlineTest, ARefusedLiveDriftEndShowsTheAlertAndPaysNothing) {
  int64_t rival = 0, player = 0;
  StartRivalAndPlayer(rival, player);
  ASSERT_FALSE(HasFatalFailure());
  const int before = Funds(player);

  // Matched with a rival whose game is gone; their turn runs out and the player's call starts
  // the race.
  Ptr<wire::DriftRealtimeSearchOpponentResponse> found;
  Ptr<wire::RealtimeBetStatus> status;
  MatchAndCall(rival, found, status);
  ASSERT_FALSE(HasFatalFailure());
  const int stake = status->PlayerTotalBet()->Cash();
  ASSERT_GT(stake, 0);

  auto game = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  game->GotOpponent(found);
  Ui().LoadRace("RaceDockDay", DriftRealtimeRace::StaticType(), {});
  auto race = [&]() -> DriftRealtimeRace* {
    for (const Ptr<SceneObject>& root : Runtime::Current()->ActiveScene()->Roots())
      if (auto* r = root->GetComponentInChildren<DriftRealtimeRace>(true)) return r;
    return nullptr;
  };
  ASSERT_TRUE(Await([&] { return race() && race()->IsRaceDriving(); }, 90))
      << "the live drift race never ran; the scene is " << Ui().CurrentSceneName();
  SceneObject* barrier = nullptr;
  for (const Ptr<SceneObject>& root : Runtime::Current()->ActiveScene()->Roots())
    if (!barrier) barrier = root->FindDeep("Obstacles_40");
  ASSERT_TRUE(barrier && barrier->Tag() == "DriftHardObstacles");
  barrier->SetPosition(barrier->Position() + glm::vec3(0, 0.5f, 0));

  // The race ends on its clock; the end is refused.
  ASSERT_TRUE(Await([&] { return Ui().GetAlert()->Shown() && Ui().IsInputEnabled(); }, 240))
      << "no alert after the race; the scene is " << Ui().CurrentSceneName();
  EXPECT_EQ(ReadAndCloseAlert(), "This race could not be verified, so it does not count.");
  EXPECT_TRUE(Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60))
      << "the way back ends in " << Ui().CurrentSceneName();
  EXPECT_FALSE(Ui().GetScreen<DriftRaceResultScreenController>() &&
               Ui().GetScreen<DriftRaceResultScreenController>()->Shown())
      << "a result was shown for a refused run";
  EXPECT_EQ(game->DriftRealtimeResult(), nullptr) << "the refused run kept a result";
  EXPECT_EQ(Funds(player), before - stake) << "the refused run was paid";
  EXPECT_EQ(Saves()->Profile()->Funds(), before - stake);
}

}  // namespace
