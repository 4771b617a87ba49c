#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/device/system_tools.h"
#include "events/game_event_manager.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/offline_world_fixture.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/CareerState.h"
#include "wire/Distance.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RaceResult.h"
#include "wire/RaceTimes.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/RatingLadderRaceEndResponse.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonRaceState.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WinRatio.h"

namespace {

using offline_testing::OfflineWorldTest;

class OfflineRaceEndRequestsTest : public OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    requests_ = New<OfflineLobbyRequestsManager>();
    DependencyInjector::InjectObject(*requests_);
  }
  static Ptr<wire::RaceDetails> Details(int32_t ms) {
    auto d = New<wire::RaceDetails>();
    d->SetRaceTime(ms);
    return d;
  }
  Ptr<OfflineLobbyRequestsManager> requests_;
};

// A race's end leaves the player's storage as it was, and an event race adds what it collected:
// no server holds the items offline, so an answer that dropped them would lose them for good.
TEST_F(OfflineRaceEndRequestsTest, RaceEndsKeepTheStorageAndAddWhatTheRaceCollected) {
  auto ids = [&] {
    std::set<int32_t> held;
    if (const auto& items = Record()->InventoryItems())
      for (const auto& item : *items) held.insert(item->Id());
    return held;
  };
  const std::set<int32_t> before = ids();
  ASSERT_EQ(before.size(), 24u);
  auto events = DependencyInjector::Resolve<GameEventManager>();
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"career", [&] { requests_->EndRaceCareer("t", Details(12000), false, false, -1, {}, {}); }},
      {"ladder", [&] { requests_->EndRaceRatingLadder("t", Details(12000), false, {}, {}); }},
      {"car series", [&] { requests_->EndRaceCarSeries("t", Details(12000), false, {}, {}); }},
      {"league",
       [&] { requests_->EndRaceLeagueTournament("t", Details(12000), nullptr, false, {}, {}); }},
  };
  for (const auto& [name, end] : ends) {
    end();
    EXPECT_EQ(ids(), before) << name;
  }
  // An event race's blueprints join the storage under ids of their own.
  auto record = New<wire::Event>();
  record->SetId(-80);
  record->SetType(wire::EventType::TRAINING);
  auto event = New<GameEvent>(record);
  events->OfflineModTimeForTests = 60;  // the rival is far behind: a win, which is paid
  events->EndRace(event, Details(12000), {}, {}, false, false);
  ASSERT_TRUE(event->RaceEndResponse() && event->RaceEndResponse()->Awards());
  const size_t collected =
      event->RaceEndResponse()->Awards()->CollectedInventoryItems()->Items().size();
  ASSERT_GT(collected, 0u);
  const std::set<int32_t> after = ids();
  EXPECT_EQ(after.size(), before.size() + collected);
  EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
  EXPECT_EQ(Record()->InventoryItems()->Items().size(), after.size()) << "ids are unique";
}

// The parts and kits a won career, ladder or season race collected, which its result screen
// lists, join the storage as the server's answer holds them, each part under an id of its own.
TEST_F(OfflineRaceEndRequestsTest, AWonRacesCollectedPartsJoinTheStorage) {
  requests_->OfflineModTimeForTests = 60;  // won by far
  const std::pair<const char*, std::function<Ptr<wire::RaceResult>()>> ends[] = {
      {"career",
       [&] {
         Ptr<wire::RaceResult> got;
         requests_->EndRaceCareer(
             "t", Details(10000), false, false, -1,
             {{requests_, [&](Ptr<wire::CareerRaceEndResponse> r) { got = r->RaceResult(); }}}, {});
         return got;
       }},
      {"ladder",
       [&] {
         Ptr<wire::RaceResult> got;
         requests_->EndRaceRatingLadder(
             "t", Details(10000), false,
             {{requests_,
               [&](Ptr<wire::RatingLadderRaceEndResponse> r) { got = r->RaceResult(); }}},
             {});
         return got;
       }},
      {"season",
       [&] {
         Ptr<wire::RaceResult> got;
         requests_->EndRaceLeagueTournament(
             "t", Details(10000), nullptr, false,
             {{requests_, [&](Ptr<wire::SeasonRaceEndResponse> r) { got = r->RaceResult(); }}}, {});
         return got;
       }},
  };
  // The kits of a kind the storage holds, which the rewards panel counts the race's kits onto.
  auto kits = [&](wire::Consumable kind) {
    int32_t n = 0;
    for (const auto& item : *Record()->InventoryItems())
      if (item && item->HasConsumable() && item->Consumable() == kind) n += item->Amount();
    return n;
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    const size_t before = Record()->InventoryItems()->Items().size();
    std::map<wire::Consumable, int32_t> kitsBefore;
    for (int k = 1; k <= 8; ++k)
      kitsBefore[static_cast<wire::Consumable>(k)] = kits(static_cast<wire::Consumable>(k));
    Ptr<wire::RaceResult> result = end();
    ASSERT_TRUE(result && result->Win() && result->Awards());
    ASSERT_TRUE(result->Awards()->Consumables() && !result->Awards()->Consumables()->empty());
    for (const auto& [kind, amount] : *result->Awards()->Consumables())
      EXPECT_EQ(kits(kind), kitsBefore[kind] + amount) << static_cast<int>(kind);
    const auto& collected = result->Awards()->CollectedInventoryItems();
    ASSERT_TRUE(collected && collected->Count() > 0);
    const auto& held = Record()->InventoryItems()->Items();
    ASSERT_EQ(held.size(), before + collected->Items().size());
    std::set<int32_t> ids;
    for (const auto& item : held) EXPECT_TRUE(ids.insert(item->Id()).second) << item->Id();
    for (size_t i = 0; i < collected->Items().size(); ++i) {
      const auto& stored = held[before + i];
      ASSERT_TRUE(stored->UpgradeBlueprint() && (*collected)[i]->UpgradeBlueprint());
      EXPECT_EQ(stored->UpgradeBlueprint()->Category(),
                (*collected)[i]->UpgradeBlueprint()->Category());
      EXPECT_EQ(stored->UpgradeBlueprint()->PlusPoints(),
                (*collected)[i]->UpgradeBlueprint()->PlusPoints());
    }
  }
}

// A lost race earns nothing: no funds, no parts, no club points, whichever race it was.
TEST_F(OfflineRaceEndRequestsTest, ALostRacePaysNothing) {
  auto events = DependencyInjector::Resolve<GameEventManager>();
  auto record = New<wire::Event>();
  record->SetId(-81);
  record->SetType(wire::EventType::TRAINING);
  auto event = New<GameEvent>(record);
  const std::pair<const char*, std::function<Ptr<wire::RaceAwards>()>> ends[] = {
      {"career",
       [&] {
         Ptr<wire::CareerRaceEndResponse> r;
         requests_->EndRaceCareer("t", Details(14000), false, false, -1,
                                  {{requests_, [&](Ptr<wire::CareerRaceEndResponse> a) { r = a; }}},
                                  {});
         EXPECT_FALSE(r->RaceResult()->Win());
         return r->RaceResult()->Awards();
       }},
      {"ladder",
       [&] {
         Ptr<wire::RatingLadderRaceEndResponse> r;
         requests_->EndRaceRatingLadder(
             "t", Details(14000), false,
             {{requests_, [&](Ptr<wire::RatingLadderRaceEndResponse> a) { r = a; }}}, {});
         EXPECT_FALSE(r->RaceResult()->Win());
         return r->RaceResult()->Awards();
       }},
      {"event",
       [&] {
         events->EndRace(event, Details(14000), {}, {}, false, false);
         EXPECT_FALSE(event->RaceEndResponse()->Win());
         return event->RaceEndResponse()->Awards();
       }},
  };
  requests_->OfflineModTimeForTests = 13.249f;
  events->OfflineModTimeForTests = 13.249f;
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    const int32_t funds = Record()->Funds();
    const size_t items = Record()->InventoryItems()->Items().size();
    Ptr<wire::RaceAwards> awards = end();
    ASSERT_TRUE(awards);
    EXPECT_EQ(awards->TotalFunds(), 0);
    EXPECT_EQ(awards->OriginalFunds(), 0);
    EXPECT_FALSE(awards->CollectedInventoryItems());
    EXPECT_FALSE(awards->Consumables());
    EXPECT_EQ(awards->ClanPoints(), 0);
    EXPECT_EQ(Record()->Funds(), funds);
    EXPECT_EQ(Record()->InventoryItems()->Items().size(), items);
  }
}

// The funds that the result screen shows as earned reach the wallet.
TEST_F(OfflineRaceEndRequestsTest, CareerAndLadderEndsCreditTheRaceFunds) {
  Record()->SetFunds(250);
  requests_->OfflineModTimeForTests = 60;  // won by far
  Ptr<wire::CareerRaceEndResponse> career;
  requests_->EndRaceCareer("t", Details(10000), false, false, -1,
                           {{requests_, [&](Ptr<wire::CareerRaceEndResponse> r) { career = r; }}},
                           {});
  ASSERT_TRUE(career && career->RaceResult() && career->RaceResult()->Awards());
  int32_t careerFunds = career->RaceResult()->Awards()->TotalFunds();
  EXPECT_GT(careerFunds, 0);
  EXPECT_EQ(settings_->Profile()->Funds(), 250 + careerFunds);
  EXPECT_EQ(career->Profile()->Funds(), 250 + careerFunds);

  requests_->OfflineModTimeForTests = 12.31f;
  Ptr<wire::RatingLadderRaceEndResponse> ladder;
  requests_->EndRaceRatingLadder(
      "t", Details(12300), false,
      {{requests_, [&](Ptr<wire::RatingLadderRaceEndResponse> r) { ladder = r; }}}, {});
  ASSERT_TRUE(ladder && ladder->RaceResult() && ladder->RaceResult()->Awards());
  EXPECT_TRUE(ladder->RaceResult()->Win());
  EXPECT_EQ(settings_->Profile()->Funds(),
            250 + careerFunds + ladder->RaceResult()->Awards()->TotalFunds());

  // A season stage's prize, drag or drift, reaches the wallet too.
  int32_t funds = settings_->Profile()->Funds();
  for (bool drift : {false, true}) {
    SCOPED_TRACE(drift ? "drift season" : "drag season");
    Ptr<wire::SeasonRaceEndResponse> season;
    auto details = New<wire::DriftRaceDetails>();
    details->SetTotalScore(147);
    requests_->EndRaceLeagueTournament(
        "t", drift ? nullptr : Details(12300), drift ? details : nullptr, false,
        {{requests_, [&](Ptr<wire::SeasonRaceEndResponse> r) { season = r; }}}, {});
    ASSERT_TRUE(season && season->RaceResult() && season->RaceResult()->Awards());
    const int32_t prize = season->RaceResult()->Awards()->TotalFunds();
    EXPECT_GT(prize, 0);
    funds += prize;
    EXPECT_EQ(settings_->Profile()->Funds(), funds);
    ASSERT_TRUE(season->Profile());
    EXPECT_EQ(season->Profile()->Funds(), funds);
  }
}

// A drift season run has no rival on the track: it is won when it scored more than its offline
// group's leader, who has no points, and its stage prize is paid either way.
TEST_F(OfflineRaceEndRequestsTest, ADriftSeasonRunThatScoredIsWonAndEveryRunIsPaid) {
  for (const auto& [score, won] : {std::pair{0, false}, {1, true}, {147, true}}) {
    SCOPED_TRACE(score);
    auto run = New<wire::DriftRaceDetails>();
    run->SetTotalScore(score);
    const int32_t before = settings_->Profile()->Funds();
    Ptr<wire::SeasonRaceEndResponse> season;
    requests_->EndRaceLeagueTournament(
        "t", nullptr, run, false,
        {{requests_, [&](Ptr<wire::SeasonRaceEndResponse> r) { season = r; }}}, {});
    ASSERT_TRUE(season && season->RaceResult() && season->RaceResult()->Awards());
    EXPECT_EQ(season->RaceResult()->Win(), won);
    EXPECT_EQ(season->RaceResult()->VerifiedDriftPoints(), score);
    const int32_t prize = season->RaceResult()->Awards()->TotalFunds();
    EXPECT_GT(prize, 0);
    EXPECT_EQ(settings_->Profile()->Funds(), before + prize);
  }
}

// The ladder's card shows the player's best clean run at the distance raced, not "No record".
TEST_F(OfflineRaceEndRequestsTest, ALadderEndKeepsTheBestRunAtTheDistanceRaced) {
  const Ptr<Profile>& profile = settings_->Profile();
  ASSERT_TRUE(profile && profile->RatingLadder && profile->RatingLadder->Opponents());
  profile->CrossSessionData->SetLastRatingLadderDistance(
      static_cast<int32_t>(wire::Distance::DISTANCE_1_4));
  auto entry = [&](wire::Distance d) {
    return profile->RatingLadder->Opponents()->Get(d)->PlayerLeaderboardEntry();
  };
  auto end = [&](int32_t ms) {
    Ptr<wire::RatingLadderRaceEndResponse> got;
    requests_->EndRaceRatingLadder(
        "t", Details(ms), false,
        {{requests_, [&](Ptr<wire::RatingLadderRaceEndResponse> r) { got = r; }}}, {});
    return got;
  };
  Ptr<wire::RatingLadderRaceEndResponse> first = end(12300);
  ASSERT_TRUE(first && first->RatingLadder());
  EXPECT_EQ(first->RatingLadder().get(), profile->RatingLadder.get());
  ASSERT_TRUE(entry(wire::Distance::DISTANCE_1_4));
  EXPECT_EQ(entry(wire::Distance::DISTANCE_1_4)->TimeInMillis(), 12300);
  EXPECT_EQ(entry(wire::Distance::DISTANCE_1_4)->Rank(), 0);
  end(12900);
  EXPECT_EQ(entry(wire::Distance::DISTANCE_1_4)->TimeInMillis(), 12300) << "a slower run";
  end(0);
  EXPECT_EQ(entry(wire::Distance::DISTANCE_1_4)->TimeInMillis(), 12300) << "no run";
  end(11800);
  EXPECT_EQ(entry(wire::Distance::DISTANCE_1_4)->TimeInMillis(), 11800);
  const auto& other = entry(wire::Distance::DISTANCE_1_8);
  EXPECT_FALSE(other && other->HasTimeInMillis()) << "other distances keep no record";
}

// After a run the opponent's card shows the time it crossed the line in, and the two cards are
// ranked by their best times: a lost run puts the opponent first, not "No record".
TEST_F(OfflineRaceEndRequestsTest, ALadderEndGivesTheOpponentItsTimeAndRanksBothCards) {
  const Ptr<Profile>& profile = settings_->Profile();
  ASSERT_TRUE(profile && profile->RatingLadder && profile->RatingLadder->Opponents());
  profile->CrossSessionData->SetLastRatingLadderDistance(
      static_cast<int32_t>(wire::Distance::DISTANCE_1_4));
  const auto& ladder = profile->RatingLadder->Opponents()->Get(wire::Distance::DISTANCE_1_4);
  auto end = [&](int32_t playerMs, float opponentSeconds) {
    requests_->OfflineModTimeForTests = opponentSeconds;
    bool answered = false;
    requests_->EndRaceRatingLadder(
        "t", Details(playerMs), false,
        {{requests_, [&](Ptr<wire::RatingLadderRaceEndResponse>) { answered = true; }}}, {});
    EXPECT_TRUE(answered);
  };
  const float notFinished = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    int32_t playerMs;
    float opponentSeconds;
    int32_t playerTime, playerRank, opponentTime, opponentRank;  // -1: no value
  };
  const Case cases[] = {
      {"the opponent did not finish, the player did", 13000, notFinished, 13000, 0, -1, -1},
      {"a lost run", 13500, 12.4f, 13000, 1, 12400, 0},
      {"a slower opponent keeps its best", 13400, 12.9f, 13000, 1, 12400, 0},
      {"a stalled run", 0, 12.6f, 13000, 1, 12400, 0},
      {"the player beats the opponent's best", 12100, 12.2f, 12100, 0, 12200, 1},
  };
  for (const Case& c : cases) {
    end(c.playerMs, c.opponentSeconds);
    const auto& mine = ladder->PlayerLeaderboardEntry();
    const auto& theirs = ladder->OpponentLeaderboardEntry();
    ASSERT_TRUE(mine && theirs) << c.name;
    auto value = [](bool has, int32_t v) { return has ? v : -1; };
    EXPECT_EQ(value(mine->HasTimeInMillis(), mine->TimeInMillis()), c.playerTime) << c.name;
    EXPECT_EQ(value(mine->HasRank(), mine->Rank()), c.playerRank) << c.name;
    EXPECT_EQ(value(theirs->HasTimeInMillis(), theirs->TimeInMillis()), c.opponentTime) << c.name;
    EXPECT_EQ(value(theirs->HasRank(), theirs->Rank()), c.opponentRank) << c.name;
  }
}

// Every race is decided by the times: the run against the time the race gave for the opponent,
// the largest float when the opponent had not finished. A stalled run or none at all is lost.
TEST_F(OfflineRaceEndRequestsTest, LadderLeagueAndCareerEndsAreDecidedByTheTimes) {
  using End = std::function<Ptr<wire::RaceResult>(const Ptr<wire::RaceDetails>&)>;
  const std::pair<const char*, End> ends[] = {
      {"ladder",
       [&](const Ptr<wire::RaceDetails>& run) {
         Ptr<wire::RaceResult> got;
         requests_->EndRaceRatingLadder(
             "t", run, false,
             {{requests_,
               [&](Ptr<wire::RatingLadderRaceEndResponse> r) { got = r->RaceResult(); }}},
             {});
         return got;
       }},
      {"league",
       [&](const Ptr<wire::RaceDetails>& run) {
         Ptr<wire::RaceResult> got;
         requests_->EndRaceLeagueTournament(
             "t", run, nullptr, false,
             {{requests_, [&](Ptr<wire::SeasonRaceEndResponse> r) { got = r->RaceResult(); }}}, {});
         return got;
       }},
      {"career",
       [&](const Ptr<wire::RaceDetails>& run) {
         Ptr<wire::RaceResult> got;
         requests_->EndRaceCareer(
             "t", run, false, false, -1,
             {{requests_, [&](Ptr<wire::CareerRaceEndResponse> r) { got = r->RaceResult(); }}}, {});
         return got;
       }},
  };
  const float notFinished = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    std::optional<int32_t> ms;  // none: no run was sent
    bool stalled;
    float opponent;
    bool won;
  } cases[] = {
      {"first over the line", 12300, false, 12.31f, true},
      {"equal times lose", 12300, false, 12.3f, false},
      {"behind the opponent", 18444, false, 13.249f, false},
      {"the opponent had not finished", 12300, false, notFinished, true},
      {"stalled", 12300, true, notFinished, false},
      {"no run", std::nullopt, false, notFinished, false},
  };
  for (const auto& [mode, end] : ends) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode) + ": " + c.name);
      Ptr<wire::RaceDetails> run;
      if (c.ms) {
        run = Details(*c.ms);
        run->SetEngineStall(c.stalled);
      }
      requests_->OfflineModTimeForTests = c.opponent;
      Ptr<wire::RaceResult> result = end(run);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->Win(), c.won);
      EXPECT_EQ(result->VerifiedRaceTime(), c.ms.value_or(0));
    }
  }
}

// A lost career race leaves the career at its race; a scenario's preset wins it whatever the
// times. Each car's tally counts the races it ran and the ones it won, from none.
TEST_F(OfflineRaceEndRequestsTest, OnlyAWonCareerRaceMovesOnAndEachCarCountsItsWins) {
  const Ptr<wire::Career>& career = settings_->Profile()->Career;
  ASSERT_TRUE(career);
  career->SetCurrentRaceNr(3);
  auto end = [&](int32_t ms) {
    requests_->OfflineModTimeForTests = 13.249f;
    Ptr<wire::RaceResult> got;
    requests_->EndRaceCareer(
        "t", Details(ms), false, false, -1,
        {{requests_, [&](Ptr<wire::CareerRaceEndResponse> r) { got = r->RaceResult(); }}}, {});
    return got && got->Win();
  };
  const int64_t carId = settings_->Profile()->PlayerCars->CurrentCar()->Id();
  auto tally = [&] {
    const auto& ratios = Record()->PlayerCarWinRatios();
    Ptr<wire::WinRatio> ratio = ratios ? ratios->Get(carId, nullptr) : nullptr;
    return ratio ? std::make_pair(ratio->WonRaces(), ratio->TotalRaces()) : std::make_pair(-1, -1);
  };
  EXPECT_EQ(tally(), std::make_pair(0, 0)) << "a new player has won nothing yet";
  EXPECT_FALSE(end(18444));
  EXPECT_EQ(career->CurrentRaceNr(), 3);
  EXPECT_TRUE(end(12000));
  EXPECT_EQ(career->CurrentRaceNr(), 4);
  EXPECT_EQ(tally(), std::make_pair(1, 2));

  DependencyInjector::Resolve<OfflineWorld>()->careerAndSeriesRacesWonWhateverTheTimes = true;
  EXPECT_TRUE(end(18444));
  EXPECT_EQ(career->CurrentRaceNr(), 5);
  EXPECT_EQ(tally(), std::make_pair(2, 3));
}

// The career's rival races the car its race card shows, whichever car the player drives: a
// player who changed to another model still meets the card's car, of the card's rank.
TEST_F(OfflineRaceEndRequestsTest, TheCareerRivalRacesTheCarItsCardShows) {
  const Ptr<wire::Career>& career = settings_->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  auto garage = DependencyInjector::Resolve<OfflineGarageBuilders>();
  std::vector<Ptr<Cars::Car>> added = garage->AddDealerCars({"bmw_m4"});
  ASSERT_EQ(added.size(), 1u);
  Ptr<PlayerCar> other = garage->CreatePlayerCar(added.front());
  settings_->Profile()->PlayerCars->Add(other);
  settings_->Profile()->PlayerCars->SetCurrentCar(other);
  requests_->LobbySync({}, {});
  for (int32_t race : {0, 4, 9}) {
    SCOPED_TRACE(race);
    career->SetCurrentRaceNr(race);
    const auto& card = (*career->CurrentStage()->Races())[static_cast<size_t>(race)];
    ASSERT_TRUE(card && card->Opponent() && card->Opponent()->OpponentCar());
    const auto& shown = card->Opponent()->OpponentCar();
    ASSERT_NE(shown->CarId(), other->CarId()) << "the card shows a car of its own";
    Ptr<wire::OpponentCar> raced;
    requests_->StartRaceCareer(0,
                               {{requests_,
                                 [&](Ptr<wire::CareerRaceStartResponse> r) {
                                   raced = r->State()->OpponentGame()->OpponentCar();
                                 }}},
                               {});
    ASSERT_TRUE(raced);
    EXPECT_EQ(raced->CarId(), shown->CarId());
    EXPECT_EQ(raced->PotentialRank(), shown->PotentialRank());
  }
}

// A drift league race waits for its start as a drag one does: both get the opponent, the day
// dock's start point and the current car's physics.
TEST_F(OfflineRaceEndRequestsTest, LeagueStartAnswersDragAndDriftAlike) {
  for (bool drift : {false, true}) {
    Ptr<wire::SeasonRaceStartResponse> got;
    requests_->StartRaceLeagueTournament(
        drift, {{requests_, [&](Ptr<wire::SeasonRaceStartResponse> r) { got = r; }}}, {});
    ASSERT_TRUE(got && got->State()) << "drift " << drift;
    EXPECT_TRUE(got->State()->OpponentGame());
    EXPECT_TRUE(got->State()->DriftStartPoint());
    EXPECT_TRUE(got->State()->PlayerCarDetails());
    EXPECT_EQ(got->RepairCost(), 0);
  }
}

// A new car has raced nowhere, so it has no best time at any distance. A clean offline run
// becomes the car's record at its distance when it is the first there or faster than the record,
// and the end answer carries it for the result screen; a slower, stalled or distance-less run
// leaves the record alone.
TEST_F(OfflineRaceEndRequestsTest, AFasterCleanRunBecomesTheCarsRecordAtItsDistance) {
  for (wire::Distance d : {wire::Distance::DISTANCE_1_8, wire::Distance::DISTANCE_1_4,
                           wire::Distance::DISTANCE_1_2, wire::Distance::DISTANCE_1})
    EXPECT_FALSE(car_->GetRecord(d)) << static_cast<int>(d);
  auto end = [&](int32_t ms, bool stalled, bool distance) {
    auto run = Details(ms);
    run->SetEngineStall(stalled);
    if (distance) run->SetDistance(wire::Distance::DISTANCE_1_4);
    Ptr<wire::CareerRaceEndResponse> got;
    requests_->EndRaceCareer("t", run, false, false, -1,
                             {{requests_, [&](Ptr<wire::CareerRaceEndResponse> r) { got = r; }}},
                             {});
    return got;
  };
  auto best = [&] {
    Ptr<wire::PlayerCarRecords> r = car_->GetRecord(wire::Distance::DISTANCE_1_4);
    return r ? r->BestTime() : 0;
  };
  const int32_t first = 13000;
  struct Case {
    const char* name;
    int32_t ms;
    bool stalled, distance;
    int32_t record;  // the car's best after the run; 0 for none
    bool carried;    // the end answer carries a record
  };
  const Case cases[] = {
      {"stalled, with no record yet", first, true, true, 0, false},
      {"no distance", first, false, false, 0, false},
      {"the first run", first, false, true, first, true},
      {"slower", first + 500, false, true, first, false},
      {"stalled", first - 500, true, true, first, false},
      {"faster", first - 500, false, true, first - 500, true},
  };
  for (const Case& c : cases) {
    Ptr<wire::CareerRaceEndResponse> got = end(c.ms, c.stalled, c.distance);
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(best(), c.record) << c.name;
    EXPECT_EQ(got->PlayerCarModifications() != nullptr, c.carried) << c.name;
  }
  Ptr<wire::CareerRaceEndResponse> last = end(first - 900, false, true);
  ASSERT_TRUE(last && last->PlayerCarModifications() && last->PlayerCarModifications()->Records());
  EXPECT_EQ(last->PlayerCarModifications()->Records()->BestTime(), first - 900);
  EXPECT_EQ(last->PlayerCarModifications()->Version(), car_->Version());
  EXPECT_FALSE(car_->GetRecord(wire::Distance::DISTANCE_1_8));
}

// The naming screen of a purchase offers no sharing where nothing can share.
TEST_F(OfflineRaceEndRequestsTest, TheOfflineDesktopOffersNoSharing) {
  EXPECT_FALSE(DependencyInjector::Resolve<SystemTools>()->IsFacebookSharingEnabled());
}

}  // namespace

// Winning a stage's tenth race opens the next stage with that stage's own record (its class
// restrictions and races), and the finished stage's award of 100 joins the race's funds.
TEST_F(OfflineRaceEndRequestsTest, TheTenthCareerWinOpensTheNextStageAndPaysTheStageAward) {
  const Ptr<wire::Career>& career = settings_->Profile()->Career;
  ASSERT_TRUE(career && career->UncompletedStages());
  const Ptr<wire::CareerStageInfo> next = (*career->UncompletedStages())[0];
  const int32_t ahead = career->UncompletedStages()->Count();
  requests_->OfflineModTimeForTests = 60;  // every race won by far
  std::vector<int32_t> paid;
  for (int32_t race = 0; race < 10; ++race) {
    const int32_t before = Record()->Funds();
    Ptr<wire::CareerRaceEndResponse> r;
    requests_->EndRaceCareer("t", Details(10000), false, false, -1,
                             {{requests_, [&](Ptr<wire::CareerRaceEndResponse> a) { r = a; }}}, {});
    ASSERT_TRUE(r && r->RaceResult() && r->RaceResult()->Awards());
    paid.push_back(r->RaceResult()->Awards()->TotalFunds());
    EXPECT_EQ(Record()->Funds(), before + paid.back()) << "race " << race;
  }
  EXPECT_EQ(career->CurrentStageNr(), 1);
  EXPECT_EQ(career->CurrentRaceNr(), 0);
  EXPECT_EQ(career->CurrentStage(), next);
  EXPECT_EQ(career->UncompletedStages()->Count(), ahead - 1);
  EXPECT_EQ(paid[9], paid[8] + 100);
  EXPECT_EQ(paid[8], paid[0]);
}
