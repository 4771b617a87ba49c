// Offline real-time races: bot matches at once, local answers, and the built-in drift scene and
// scoring constants.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/injector.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "net/opponent_game_wrapper.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world_fixture.h"
#include "offline/races/offline_drift_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_realtime_builders.h"
#include "offline/races/offline_realtime_managers.h"
#include "offline/teams/offline_teams_manager.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "realtime/network_connector.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"
#include "teams/teams_manager.h"
#include "wire/CarClassLevel.h"
#include "wire/CustomizationVariant.h"
#include "wire/DriftConfig.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftScene.h"
#include "wire/EventType.h"
#include "wire/LeagueLevelRating.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetRequestType.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/RealtimeRace.h"
#include "wire/ShortTeam.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/SimpleRealtimeRaceEndResponse.h"
#include "wire/SimpleRealtimeRaceStartResponse.h"
#include "wire/SimpleRealtimeResult.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/serialization.h"

namespace fs = std::filesystem;

namespace {

// Drives the offline race managers through the same injector types and callbacks a live race uses,
// with nothing waiting on a server. Each test resolves a manager, sends a request and reads the
// answer on the next line, so the code relies on every callback having run before the request
// returns. The wallet checks depend on the profile held by Settings, which the managers change in
// place, so balances are set before an exchange is opened or seeded.
class OfflineRealtimeTest : public offline_testing::OfflineWorldTest {
 protected:
  // Built after the base fixture's constructor and destroyed before its destructor, so the runtime
  // never outlives the base part of the fixture. GoogleTest makes a new fixture for each test,
  // which gives each test its own runtime object.
  Runtime runtime_;
};

TEST_F(OfflineRealtimeTest, TheSearchFindsABotAtOnceOnThePoolsTracks) {
  auto search = DependencyInjector::Resolve<DragSearchOpponentManager>();
  auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
  // The cast yields null if the injector bound another implementation, and the assertion then
  // stops the test before any search is sent.
  ASSERT_TRUE(dynamic_cast<OfflineDragSearchOpponentManager*>(search.get()));
  std::vector<wire::RaceTrack> tracks;
  int connected = 0, found = 0;
  for (int i = 0; i < 3; ++i) {
    // The handler is registered anew on each pass, yet the final count must be 3. If registrations
    // piled up, one connection per search would give 1 + 2 + 3 = 6.
    search->SetOnConnected({{search.get(), [&](std::string) { ++connected; }}});
    search->SendSearchOpponentRequest({{search.get(), [&](Ptr<OpponentGameWrapper>) { ++found; }}},
                                      {});
    // The response is read straight after the request with no waiting, so the search must have
    // stored its match before returning.
    tracks.push_back(game->SearchResponse->Race()->RaceTrack());
    EXPECT_TRUE(game->BotRace);
  }
  // The exact list, with SaltLakeV2Day twice, pins both the order and the repeat. A change in how
  // tracks are picked shows up here even if the new tracks are valid ones.
  EXPECT_EQ(tracks, (std::vector<wire::RaceTrack>{wire::RaceTrack::DragStripV2Day,
                                                  wire::RaceTrack::SaltLakeV2Day,
                                                  wire::RaceTrack::SaltLakeV2Day}));
  EXPECT_EQ(found, 3);
  EXPECT_EQ(connected, 3);
  // Checked after all three searches, so a search that started the connector would be caught even
  // if it still delivered a bot.
  EXPECT_FALSE(DependencyInjector::Resolve<NetworkConnector>()->IsRunning());
}

TEST_F(OfflineRealtimeTest, BetsStartAndEndAreAnsweredLocally) {
  auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile);
  using State = wire::RealtimeBetState;
  using Type = wire::RealtimeBetRequestType;
  Ptr<wire::SimpleRealtimeBetResponse> bet;
  // The old answer is cleared first, so a request that gets no reply cannot pass on the previous
  // one. OPPONENT_TURN stands for a missing answer because none of the checks in this test expect
  // that state.
  auto ask = [&](Type type) {
    bet = nullptr;
    game->SendBetRequest(type, "",
                         {{game.get(), [&](Ptr<wire::SimpleRealtimeBetResponse> r) { bet = r; }}});
    return bet && bet->BetStatus() ? bet->BetStatus()->State() : State::OPPONENT_TURN;
  };
  auto* offline = dynamic_cast<OfflineDragRealtimeGameManager*>(game.get());
  ASSERT_TRUE(offline);
  // A player who cannot pay a raise and the bot's answer to it is not offered one: the raise
  // request changes nothing, and the race is for the opening stake alone.
  profile->SetFunds(219);
  profile->SetPremiumFunds(10);
  // The wallet is one cash short on purpose. Going through a raise costs 100 to open, 60 to raise
  // and 60 to meet the bot's raise, 220 in all, and the player holds 219.
  offline->NewExchange();
  EXPECT_EQ(ask(Type::STATUS), State::PLAYER_TURN);
  EXPECT_EQ(bet->BetStatus()->BetRaiseStateCash(),
            wire::RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY);
  EXPECT_FALSE(bet->BetStatus()->HasBetRaiseStateGold());
  // The refused raise leaves the turn with the player and adds nothing to the stake, so the call
  // that follows takes just the opening 100: 219 - 100 = 119.
  EXPECT_EQ(ask(Type::RAISE_CASH), State::PLAYER_TURN);
  EXPECT_EQ(ask(Type::CALL), State::START_RACE);
  EXPECT_EQ(profile->Funds(), 119);
  EXPECT_EQ(profile->PremiumFunds(), 10);
  // Both exchanges run on one manager, so the first race is left before the second is opened. Gold
  // is not set again: it is still the 10 from above, which the later checks count on.
  offline->LeftRace();
  // A new player's exchange is in cash, never in gold he lacks: the first turn offers the cash
  // raise and the race; the raise is met by the bot's, so the panel shows a call of 60 cash;
  // the call starts the race and takes the player's 220 cash, once.
  profile->SetFunds(500);
  offline->NewExchange();
  EXPECT_EQ(ask(Type::STATUS), State::PLAYER_TURN);
  EXPECT_EQ(bet->BetStatus()->BetRaiseStateCash(), wire::RealtimeBetRaiseState::RAISE_POSSIBLE);
  EXPECT_FALSE(bet->BetStatus()->HasBetCall());
  EXPECT_EQ(bet->BetStatus()->Bank()->Cash(), 200);
  EXPECT_EQ(bet->BetStatus()->BetRaise()->Cash(), 60);
  EXPECT_EQ(bet->BetStatus()->BetRaise()->Gold(), 0);
  EXPECT_EQ(ask(Type::RAISE_CASH), State::PLAYER_TURN_OPPONENT_RAISED);
  ASSERT_TRUE(bet->BetStatus()->BetCall());
  EXPECT_EQ(bet->BetStatus()->BetCall()->Cash(), 60);
  EXPECT_EQ(bet->BetStatus()->BetCall()->Gold(), 0);
  // The player has 100 + 60 = 160 on the table and the bot 100 + 60 + 60 = 220, which makes 380.
  // The difference of 60 is the amount to call.
  EXPECT_EQ(bet->BetStatus()->Bank()->Cash(), 380);
  EXPECT_EQ(bet->BetStatus()->PlayerTotalBet()->Cash(), 160);
  EXPECT_EQ(bet->BetStatus()->BetRaiseStateCash(),
            wire::RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY);
  // Timeout is a moment on the server clock, so it can only be checked as later than now.
  // TimeoutDuration, checked after the call, is a length and is compared exactly.
  EXPECT_GT(bet->BetStatus()->Timeout(),
            DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp());
  // Raising only changes the bet. The wallet stays at 500 until the call, so an exchange that has
  // not reached the race has not yet taken the stake.
  EXPECT_EQ(profile->Funds(), 500);
  EXPECT_EQ(ask(Type::CALL), State::START_RACE);
  // The call adds the missing 60, so both sides stand at 220 and the bank at 440. The wallet drops
  // by the player's whole share at this point: 500 - 220 = 280.
  EXPECT_EQ(bet->BetStatus()->Bank()->Cash(), 440);
  EXPECT_FALSE(bet->BetStatus()->HasBetCall());
  EXPECT_EQ(bet->BetStatus()->TimeoutDuration(), 12);
  EXPECT_EQ(profile->Funds(), 280);
  EXPECT_EQ(profile->PremiumFunds(), 10);
  // A repeated call must not charge again. A second deduction would leave 280 - 220 = 60.
  ask(Type::CALL);
  EXPECT_EQ(profile->Funds(), 280);

  int started = 0;
  // No search was sent in this test, so the start has no match to build on and must supply one
  // itself.
  game->SendStartRequest({{game.get(), [&](auto) { ++started; }}}, {});
  EXPECT_EQ(started, 1);
  ASSERT_TRUE(game->SearchResponse);  // made for the start when missing
  EXPECT_EQ(game->SearchResponse->Race()->RaceTrack(), wire::RaceTrack::SaltLakeV2Night);
  Ptr<wire::SimpleRealtimeRaceEndResponse> end;
  // The null first argument stands for the player's missing run. The answer must still carry a
  // full result, including the bot's run, the rating and the fee for the next race.
  game->SendRaceEndRequest(
      nullptr, false, {{game.get(), [&](Ptr<wire::SimpleRealtimeRaceEndResponse> r) { end = r; }}},
      {}, false);
  ASSERT_TRUE(end && end->Result());
  EXPECT_EQ(end->Result()->PlayerRatingNow()->Rating(), 10);
  EXPECT_EQ(end->Result()->BetNewEntryFee()->Cash(), 100);
  // A lost race leaves the win field unset, so code that reads the result has to test for its
  // presence and not only for its value.
  EXPECT_FALSE(end->Result()->HasWin());
  EXPECT_TRUE(end->Result()->RaceDetails());  // the bot's recorded run
  // No run of the player's is no win: the stake is lost and nothing is paid.
  ASSERT_TRUE(end->Result()->Awards() && end->Result()->Awards()->Bet());
  EXPECT_EQ(end->Result()->Awards()->Bet()->Cash(), -220);
  EXPECT_EQ(end->Result()->Awards()->Bet()->Gold(), 0);
  EXPECT_FALSE(end->Result()->Awards()->BetBankFee());
  // The result's total is what the wallet moved by since before the bets: the lost stake.
  EXPECT_EQ(end->Result()->Awards()->TotalFunds(), -220);
  EXPECT_EQ(end->Result()->Awards()->OriginalFunds(), 0);
  // The stake left the wallet at the call, so the -220 in the awards is a report and not a second
  // charge. Funds must read 280 both before and after the race end.
  EXPECT_EQ(profile->Funds(), 280);
  EXPECT_EQ(profile->PremiumFunds(), 10);
}

// The price the live race names is the price it takes: the drag card's entry fee is the stake
// each side opens the exchange with, the race called at once takes exactly that from the wallet,
// and the new search the panel and the result offer costs the same.
TEST_F(OfflineRealtimeTest, ALiveRaceTakesTheEntryFeeItsCardShows) {
  auto events = Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  auto model = New<GameEventModel>();
  model->EventType = wire::EventType::REALTIME_BET;
  // The event has to be prepared before its bet response is read, since the fee below comes from
  // that response.
  events->PrepareGameEvent(model, {});
  ASSERT_TRUE(events->RealtimeBetResponse() && events->RealtimeBetResponse()->BetEntryFee());
  // The fee is taken from the card and not written as a number, so the checks below compare the
  // card, the exchange and the result with each other and still hold if the fee changes.
  const int fee = events->RealtimeBetResponse()->BetEntryFee()->Cash();
  ASSERT_GT(fee, 0);
  auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
  auto* offline = dynamic_cast<OfflineDragRealtimeGameManager*>(game.get());
  ASSERT_TRUE(offline);
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->SetFunds(1000);
  Ptr<wire::SimpleRealtimeBetResponse> bet;
  // Returns the status itself, or null when no answer came, so the callers assert on it before
  // reading any field.
  auto ask = [&](wire::RealtimeBetRequestType type) {
    bet = nullptr;
    game->SendBetRequest(type, "",
                         {{game.get(), [&](Ptr<wire::SimpleRealtimeBetResponse> r) { bet = r; }}});
    return bet ? bet->BetStatus() : nullptr;
  };
  offline->NewExchange();
  Ptr<wire::RealtimeBetStatus> status = ask(wire::RealtimeBetRequestType::STATUS);
  ASSERT_TRUE(status && status->PlayerTotalBet() && status->PlayerEntryFee() && status->Bank());
  EXPECT_EQ(status->PlayerTotalBet()->Cash(), fee);
  EXPECT_EQ(status->Bank()->Cash(), 2 * fee);
  EXPECT_EQ(status->PlayerEntryFee()->Cash(), fee);
  // Calling without a raise keeps the stake at the opening bet. With the 100 used by the exchange
  // in the test above, the wallet would go from 1000 to 900.
  status = ask(wire::RealtimeBetRequestType::CALL);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->State(), wire::RealtimeBetState::START_RACE);
  EXPECT_EQ(profile->Funds(), 1000 - fee);
  Ptr<wire::SimpleRealtimeRaceEndResponse> end;
  game->SendRaceEndRequest(
      nullptr, false, {{game.get(), [&](Ptr<wire::SimpleRealtimeRaceEndResponse> r) { end = r; }}},
      {}, false);
  ASSERT_TRUE(end && end->Result() && end->Result()->BetNewEntryFee());
  EXPECT_EQ(end->Result()->BetNewEntryFee()->Cash(), fee);
}

// A bet that ends in a fold moves its money once: the player's fold on a raised turn is answered
// as the fold and loses the bet on the table (never more than the player holds); an opponent's
// fold pays the prize, the bank less its fee.
TEST_F(OfflineRealtimeTest, AFoldLosesThePlayersBetAndAnOpponentsFoldPaysThePrize) {
  using State = wire::RealtimeBetState;
  auto base = DependencyInjector::Resolve<DragRealtimeGameManager>();
  auto* game = dynamic_cast<OfflineDragRealtimeGameManager*>(base.get());
  ASSERT_NE(game, nullptr);
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile);
  auto bet = [](int cash, int gold) {
    auto b = New<wire::RealtimeBet>();
    b->SetCash(cash);
    b->SetGold(gold);
    return b;
  };
  Ptr<wire::SimpleRealtimeBetResponse> answer;
  // START_RACE stands for a missing answer here, since every case below ends in a fold and a lost
  // reply would therefore fail the comparison.
  auto ask = [&](wire::RealtimeBetRequestType type) {
    answer = nullptr;
    game->SendBetRequest(type, "",
                         {{game, [&](Ptr<wire::SimpleRealtimeBetResponse> r) { answer = r; }}});
    return answer && answer->BetStatus() ? answer->BetStatus()->State() : State::START_RACE;
  };
  // One row gives the state put into the exchange, the request sent to it, the wallet before, and
  // the state and wallet expected after.
  struct Case {
    const char* name;
    State seeded;
    wire::RealtimeBetRequestType request;
    int funds, premiumFunds;
    State answered;
    int fundsAfter, premiumFundsAfter;
  };
  using Type = wire::RealtimeBetRequestType;
  // The bet is 200 cash and 8 gold, so a fold takes 1000 to 800 and 50 to 42. With 150 and 5 left,
  // both balances stop at 0 and do not go negative. The opponent's fold adds the prize of 380 and
  // 10, giving 1380 and 60.
  const Case cases[] = {
      {"the player folds on a raised turn", State::PLAYER_TURN_OPPONENT_RAISED, Type::FOLD, 1000,
       50, State::PLAYER_FOLDED, 800, 42},
      {"the turn runs out into the player's fold", State::PLAYER_FOLDED, Type::FOLD, 1000, 50,
       State::PLAYER_FOLDED, 800, 42},
      {"a fold with less than the bet left", State::PLAYER_FOLDED, Type::FOLD, 150, 5,
       State::PLAYER_FOLDED, 0, 0},
      {"the opponent folds", State::OPPONENT_FOLDED, Type::STATUS, 1000, 50, State::OPPONENT_FOLDED,
       1380, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile->SetFunds(c.funds);
    profile->SetPremiumFunds(c.premiumFunds);
    // The prize agrees with the bank less its fee: 400 - 20 = 380 cash and 10 - 0 = 10 gold. The
    // open call of 10 gold must not be charged on a fold, or the first row would end at 32 gold
    // and not 42.
    OfflineDragRealtimeGameManager::BetPreset preset;
    preset.state = c.seeded;
    preset.playerTotal = bet(200, 8);
    preset.prize = bet(380, 10);
    preset.bank = bet(400, 10);
    preset.bankFee = bet(20, 0);
    preset.call = bet(0, 10);
    // The manager is shared by all rows, so seeding a bet must also make it payable again.
    // Otherwise the second row would count as already settled by the first, and its wallet would
    // not move.
    game->SetBetResponse(preset);
    EXPECT_EQ(ask(c.request), c.answered);
    EXPECT_EQ(profile->Funds(), c.fundsAfter);
    EXPECT_EQ(profile->PremiumFunds(), c.premiumFundsAfter);
    // The answer must bring a profile along with the final state, not just the bet status.
    ASSERT_TRUE(answer && answer->Profile());
    // Asked again, the same ending moves nothing more.
    EXPECT_EQ(ask(Type::STATUS), c.answered);
    EXPECT_EQ(profile->Funds(), c.fundsAfter);
    EXPECT_EQ(profile->PremiumFunds(), c.premiumFundsAfter);
  }
  // Nothing is staked by a fold: the race that never ran has nothing to settle.
  EXPECT_EQ(game->Stake(), nullptr);
}

TEST_F(OfflineRealtimeTest, TheDriftMatchUsesTheBuiltInSceneAndConstants) {
  auto drift = DependencyInjector::Resolve<DriftManager>();
  ASSERT_TRUE(dynamic_cast<OfflineDriftManager*>(drift.get()));
  // POINT_2 is asked for and POINT_1 comes back, so callers cannot assume that the returned point
  // has the id they requested.
  auto start = drift->GetCarStartPoint(wire::RaceTrack::Xmas, wire::DriftRacePointId::POINT_2);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Id(), wire::DriftRacePointId::POINT_1);
  auto config = drift->RaceConfig();
  ASSERT_TRUE(config);
  struct Want {
    int32_t got, want;
  };
  // A failure prints two numbers without the setting's name. The expected values all differ, so
  // the wanted number is enough to find the row.
  for (auto [got, want] :
       {Want{config->DriftMinCarSpeed(), 15000}, Want{config->DriftHighSpeed(), 38889},
        Want{config->FlightMinCarSpeed(), 10000}, Want{config->DriftScoreCarSpeedMultiplier(), 3},
        Want{config->DriftScoreAngleMultiplier(), 5000},
        Want{config->DriftProximityClippingPoint(), 10},
        Want{config->DriftMinScoreMultiplierTime(), 500},
        Want{config->FlightScoreMultiplier(), 800}, Want{config->DriftSlipAngle(), 89}}) {
    EXPECT_EQ(got, want);
  }
  auto game = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  // The match is there without a search having been sent. Its race time of 60 is the built-in
  // value, which the recorded replay test replaces with 45.
  ASSERT_TRUE(game->SearchResponse() && game->SearchResponse()->Race());
  EXPECT_EQ(game->SearchResponse()->Race()->RaceTime(), 60);
  ASSERT_TRUE(game->DriftReplayRaceData());
  // The replay must hold its own race object, so that changes to the match's race do not reach the
  // replay data.
  EXPECT_NE(game->DriftReplayRaceData()->DriftRealtimeRace(), game->SearchResponse()->Race());
}

// The live drift league adds up: each race's result counts from the score the league stands at,
// the league keeps the sum, and its division follows the points.
TEST_F(OfflineRealtimeTest, DriftLeagueRacesAddUpTheirPoints) {
  auto game = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  auto* offline = dynamic_cast<OfflineDriftRealtimeGameManager*>(game.get());
  ASSERT_NE(offline, nullptr);
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  // The event is placed on the profile before any race ends. The league pointer taken from it is
  // kept, so the final checks also require the manager to update that same league in place.
  profile->DriftRealtime = offline->CreateEvent();
  const Ptr<wire::RealtimeLeague> league = profile->DriftRealtime->ActiveLeague();
  ASSERT_TRUE(league && league->Places() && league->Places()->Count() > 1);
  const int32_t second = (*league->Places())[1]->Score();
  ASSERT_GT(second, 0);
  // The score starts exactly one race short of the entry at index 1, as each race is expected to
  // add 10. If that entry stood at 100, the league would go 90, 100, 110 and move from place 0 to
  // place 1.
  league->SetScore(second - 10);
  league->SetPlace(0);
  std::vector<std::pair<int32_t, int32_t>> scores;
  for (int race = 0; race < 2; ++race) {
    game->SendRaceEndRequest("t", New<wire::DriftRaceDetails>(),
                             {{game,
                               [&](Ptr<wire::DriftRealtimeRaceEndResponse> r) {
                                 // Storing a pair per answer also checks the number of callbacks:
                                 // a missing or doubled one changes the length of the vector and
                                 // fails the comparison.
                                 scores.emplace_back(r->Result()->LeagueScoreBefore(),
                                                     r->Result()->LeagueScoreNow());
                               }}},
                             {});
  }
  const std::vector<std::pair<int32_t, int32_t>> want = {{second - 10, second},
                                                         {second, second + 10}};
  EXPECT_EQ(scores, want);
  EXPECT_EQ(league->Score(), second + 10);
  EXPECT_EQ(league->Place(), 1);
}

TEST_F(OfflineRealtimeTest, ARecordedDriftSceneAndReplayBecomeTheDriftMatch) {
  // The resource root is static state that outlives this test's objects, so the old value is kept
  // and put back once the recordings are loaded.
  const fs::path previousRoot = Resources::Root();
  Resources::SetRoot(folder_ / "assets");
  fs::create_directories(folder_ / "assets");
  // Binary mode keeps the bytes unchanged on platforms that translate line ends. The stream is a
  // temporary that closes at the end of the statement, so the file is complete before a loader
  // opens it.
  auto write = [&](const std::string& name, const Ptr<wire::Record>& record) {
    wire::Bytes bytes = Serialization::WriteCompactThrift(record);
    std::ofstream(folder_ / "assets" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  // Only std::invalid_argument with exactly this text passes. The text tells which of the two
  // recordings was missing, and that is how the order of loading is checked.
  auto expectFailure = [&](const char* message) {
    try {
      DependencyInjector::Resolve<OfflineRealtimeBuilders>()->LoadDriftReplayThrift(
          wire::RaceTrack::DockDay);
      ADD_FAILURE() << "no failure for " << message;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  };
  expectFailure("scene empty DockDay");

  auto scene = New<wire::DriftScene>();
  auto points = New<List<Ptr<wire::DriftRaceBonusPoint>>>();
  // The bonus points are left blank because only their number is checked later.
  for (int i = 0; i < 3; ++i) points->Add(New<wire::DriftRaceBonusPoint>());
  scene->SetBonusPoints(points);
  auto starts = New<List<Ptr<wire::DriftRaceCarPoint>>>();
  // This point is kept in starts, so the one served at the end can be compared with it field by
  // field.
  starts->Add(OfflineDriftManager::CreateCarPoint(wire::DriftRacePointId::POINT_1, 4, 0, 9));
  scene->SetCarStartPoints(starts);
  write("DockDay-Scene-Performance", scene);
  // The scene is taken before the replay is looked for.
  expectFailure("replay empty DockDay");
  auto settings = DependencyInjector::Resolve<Settings>();
  // The load has just failed on the replay, yet the scene must already be in the settings. A
  // failed load therefore keeps the part it had read.
  ASSERT_TRUE(settings->DriftConfig && settings->DriftConfig->Scenes());

  auto race = New<wire::DriftRealtimeRace>();
  race->SetRaceTime(45);
  auto opponent = New<wire::DriftOpponentGame>();
  opponent->SetOpponentCar(New<wire::OpponentCar>());
  // The recorded car id is a marker: the match must show -1 in its place, so the id from the
  // recording is not passed on to the opponent.
  opponent->OpponentCar()->SetCarId(77);
  race->SetOpponent(opponent);
  auto replay = New<wire::DriftReplayRaceData>();
  replay->SetDriftRealtimeRace(race);
  write("DockDay-Replay-Performance", replay);
  DependencyInjector::Resolve<OfflineRealtimeBuilders>()->LoadDriftReplayThrift(
      wire::RaceTrack::DockDay);
  Resources::SetRoot(previousRoot);

  // The root has been restored by now, so the match must come from what the load kept in memory
  // and not from the asset files.
  auto game = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  ASSERT_TRUE(game->SearchResponse() && game->SearchResponse()->Race());
  const auto& matched = game->SearchResponse()->Race();
  EXPECT_EQ(matched->RaceTime(), 45);
  EXPECT_EQ(matched->Opponent()->OpponentCar()->CarId(), -1);
  ASSERT_TRUE(matched->BonusPoints());
  // The replay's race was written without bonus points, so these three can only come from the
  // scene. The match is put together from both recordings.
  EXPECT_EQ(matched->BonusPoints()->Count(), 3);
  auto start = DependencyInjector::Resolve<DriftManager>()->GetCarStartPoint(
      wire::RaceTrack::DockDay, wire::DriftRacePointId::POINT_1);
  ASSERT_TRUE(start);
  // The scene went through serialization, so the start point is a different object and has to be
  // compared by value.
  EXPECT_TRUE(start->Equals(*(*starts)[0])) << "the start point is the recorded scene's";
}

}  // namespace

namespace {

// Adds nothing to the fixture. It gives the team tests their own suite name while keeping the
// runtime and the offline world.
class OfflineTeamsTest : public OfflineRealtimeTest {};

TEST_F(OfflineTeamsTest, TeamsAreSearchedCreatedJoinedAndLeftLocally) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  ASSERT_TRUE(dynamic_cast<OfflineTeamsManager*>(teams.get()));
  size_t found = 0;
  // Each search overwrites the count, and a null list counts as no teams.
  auto count = [&](Ptr<List<Ptr<wire::ShortTeam>>> list) { found = list ? list->size() : 0; };
  teams->SearchTeamsByName("", {{teams.get(), count}}, {});
  EXPECT_EQ(found, 9u);
  teams->SearchTeamsByName("Team 1", {{teams.get(), count}}, {});
  EXPECT_EQ(found, 1u);
  auto restriction = New<wire::TeamMemberRestriction>();
  restriction->SetMinLevel(wire::CarClassLevel::D);
  restriction->SetMinPlayerLeague(wire::PlayerLeague::BRONZE);
  restriction->SetMinPlayerLeagueLevel(wire::PlayerLeagueLevel::ONE);
  restriction->SetMinCarPotentialRank(0);
  teams->SearchTeamsFiltered(std::nullopt, std::nullopt, restriction, {{teams.get(), count}}, {});
  EXPECT_EQ(found, 9u);
  // Only the league level differs from the search before, yet the count falls from 9 to 0, so this
  // one field decides the result. The same object is changed in place and goes on to the team
  // creation with the new level.
  restriction->SetMinPlayerLeagueLevel(static_cast<wire::PlayerLeagueLevel>(0));
  teams->SearchTeamsFiltered(std::nullopt, std::nullopt, restriction, {{teams.get(), count}}, {});
  EXPECT_EQ(found, 0u);

  int64_t created = 0;
  // The same name is used twice, and both creations must succeed. The last id of 11 fits the nine
  // teams listed above, followed by 10 and 11.
  for (int i = 0; i < 2; ++i) {
    teams->CreateTeam(nullptr, "Owls", "", wire::TeamType::OPEN, wire::TeamStyle::FUN, restriction,
                      nullptr, {{teams.get(), [&](Ptr<wire::Team> t) { created = t->Id(); }}});
  }
  EXPECT_EQ(created, 11);

  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  int joined = 0;
  // The profile is passed as a raw pointer and stays owned by the local variable. Joining must set
  // both the team id on the profile and the position in its wire record, where the player becomes
  // a plain MEMBER.
  teams->TeamJoin(profile.get(), 3, nullptr, {{teams.get(), [&](Ptr<wire::Team>) { ++joined; }}},
                  {});
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(profile->TeamId(), 3);
  EXPECT_EQ(profile->Thrift()->TeamPosition(), wire::TeamPosition::MEMBER);
  int left = 0;
  teams->TeamLeave(profile.get(), 3, {{teams.get(), [&] { ++left; }}});
  EXPECT_EQ(left, 1);
  // A team id of 0 means no team, so leaving has to reset the id as well as run the callback.
  EXPECT_EQ(profile->TeamId(), 0);
}

}  // namespace
