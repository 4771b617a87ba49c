// A career race against the test game server: the start answer's opponent brings the run it
// drives down the strip, and the end answer judges the player's run against that run, so the
// result names a winner and the opponent's card has a time to show. Before the race the server
// may offer cars to rent; a start that names one races that car.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "lobby/lobby_requests_manager.h"
#include "net/client.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/crates/crates.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/CareerState.h"
#include "wire/Config.h"
#include "wire/CrateConfig.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/GetShortProfileRequest.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/OpenCratesInfo.h"
#include "wire/OpenFreeCrateRequest.h"
#include "wire/OpenFreeCrateResponse.h"
#include "wire/Operation.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCars.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/RentCar.h"
#include "wire/RentCarsRequest.h"
#include "wire/RentCarsResponse.h"
#include "wire/ShortProfile.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/Vip.h"
#include "wire/WinRatio.h"

using namespace net_testing;

namespace {

class CareerRaceOnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Register(device);
    ASSERT_TRUE(TakeFirstCar(device, owner));
  }

  // The start of the due race, in the rent car `rentCarId` names (-1: the player's own car);
  // null when the server refused it (`refused` is then set).
  Ptr<wire::CareerState> Start(int32_t rentCarId = -1) {
    Ptr<wire::CareerRaceStartResponse> answer;
    refused = false;
    DependencyInjector::Resolve<LobbyRequestsManager>()->StartRaceCareer(
        rentCarId, {{Keep{owner}, [&](Ptr<wire::CareerRaceStartResponse> r) { answer = r; }}},
        {{Keep{owner}, [&] { refused = true; }}});
    EXPECT_TRUE(device.Pump([&] { return answer != nullptr || refused; }));
    return answer ? answer->State() : nullptr;
  }

  // The server's answer to `request`; null when none came.
  template <class Response, class Request>
  Ptr<Response> Ask(wire::Operation op, const Ptr<Request>& request) {
    Ptr<Response> answer;
    device.client()->Send<Response>(op, request,
                                    {{Keep{owner}, [&](Ptr<Response> r) { answer = r; }}},
                                    Callback<Failure>{}, false, true);
    EXPECT_TRUE(device.Pump([&] { return answer != nullptr; }));
    return answer;
  }

  // The cars the server offers to rent before a career race.
  std::vector<Ptr<wire::RentCar>> AskRentCars() {
    auto request = New<wire::RentCarsRequest>();
    request->SetEventType(wire::EventType::CAREER);
    Ptr<wire::RentCarsResponse> answer =
        Ask<wire::RentCarsResponse>(wire::Operation::RENT_CARS, request);
    std::vector<Ptr<wire::RentCar>> cars;
    if (answer && answer->RentCars())
      for (const Ptr<wire::RentCar>& car : *answer->RentCars()) cars.push_back(car);
    return cars;
  }

  // The end of a race run in `millis`; null when the server refused it (`refused` is then set).
  Ptr<wire::CareerRaceEndResponse> End(const wire::CareerState& state, int32_t millis,
                                       int32_t rentCarId = -1) {
    auto run = New<wire::RaceDetails>();
    run->SetRaceTime(millis);
    run->SetDistance(wire::Distance::DISTANCE_1_4);
    Ptr<wire::CareerRaceEndResponse> answer;
    refused = false;
    DependencyInjector::Resolve<LobbyRequestsManager>()->EndRaceCareer(
        state.Token(), run, false, false, rentCarId,
        {{Keep{owner}, [&](Ptr<wire::CareerRaceEndResponse> r) { answer = r; }}},
        {{Keep{owner}, [&] { refused = true; }}});
    EXPECT_TRUE(device.Pump([&] { return answer != nullptr || refused; }));
    return answer;
  }

  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Ptr<Object> owner = New<Object>();
  bool refused = false;
};

TEST_F(CareerRaceOnlineTest, TheOpponentDrivesARecordedRunAndTheEndJudgesBothTimes) {
  Ptr<wire::CareerState> state = Start();
  ASSERT_TRUE(state && state->OpponentGame());
  // The opponent's run: the throttle before the start, its shifts and the time it makes.
  const Ptr<wire::RaceDetails>& run = state->OpponentGame()->RaceDetails();
  ASSERT_TRUE(run);
  ASSERT_GT(run->RaceTime(), 0);
  ASSERT_TRUE(run->PreparationFrames() && run->PreparationFrames()->Count() > 0);
  ASSERT_TRUE(run->GearFrames() && run->GearFrames()->Count() > 0);
  struct Case {
    int32_t difference;  // the player's time less the opponent's, in milliseconds
    bool win;
  };
  for (Case c : {Case{-250, true}, Case{250, false}}) {
    SCOPED_TRACE(c.difference);
    Ptr<wire::CareerState> race = Start();
    ASSERT_TRUE(race);
    const int32_t millis = run->RaceTime() + c.difference;
    Ptr<wire::CareerRaceEndResponse> answer = End(*race, millis);
    ASSERT_TRUE(answer && answer->RaceResult());
    EXPECT_FALSE(refused);
    EXPECT_EQ(answer->RaceResult()->Win(), c.win);
    EXPECT_EQ(answer->RaceResult()->VerifiedRaceTime(), millis);
    EXPECT_TRUE(answer->Profile());
  }
  // A token the server did not give ends nothing.
  auto forged = New<wire::CareerState>();
  forged->SetToken("not-a-token");
  EXPECT_FALSE(End(*forged, 10000));
  EXPECT_TRUE(refused);
}

// The first career race is won by any car a new player may choose, driven as its dealer card
// says it runs: launched and shifted in the green windows, the run the tutorial race teaches. A
// rival faster than that would leave a new player no race to win before the first upgrades.
TEST_F(CareerRaceOnlineTest, EveryFirstCarDrivenInTheGreenWinsTheFirstRace) {
  const Settings& settings = *device.settings();
  ASSERT_TRUE(settings.Config() && settings.Config()->GetThriftData());
  const auto& offered = settings.Config()->GetThriftData()->NewPlayerSelectableCars();
  ASSERT_TRUE(offered && offered->Count() > 0);
  int32_t slowest = 0;
  for (int32_t id : *offered) {
    Ptr<Cars::Car> car = settings.Cars()->Item(id);
    ASSERT_TRUE(car) << id;
    const float quarter = CarCalculator::RunStandingStart(*car).quarterMile;
    ASSERT_GT(quarter, 0) << id;
    slowest = std::max(slowest, static_cast<int32_t>(quarter * 1000 + 0.5f));
  }
  Ptr<wire::CareerState> race = Start();
  ASSERT_TRUE(race && race->OpponentGame() && race->OpponentGame()->RaceDetails());
  Ptr<wire::CareerRaceEndResponse> end = End(*race, slowest);
  ASSERT_TRUE(end && end->RaceResult());
  EXPECT_TRUE(end->RaceResult()->Win()) << "a run of " << slowest << " ms against the rival's "
                                        << race->OpponentGame()->RaceDetails()->RaceTime() << " ms";
}

// The opponent's car on the road is the run its card names: the recorded run replayed in the
// opponent's car, as the race's opponent drives it, crosses the line at the run's race time.
// The first stage's opponents drive each of the new players' cars in turn.
TEST_F(CareerRaceOnlineTest, TheOpponentsReplayedRunCrossesTheLineAtTheTimeItsCardNames) {
  const Settings& settings = *device.settings();
  for (int race = 0; race < 3; ++race) {
    SCOPED_TRACE(race);
    Ptr<wire::CareerState> state = Start();
    ASSERT_TRUE(state && state->OpponentGame() && state->OpponentGame()->OpponentCar());
    const wire::OpponentGame& game = *state->OpponentGame();
    ASSERT_TRUE(game.RaceDetails() && game.OpponentCar()->Details());
    Ptr<Cars::Car> car = settings.Cars()->Item(game.OpponentCar()->CarId());
    ASSERT_TRUE(car);
    // The opponent's car as the race builds it, driven by the run.
    const wire::CarDetails& details = *game.OpponentCar()->Details();
    CarCalculator::StandingStartCar opponent;
    opponent.wheels = CarCalculator::RaceWheelPositions(details, car->AssetName());
    opponent.desc = CarDetailsExtension::ToCarDesc(details);
    opponent.stockRevLimiter = opponent.desc.engine.revLimiter;
    opponent.recordedRun = game.RaceDetails().get();
    const float crossing = CarCalculator::RunStandingStart(opponent).quarterMile;
    EXPECT_EQ(static_cast<int32_t>(crossing * 1000 + 0.5f), game.RaceDetails()->RaceTime())
        << car->AssetName();
    // Won, so that the next race's opponent drives the next car.
    Ptr<wire::CareerRaceEndResponse> end = End(*state, game.RaceDetails()->RaceTime() - 500);
    ASSERT_TRUE(end && end->RaceResult() && end->RaceResult()->Win());
  }
}

TEST_F(CareerRaceOnlineTest, AnOfferedRentCarRacesOnceInPlaceOfThePlayersCar) {
  // Without rent cars the question is answered, with no car: the race goes on as it is.
  EXPECT_TRUE(AskRentCars().empty());
  server.Control("rent_cars on");
  std::vector<Ptr<wire::RentCar>> offered = AskRentCars();
  // The catalogue's cars the player does not own (the first car is catalogue car 1, and the
  // catalogue holds the achievement level's car 4 beside the new players' three), each with the
  // good that sells it.
  ASSERT_EQ(offered.size(), 3u);
  for (const Ptr<wire::RentCar>& car : offered) {
    ASSERT_TRUE(car->OpponentCar() && car->OpponentCar()->Details());
    EXPECT_NE(car->OpponentCar()->CarId(), 1);
    EXPECT_GT(car->OpponentCar()->PotentialRank(), 0);
    EXPECT_FALSE(car->GoodId().empty());
  }
  // An id the offer did not hold is refused.
  EXPECT_FALSE(Start(offered[0]->RentCarId() + 1000));
  EXPECT_TRUE(refused);
  Ptr<wire::CareerState> own = Start();
  ASSERT_TRUE(own && own->PlayerCarDetails());
  Ptr<wire::CareerState> rented = Start(offered[0]->RentCarId());
  ASSERT_TRUE(rented && rented->PlayerCarDetails());
  EXPECT_EQ(rented->PlayerCarDetails()->Mass(), offered[0]->OpponentCar()->Details()->Mass());
  EXPECT_NE(rented->PlayerCarDetails()->Mass(), own->PlayerCarDetails()->Mass());
  Ptr<wire::CareerRaceEndResponse> end = End(*rented, 12000);
  ASSERT_TRUE(end && end->RaceResult());
  EXPECT_TRUE(end->RaceResult()->Win());
  const std::string user = std::to_string(device.settings()->Profile()->Id());
  EXPECT_EQ(server.Control("player " + user)["rentedRaces"], 1);
  // The offer rents once: the next race needs the next question.
  EXPECT_FALSE(Start(offered[0]->RentCarId()));
  EXPECT_TRUE(refused);
}

TEST_F(CareerRaceOnlineTest, AWonRacePaysItsAwardAndMovesTheCareerOnInTheOwnOrARentedCar) {
  // The player's career as a new player's lobby sync gives it: stage 1, race 01.
  Ptr<wire::Career> career = device.settings()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  ASSERT_EQ(career->CurrentStageNr(), 0);
  ASSERT_EQ(career->CurrentRaceNr(), 0);
  server.Control("rent_cars on");
  struct Case {
    bool rented;
    int32_t millis;  // the player's run; the opponent drives 15000 ms
    bool win;
  };
  int32_t raceNr = 0;
  int32_t ownRaces = 0, ownWins = 0;
  for (Case c : {Case{false, 16000, false}, Case{false, 12000, true}, Case{true, 16000, false},
                 Case{true, 12000, true}}) {
    SCOPED_TRACE(::testing::Message() << "rented " << c.rented << ", " << c.millis << " ms");
    int32_t rentCarId = -1;
    if (c.rented) {
      std::vector<Ptr<wire::RentCar>> offered = AskRentCars();
      ASSERT_FALSE(offered.empty());
      rentCarId = offered[0]->RentCarId();
    }
    const int32_t award =
        (*device.settings()->Profile()->Career->CurrentStage()->Races())[raceNr]->Award()->Funds();
    ASSERT_GT(award, 0);
    const int32_t fundsBefore = device.settings()->Profile()->Funds();
    Ptr<wire::CareerState> race = Start(rentCarId);
    ASSERT_TRUE(race);
    Ptr<wire::CareerRaceEndResponse> end = End(*race, c.millis, rentCarId);
    ASSERT_TRUE(end && end->RaceResult() && end->Profile());
    EXPECT_EQ(end->RaceResult()->Win(), c.win);
    if (c.win) ++raceNr;
    // The answer's career replaces the stored one; a win pays the race's award.
    Ptr<wire::Career> after = device.settings()->Profile()->Career;
    ASSERT_TRUE(after);
    EXPECT_EQ(after->CurrentStageNr(), 0);
    EXPECT_EQ(after->CurrentRaceNr(), raceNr);
    EXPECT_EQ(device.settings()->Profile()->Funds(), fundsBefore + (c.win ? award : 0));
    if (c.win) {
      ASSERT_TRUE(end->RaceResult()->Awards());
      EXPECT_EQ(end->RaceResult()->Awards()->TotalFunds(), award);
    }
    // The profile counts the races of the player's own car, run and won (the profile page's
    // RACES WON sums the wins); a rented car's race counts for none of them.
    if (!c.rented) {
      ++ownRaces;
      ownWins += c.win ? 1 : 0;
    }
    const Ptr<::Profile>& profile = device.settings()->Profile();
    const int64_t carId = profile->PlayerCars->CurrentCar()->Id();
    const auto& ratios = profile->CarWinRatio();
    ASSERT_TRUE(ratios) << "the profile holds no tally of races";
    const Ptr<wire::WinRatio> ratio = ratios->Get(carId, nullptr);
    ASSERT_TRUE(ratio) << "no tally for the player's car";
    EXPECT_EQ(ratio->TotalRaces(), ownRaces);
    EXPECT_EQ(ratio->WonRaces(), ownWins);
  }
  // Another racer who opens the player's card sees the same tally and the player's VIP level.
  auto ask = New<wire::GetShortProfileRequest>();
  ask->SetUserId(device.settings()->Profile()->Id());
  Ptr<wire::GetShortProfileResponse> card =
      Ask<wire::GetShortProfileResponse>(wire::Operation::GET_SHORT_PROFILE, ask);
  ASSERT_TRUE(card && card->Profile());
  const int64_t carId = device.settings()->Profile()->PlayerCars->CurrentCar()->Id();
  const auto& ratios = card->Profile()->PlayerCarWinRatios();
  ASSERT_TRUE(ratios) << "the card holds no tally of races";
  const Ptr<wire::WinRatio> ratio = ratios->Get(carId, nullptr);
  ASSERT_TRUE(ratio) << "no tally for the player's car";
  EXPECT_EQ(ratio->TotalRaces(), ownRaces);
  EXPECT_EQ(ratio->WonRaces(), ownWins);
  const Ptr<wire::Vip>& vip = device.settings()->Profile()->Vip();
  ASSERT_TRUE(vip);
  ASSERT_TRUE(card->Profile()->HasVipLevel());
  EXPECT_EQ(card->Profile()->VipLevel(), vip->Level());
}

// A stage whose award holds a car, as a live server's career road gives one: winning the
// stage's last race puts the car among the player's cars in the end's answer.
TEST_F(CareerRaceOnlineTest, WinningAStageWhoseAwardHoldsACarParksTheCarInTheGarage) {
  const int32_t user = device.settings()->Profile()->Id();
  const int32_t carsBefore = device.settings()->Profile()->PlayerCars->Count();
  const int32_t prizeCar = 3;
  ASSERT_EQ(device.settings()->Profile()->PlayerCars->GetCarByStockId(prizeCar), nullptr);
  EXPECT_TRUE(server.Control("career_car " + std::to_string(prizeCar))["ok"]);
  EXPECT_FALSE(server.Control("career_car 999")["ok"]);
  EXPECT_FALSE(server.Control("career " + std::to_string(user) + " 0 10")["ok"]);
  EXPECT_TRUE(server.Control("career " + std::to_string(user) + " 0 9")["ok"]);
  // The race just before the stage's last is not due any more: the start races the boss.
  Ptr<wire::CareerState> race = Start();
  ASSERT_TRUE(race);
  Ptr<wire::CareerRaceEndResponse> end = End(*race, 12000);
  ASSERT_TRUE(end && end->RaceResult() && end->RaceResult()->Win() && end->Career());
  EXPECT_EQ(end->Career()->CurrentStageNr(), 1);
  EXPECT_EQ(end->Career()->CurrentRaceNr(), 0);
  // The next stage's award names the car too, for the showroom after it.
  const Ptr<wire::Prize>& award = end->Career()->CurrentStage()->StageAward();
  ASSERT_TRUE(award && award->PrizeCars() && award->PrizeCars()->Count() == 1);
  EXPECT_EQ((*award->PrizeCars())[0]->CarId(), prizeCar);
  ASSERT_TRUE(end->PlayerCars());
  EXPECT_EQ(device.settings()->Profile()->PlayerCars->Count(), carsBefore + 1);
  EXPECT_NE(device.settings()->Profile()->PlayerCars->GetCarByStockId(prizeCar), nullptr);
}

// Each stage admits the cars of its own class level, as the career's licences climb the class
// ladder: the first the street compact sports class of the new players' cars, the second the
// street racers. The server starts a race only in a car the due stage admits.
TEST_F(CareerRaceOnlineTest, EachStageAdmitsItsClassLevelAndAStartInAnotherClassIsRefused) {
  const Ptr<wire::Career> career = device.settings()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->UncompletedStages());
  auto classes = [](const Ptr<wire::CareerStageInfo>& stage) {
    std::vector<std::pair<wire::CarClass, wire::Tier>> pairs;
    const auto& r = stage ? stage->Restrictions() : nullptr;
    if (r && r->CarClassTiers())
      for (const Ptr<wire::CarClassTier>& pair : *r->CarClassTiers())
        pairs.emplace_back(pair->CarClass(), pair->Tier());
    return pairs;
  };
  using Pairs = std::vector<std::pair<wire::CarClass, wire::Tier>>;
  EXPECT_EQ(classes(career->CurrentStage()),
            (Pairs{{wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET}}));
  ASSERT_GE(career->UncompletedStages()->Count(), 1);
  EXPECT_EQ(classes((*career->UncompletedStages())[0]),
            (Pairs{{wire::CarClass::STREET_RACER, wire::Tier::STREET}}));
  // The first stage races in the first car; the second refuses it.
  EXPECT_TRUE(Start());
  const std::string user = std::to_string(device.settings()->Profile()->Id());
  ASSERT_TRUE(server.Control("career " + user + " 1 0")["ok"].get<bool>());
  EXPECT_FALSE(Start());
  EXPECT_TRUE(refused);
  // With the configuration's class check off every car races every stage.
  ASSERT_TRUE(server.Control("career_any_car on")["ok"].get<bool>());
  EXPECT_TRUE(Start());
}

// Winning the last stage's boss race finishes the career, as the lobby's finished career tile
// reads it: its current stage is the number of stages, none is ahead, and the stage's award is
// paid beside the race's. No race is left to start.
TEST_F(CareerRaceOnlineTest, WinningTheLastStagesBossRaceFinishesTheCareer) {
  const std::string user = std::to_string(device.settings()->Profile()->Id());
  const int32_t stages = device.settings()->Profile()->Career->StagesCount();
  ASSERT_GT(stages, 1);
  ASSERT_TRUE(server.Control("career_any_car on")["ok"].get<bool>());
  ASSERT_TRUE(server.Control("career " + user + " " + std::to_string(stages - 1) + " 9")["ok"]);
  Ptr<wire::CareerState> race = Start();
  ASSERT_TRUE(race);
  const int32_t fundsBefore = device.settings()->Profile()->Funds();
  Ptr<wire::CareerRaceEndResponse> end = End(*race, 12000);
  ASSERT_TRUE(end && end->RaceResult() && end->RaceResult()->Win() && end->Career());
  const Ptr<wire::Career>& career = end->Career();
  EXPECT_EQ(career->StagesCount(), stages);
  EXPECT_EQ(career->CurrentStageNr(), stages);
  EXPECT_EQ(career->CurrentRaceNr(), 0);
  EXPECT_TRUE(!career->UncompletedStages() || career->UncompletedStages()->Count() == 0);
  // The finished stage is still the current stage's record, as it was raced.
  const Ptr<wire::CareerStageInfo>& last = career->CurrentStage();
  ASSERT_TRUE(last && last->Races() && last->StageAward());
  const int32_t paid = (*last->Races())[9]->Award()->Funds() + last->StageAward()->Funds();
  ASSERT_TRUE(end->RaceResult()->Awards());
  EXPECT_EQ(end->RaceResult()->Awards()->TotalFunds(), paid);
  EXPECT_EQ(device.settings()->Profile()->Funds(), fundsBefore + paid);
  EXPECT_FALSE(Start());
  EXPECT_TRUE(refused);
  // The control sets the finished career too, and no further.
  EXPECT_TRUE(server.Control("career " + user + " " + std::to_string(stages) + " 0")["ok"]);
  EXPECT_FALSE(server.Control("career " + user + " " + std::to_string(stages) + " 1")["ok"]);
}

}  // namespace

namespace {

// Runs the due career race and ends it won (the opponent drives 15000 ms); the end's answer,
// or null when either step was refused.
Ptr<wire::CareerRaceEndResponse> WinCareerRace(Device& device, const Ptr<Object>& owner) {
  auto requests = DependencyInjector::Resolve<LobbyRequestsManager>();
  Ptr<wire::CareerRaceStartResponse> started;
  bool refused = false;
  requests->StartRaceCareer(
      -1, {{Keep{owner}, [&](Ptr<wire::CareerRaceStartResponse> r) { started = r; }}},
      {{Keep{owner}, [&] { refused = true; }}});
  EXPECT_TRUE(device.Pump([&] { return started != nullptr || refused; }));
  if (!started || !started->State()) return nullptr;
  auto run = New<wire::RaceDetails>();
  run->SetRaceTime(12000);
  run->SetDistance(wire::Distance::DISTANCE_1_4);
  Ptr<wire::CareerRaceEndResponse> ended;
  requests->EndRaceCareer(started->State()->Token(), run, false, false, -1,
                          {{Keep{owner}, [&](Ptr<wire::CareerRaceEndResponse> r) { ended = r; }}},
                          {{Keep{owner}, [&] { refused = true; }}});
  EXPECT_TRUE(device.Pump([&] { return ended != nullptr || refused; }));
  return ended;
}

}  // namespace

TEST(CareerRaceOnlineRestartTest, AWonRaceStaysWonWhenTheServerStartsAgainFromItsStateFile) {
  TempDir kept;  // the server's state file and key pair
  TempDir dir;
  const fs::path state = kept.path / "state.json", key = kept.path / "key";
  Ptr<Object> owner = New<Object>();
  std::string user;
  int64_t funds = 0;
  {
    TestServer server({.records = true, .state = state, .key = key});
    Device device{server, dir.path};
    Register(device);
    ASSERT_TRUE(TakeFirstCar(device, owner));
    Ptr<wire::CareerRaceEndResponse> end = WinCareerRace(device, owner);
    ASSERT_TRUE(end && end->RaceResult() && end->RaceResult()->Win() && end->Career());
    EXPECT_EQ(end->Career()->CurrentRaceNr(), 1);
    user = std::to_string(device.settings()->Profile()->Id());
    funds = server.Control("player " + user)["funds"];
  }
  // The same install against the server started again: the next race is race 02, whose award
  // is paid; race 01 is not paid a second time.
  TestServer server({.records = true, .state = state, .key = key});
  Device device{server, dir.path};
  EXPECT_EQ(server.Control("player " + user)["funds"], funds);
  // The game starts again: it logs in with the stored credential and syncs the player's cars.
  DependencyInjector::Resolve<LoginManager>()->LoginActiveProfile();
  ASSERT_TRUE(device.Pump([&] {
    Ptr<::Profile> profile = device.settings()->Profile();
    return profile && profile->PlayerCars && profile->PlayerCars->CurrentCar();
  }));
  Ptr<wire::CareerRaceEndResponse> end = WinCareerRace(device, owner);
  ASSERT_TRUE(end && end->RaceResult() && end->RaceResult()->Win() && end->Career());
  EXPECT_EQ(end->Career()->CurrentStageNr(), 0);
  EXPECT_EQ(end->Career()->CurrentRaceNr(), 2);
  const int32_t award = (*end->Career()->CurrentStage()->Races())[1]->Award()->Funds();
  EXPECT_EQ(server.Control("player " + user)["funds"], funds + award);
}

// The career opens content as it goes on: the first race won the upgrades with the nitro, the
// next the club tournament and the clubs, the third the crew mechanic. A player who spent the
// free crate before the nitro upgrade opened finds it ready again, since the nitro tutorial
// leads to it, and it holds the nitro kit the tutorial names.
TEST(CareerUnlocksOnlineTest, WonRacesOpenContentAndTheNitroTutorialsCrateIsFreeWithTheKit) {
  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Ptr<Object> owner = New<Object>();
  Register(device);
  Ptr<PlayerCar> car = TakeFirstCar(device, owner);
  ASSERT_TRUE(car);
  auto openFreeCrate = [&] {
    Ptr<wire::OpenFreeCrateResponse> answer;
    device.client()->Send<wire::OpenFreeCrateResponse>(
        wire::Operation::CRATE_OPEN_FREE, New<wire::OpenFreeCrateRequest>(),
        {{Keep{owner}, [&](Ptr<wire::OpenFreeCrateResponse> r) { answer = r; }}},
        Callback<Failure>{}, false, true);
    EXPECT_TRUE(device.Pump([&] { return answer != nullptr; }));
    return answer;
  };
  auto timeToFreeCrate = [&] {
    const Ptr<Settings>& settings = device.settings();
    return Crates::CratesHelper::GetTimeToFreeCrate(
        settings->Profile()->Thrift()->OpenCratesInfo().get(),
        settings->Config()->GetThriftData()->CrateConfig().get(),
        settings->CurrentServerTimestamp());
  };
  Ptr<wire::OpenFreeCrateResponse> first = openFreeCrate();
  ASSERT_TRUE(first && !first->HasError());
  ASSERT_GT(timeToFreeCrate(), 0);
  const auto unlocked = [&](wire::UnlockableContent content) {
    return device.settings()->Profile()->Locks().IsUnlocked(content);
  };
  using U = wire::UnlockableContent;
  EXPECT_FALSE(unlocked(U::UPGRADE_NITRO));
  EXPECT_FALSE(unlocked(U::UPGRADE));

  Ptr<wire::CareerRaceEndResponse> end = WinCareerRace(device, owner);
  ASSERT_TRUE(end && end->RaceResult() && end->RaceResult()->Win());
  EXPECT_TRUE(unlocked(U::UPGRADE));
  EXPECT_TRUE(unlocked(U::UPGRADE_NITRO));
  EXPECT_FALSE(unlocked(U::CLANS));
  EXPECT_LE(timeToFreeCrate(), 0) << "the nitro tutorial would lead to a crate that costs gold";
  EXPECT_FALSE(UpgradesHelper::HasNitroUpgrade(car->CarId()));
  Ptr<wire::OpenFreeCrateResponse> second = openFreeCrate();
  ASSERT_TRUE(second && !second->HasError());
  EXPECT_TRUE(UpgradesHelper::HasNitroUpgrade(car->CarId())) << "the crate held no nitro kit";
  ASSERT_TRUE(second->AwardResult() && second->AwardResult()->FullPrize());
  EXPECT_TRUE(second->AwardResult()->FullPrize()->Blueprints());

  ASSERT_TRUE(WinCareerRace(device, owner));
  EXPECT_TRUE(unlocked(U::EVENT_GROUP_DAILY));
  EXPECT_TRUE(unlocked(U::CLANS));
  EXPECT_FALSE(unlocked(U::CREW_MECHANIC));
  ASSERT_TRUE(WinCareerRace(device, owner));
  EXPECT_TRUE(unlocked(U::CREW_MECHANIC));
}
