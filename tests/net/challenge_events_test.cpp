// The car's event sync as the test game server answers it: no events run there, but the answer
// names the event types that stay locked for the player, and drops those whose group the
// player's progress has opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/game_event_manager.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "wire/EventType.h"

namespace {

class ChallengeEventsTest : public net::testing::OnlineScreensTest {
 protected:
  // The current car's events asked for again, and its locked types once they are back.
  std::vector<int32_t> ReloadLockedTypes() {
    auto owner = New<Object>();
    bool back = false;
    DependencyInjector::Resolve<GameEventManager>()->ForceReloadEventsForCurrentCar(
        {{Keep{owner}, [&] { back = true; }}});
    EXPECT_TRUE(Await([&] { return back; })) << "the event sync was not answered";
    return Saves()->Profile()->PlayerCars->CurrentCar()->LockedEvents();
  }
  static bool Has(const std::vector<int32_t>& types, wire::EventType type) {
    return std::find(types.begin(), types.end(), static_cast<int32_t>(type)) != types.end();
  }
};

TEST_F(ChallengeEventsTest, TheLockedEventTypesFollowThePlayersProgress) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  Saves()->Profile()->PlayerCars->SetCurrentCar(Saves()->Profile()->PlayerCars->Items().front());
  std::vector<int32_t> locked = ReloadLockedTypes();
  EXPECT_EQ(Saves()->Profile()->PlayerCars->CurrentCar()->ChallengeEventSyncVersion(), 1);
  EXPECT_TRUE(Has(locked, wire::EventType::TRAINING));
  EXPECT_TRUE(Has(locked, wire::EventType::SEASON));
  EXPECT_TRUE(Has(locked, wire::EventType::LEAGUE_LEADERBOARD));

  ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                               " EVENT_GROUP_LEAGUE_LEADERBOARD")["ok"]);
  locked = ReloadLockedTypes();
  EXPECT_TRUE(Has(locked, wire::EventType::TRAINING));
  EXPECT_FALSE(Has(locked, wire::EventType::SEASON)) << "the season stays locked once opened";
  EXPECT_FALSE(Has(locked, wire::EventType::LEAGUE_LEADERBOARD));
}

}  // namespace
