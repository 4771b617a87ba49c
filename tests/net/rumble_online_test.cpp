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

class RumbleOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player with the first car, on the rumble's list of its two groups, with the server set
  // by `control`; `funds` gets the cash before any entry.
  RandomRumbleScreen* OpenTheGroups(const char* control, int32_t& funds) {
    server_->Control(control);
    Register();
    LobbyOnTop();
    if (!TakeFirstCar()) return nullptr;
    funds = Saves()->Profile()->Funds();
    if (!Ui().Open<RandomRumbleScreen>()) return nullptr;
    RandomRumbleScreen* list = nullptr;
    const bool shown = Await([&] {
      list = Ui().GetScreen<RandomRumbleScreen>();
      return list && list->Shown() && Ui().IsInputEnabled() && list->Groups().size() == 2u;
    });
    return shown ? list : nullptr;
  }
};

TEST_F(RumbleOnlineTest, AGroupEntersTheWaitingRoomForItsFeeAndLeavingGivesItBack) {
  int32_t funds = 0;
  RandomRumbleScreen* list = OpenTheGroups("rumble on", funds);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(funds, 999);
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
  int32_t funds = 0;
  RandomRumbleScreen* list = OpenTheGroups("rumble carless", funds);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(funds, 999);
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
