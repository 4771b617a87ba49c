// The lobby's tiles against the test game server: what the server opens for the player stands
// open on its tile, and stays so across the syncs that follow.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/feature_tiles.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "online_screens_fixture.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/profile.h"
#include "rewards/fortune_wheel/fortune_wheel_manager.h"
#include "teams/teams_manager.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/Team.h"

namespace {

class LobbyTilesOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  LobbyScreen* Lobby() { return Ui().GetScreen<LobbyScreen>(); }
  // The lobby's component of type T, or null.
  template <class T>
  T* Find() {
    LobbyScreen* lobby = Lobby();
    if (!lobby) return nullptr;
    auto found = lobby->GameObject()->GetComponentsInChildren<T>(true);
    return found.empty() ? nullptr : found.front();
  }
};

// A new configuration from the server keeps the fortune wheel it held: the lucky wheel tile,
// open after the first sync, stays open after a sync that brings a new configuration, where the
// wheel went with the old configuration and the tile showed its lock until a later sync.
TEST_F(LobbyTilesOnlineTest, TheLuckyWheelStaysOpenAcrossANewConfiguration) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(SyncNow());
  auto wheel = DependencyInjector::Resolve<FortuneWheelManager>();
  ASSERT_TRUE(wheel->IsAvailable()) << "the server sends no wheel";
  // The page's update, as the lobby runs it.
  LuckyWheelTile* feature = Find<LuckyWheelTile>();
  ASSERT_TRUE(feature);
  feature->UpdateTile();
  LobbyTile* tile = feature->GameObject()->GetComponent<LobbyTile>();
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile->IsLocked());

  server_->Control("bump config");
  const int32_t before = Saves()->Config()->Version();
  ASSERT_TRUE(SyncNow());
  ASSERT_NE(Saves()->Config()->Version(), before) << "no new configuration came";
  EXPECT_TRUE(wheel->IsAvailable()) << "the new configuration dropped the wheel";
  feature->UpdateTile();
  EXPECT_FALSE(tile->IsLocked()) << "the lucky wheel tile shows its lock";
}

// A team member whose team events the server opened finds the team tournament's tile open, ready
// to register the team, once the join's answer is in, on the tournament's day.
TEST_F(LobbyTilesOnlineTest, TheTeamTournamentOpensOnceThePlayerJoinsATeam) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  const int64_t player = Saves()->Profile()->Id();
  server_->Control(fmt::format("unlock {} EVENT_GROUP_TEAM TEAM", player));
  const int64_t teamId = server_->Control("team Racers")["team"].get<int64_t>();
  ASSERT_TRUE(SyncNow());
  EventTileTeamTournament* feature = Find<EventTileTeamTournament>();
  ASSERT_TRUE(feature);
  feature->UpdateTile();
  LobbyTile* tile = feature->Tile();
  EXPECT_TRUE(tile->IsLocked()) << "open without a team";

  auto owner = New<Object>();
  bool joined = false;
  DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
      Saves()->Profile().get(), teamId, nullptr,
      {{Keep{owner}, [&](Ptr<wire::Team>) { joined = true; }}}, {});
  ASSERT_TRUE(Await([&] { return joined && !Client()->Active(); }));
  ASSERT_TRUE(Saves()->Profile()->IsInTeam());
  feature->UpdateTile();
  ASSERT_TRUE(Await([&] { return !tile->IsLoading() && !Client()->Active(); }));
  EXPECT_FALSE(tile->IsLocked()) << "the team tournament stays locked for a team member";
  // While registration is open the car holds no tournament yet: the tile asks for the team's
  // registration state and names the day the briefing names, the first.
  SceneObject* line = tile->GameObject()->Find("Info/InfoLinesLayout/InfoLine0");
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->ActiveSelf());
  auto texts = line->GetComponentsInChildren<UiText>(true);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front()->Text(), "01");
}

// The special race set the server opened for the player stands open on its tile, its first race
// of three on the tile's line, and a press opens the set's screen; it used to stay locked, since
// no event came for it.
TEST_F(LobbyTilesOnlineTest, TheSpecialRaceSetOpensOnceTheServerOpensIt) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  auto events = DependencyInjector::Resolve<GameEventManager>();
  auto reload = [&] {
    bool done = false;
    auto owner = New<Object>();
    events->LoadEventsForCurrentCar({{Keep{owner}, [&] { done = true; }}});
    return Await([&] { return done; });
  };
  ASSERT_TRUE(reload());
  EventTileSpecialRaceSet* feature = Find<EventTileSpecialRaceSet>();
  ASSERT_TRUE(feature);
  feature->UpdateTile();
  LobbyTile* tile = feature->Tile();
  ASSERT_TRUE(Await([&] { return !tile->IsLoading() && !Client()->Active(); }));
  EXPECT_TRUE(tile->IsLocked()) << "open before the server opened it";

  server_->Control(fmt::format("unlock {} EVENT_GROUP_SPECIAL", Saves()->Profile()->Id()));
  ASSERT_TRUE(SyncNow());
  ASSERT_TRUE(reload());
  // The tile asks the server for the set's rivals first.
  feature->UpdateTile();
  Frames(3);
  ASSERT_TRUE(Await([&] { return !Client()->Active(); }));
  EXPECT_FALSE(tile->IsLocked()) << "the special race set stays locked";
  SceneObject* line = tile->GameObject()->Find("Info/InfoLinesLayout/InfoLine0");
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->ActiveSelf());
  auto texts = line->GetComponentsInChildren<UiText>(true);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front()->Text(), "1/3");
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(ShownAlert()) << "the preparation failed";
}

// What the server changes for a running game (funds, opened content) reaches it with the
// lobby's next sync, as the lobby asks for it whenever it opens; the game held the old wallet and
// locks until a full sync, which a running game makes only after a minute away.
TEST_F(LobbyTilesOnlineTest, TheServersChangesReachTheRunningGameWithTheLobbysNextSync) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  const int64_t player = Saves()->Profile()->Id();
  ASSERT_NE(Saves()->Profile()->Funds(), 4321);
  server_->Control(fmt::format("funds {} 4321", player));
  server_->Control(fmt::format("unlock {} CREW_MECHANIC", player));
  auto owner = New<Object>();
  bool synced = false;
  DependencyInjector::Resolve<LobbyRequestsManager>()->LobbySync(
      {{Keep{owner}, [&](Ptr<wire::LobbySyncResponse>) { synced = true; }}}, {});
  ASSERT_TRUE(Await([&] { return synced && !Client()->Active(); }));
  EXPECT_EQ(Saves()->Profile()->Funds(), 4321) << "the wallet is the one before the change";
  EXPECT_TRUE(Locks(Saves()->Profile()->Thrift()->UnlockedContent())
                  .IsUnlocked(wire::UnlockableContent::CREW_MECHANIC))
      << "the content the server opened stays locked";
}

}  // namespace
