// A career race against the test game server: the start answer's opponent brings the run it
// drives down the strip, and the end answer judges the player's run against that run, so the
// result names a winner and the opponent's card has a time to show.
#include <gtest/gtest.h>

#include "cars/car_purchase_manager.h"
#include "core/injector.h"
#include "lobby/lobby_requests_manager.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerState.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"

using namespace net_testing;

namespace {

class CareerRaceOnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Register(device);
    ASSERT_TRUE(TakeFirstCar(device, owner));
  }

  Ptr<wire::CareerState> Start() {
    Ptr<wire::CareerRaceStartResponse> answer;
    DependencyInjector::Resolve<LobbyRequestsManager>()->StartRaceCareer(
        -1, {{Keep{owner}, [&](Ptr<wire::CareerRaceStartResponse> r) { answer = r; }}}, {});
    EXPECT_TRUE(device.Pump([&] { return answer != nullptr; }));
    return answer ? answer->State() : nullptr;
  }

  // The end of a race run in `millis`; null when the server refused it (`refused` is then set).
  Ptr<wire::CareerRaceEndResponse> End(const wire::CareerState& state, int32_t millis) {
    auto run = New<wire::RaceDetails>();
    run->SetRaceTime(millis);
    run->SetDistance(wire::Distance::DISTANCE_1_4);
    Ptr<wire::CareerRaceEndResponse> answer;
    refused = false;
    DependencyInjector::Resolve<LobbyRequestsManager>()->EndRaceCareer(
        state.Token(), run, false, false, -1,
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

}  // namespace
