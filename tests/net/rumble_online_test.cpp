// The rumble against the test game server: the lobby sync offers its two groups, a group card
// enters the waiting room for the server's fee with the field the server seats, and leaving the
// room before the race gives the fee back, as does an entry that hands out no car.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/random_rumble_screen.h"
#include "online_screens_fixture.h"
#include "player/profile.h"

namespace {

using RumbleOnlineTest = net::testing::OnlineScreensTest;

TEST_F(RumbleOnlineTest, AGroupEntersTheWaitingRoomForItsFeeAndLeavingGivesItBack) {
  server_->Control("rumble on");
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  const int32_t funds = Saves()->Profile()->Funds();
  ASSERT_GE(funds, 999);
  ASSERT_TRUE(Ui().Open<RandomRumbleScreen>());
  RandomRumbleScreen* list = nullptr;
  ASSERT_TRUE(Await([&] {
    list = Ui().GetScreen<RandomRumbleScreen>();
    return list && list->Shown() && Ui().IsInputEnabled() && list->Groups().size() == 2u;
  }));
  // The second group is the one for cash.
  Press(list->Groups()[1]->GameObject());
  RandomRumbleBriefingScreen* room = nullptr;
  ASSERT_TRUE(Await([&] {
    room = Ui().GetScreen<RandomRumbleBriefingScreen>();
    return room && room->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Saves()->Profile()->Funds(), funds - 999);
  EXPECT_EQ(Sent(119), 1);  // RUMBLE_ENTER
  Escape();
  ASSERT_TRUE(Await([&] {
    auto* again = Ui().GetScreen<RandomRumbleScreen>();
    return again && again->Shown() && !Ui().GetScreen<RandomRumbleBriefingScreen>() &&
           !Client()->Active();
  }));
  EXPECT_EQ(Sent(120), 1);  // RUMBLE_LEAVE
  EXPECT_EQ(Saves()->Profile()->Funds(), funds);
}

// An entry answer that hands out no car cannot be raced: the waiting room leaves the rumble at
// once, before the start, so the fee comes back instead of being kept for a race never run.
TEST_F(RumbleOnlineTest, AnEntryThatGivesNoCarIsLeftAtOnceAndTheFeeComesBack) {
  server_->Control("rumble carless");
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  const int32_t funds = Saves()->Profile()->Funds();
  ASSERT_GE(funds, 999);
  ASSERT_TRUE(Ui().Open<RandomRumbleScreen>());
  RandomRumbleScreen* list = nullptr;
  ASSERT_TRUE(Await([&] {
    list = Ui().GetScreen<RandomRumbleScreen>();
    return list && list->Shown() && Ui().IsInputEnabled() && list->Groups().size() == 2u;
  }));
  Press(list->Groups()[1]->GameObject());
  ASSERT_TRUE(Await([&] {
    auto* again = Ui().GetScreen<RandomRumbleScreen>();
    return Sent(119) == 1 && again && again->Shown() &&
           !Ui().GetScreen<RandomRumbleBriefingScreen>() && !Client()->Active();
  }));
  EXPECT_EQ(Sent(120), 1);  // RUMBLE_LEAVE
  EXPECT_EQ(Saves()->Profile()->Funds(), funds);
}

}  // namespace
