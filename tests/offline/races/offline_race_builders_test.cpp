// The race side of the offline world: events of every type, opponents with the built-in run,
// the signed race cache and the awards.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/shop/offline_shop_builders.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/text/localization.h"
#include "wire/Event.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/Variant.h"

namespace {

// Gives each test an offline world built from nothing: its own folder on disk, an empty injector
// cache and a newly enabled offline mode. The tests resolve the builders, the settings and the
// world from the injector, so they share what SetUp prepared.
class OfflineRaceBuildersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is fixed before anything is resolved, so whatever reads the time while the world
    // is built sees the same start on each run.
    runtime_.SetVirtualClock(true, 1'000'000);
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/strevo-offline-race-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    // Objects left in the cache by an earlier test in the same process would still belong to that
    // test's world. They have to go before the manager is resolved.
    DependencyInjector::ClearCache();
    manager_ = DependencyInjector::Resolve<OfflineModeManager>();
    manager_->EnableOfflineMode(std::nullopt, wire::CustomizationVariant::S);
  }
  void TearDown() override {
    // The order matters: the injector lets go of its objects, the loader gets up to five seconds
    // to finish its pending work, and only then is the folder it may write to removed.
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    // With an error code passed in, remove_all reports a failure instead of throwing, so a
    // leftover folder doesn't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Declared first and so destroyed last: members go in reverse order, and the manager's pointer
  // is released while the runtime still exists.
  Runtime runtime_;
  std::filesystem::path folder_;
  Ptr<OfflineModeManager> manager_;
};

TEST_F(OfflineRaceBuildersTest, EveryEventTypeGetsOneEventWithConsecutiveIds) {
  auto events = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvents();
  ASSERT_EQ(events->Count(), 20);
  for (int i = 1; i < events->Count(); ++i) {
    // The ids run downwards: each event's id is one less than that of the event before it.
    EXPECT_EQ((*events)[i]->Id(), (*events)[i - 1]->Id() - 1);
  }
  auto career = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvent(
      wire::EventType::CAREER);
  // Each language slot adds a comma and then the text, so the value starts with a comma:
  // ",CAREER,CAREER" and so on for ten slots.
  std::string tenTimes;
  for (int i = 0; i < 10; ++i) tenTimes += ",CAREER";
  EXPECT_EQ(career->LocalizedName()->Value_string(), tenTimes);
  EXPECT_EQ(career->RacePrizes()->Count(), 10);
  EXPECT_EQ(career->RaceTracks()->Count(), 20);
  EXPECT_FALSE(career->PlacePrizes());
  auto league = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvent(
      wire::EventType::LEAGUE_LEADERBOARD);
  ASSERT_TRUE(league->PlacePrizes());
  ASSERT_EQ(league->PlacePrizes()->Count(), 3);
  EXPECT_EQ((*league->PlacePrizes())[0]->Prize()->Funds(), 1000);
  EXPECT_TRUE(league->LeaderboardEventGroup());
  // The leaderboard events' tiles show their name as it comes: the type's text, in every
  // language slot, rather than a test name or a raw key.
  for (wire::EventType type :
       {wire::EventType::LEAGUE_LEADERBOARD, wire::EventType::SHORT_TERM_LEADERBOARD}) {
    std::string key(wire::EnumName(type));
    // The expected text below is read from the same localization, so a missing key has to end the
    // test here, before the comparison.
    ASSERT_TRUE(Localization::Exists(key)) << key;
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += "," + Localize(key);
    EXPECT_EQ(DependencyInjector::Resolve<OfflineRaceBuilders>()
                  ->CreateThriftEvent(type)
                  ->LocalizedName()
                  ->Value_string(),
              expected);
  }
  // Events keep their own surface until the world is given one.
  EXPECT_FALSE(career->HasSurface());
  // The builder reads the surface from the shared world when it creates events, so the value has
  // to be set before the next call. Once set, it applies to events of every type.
  DependencyInjector::Resolve<OfflineWorld>()->GameEventSurface = wire::Surface::WET_ASPHALT;
  auto wet = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvents();
  for (const auto& event : *wet) EXPECT_EQ(event->Surface(), wire::Surface::WET_ASPHALT);
  DependencyInjector::Resolve<OfflineWorld>()->GameEventSurface.reset();
}

TEST_F(OfflineRaceBuildersTest, OpponentsRaceTheBuiltInRunAtTheEventsDistance) {
  // Neither argument is needed: with both null the game still comes with a run and a named
  // opponent.
  auto game =
      DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentGame(nullptr, nullptr);
  const auto& run = game->RaceDetails();
  ASSERT_TRUE(run);
  EXPECT_FALSE(run->HasRaceTime());
  EXPECT_EQ(run->GearFrames()->Count(), 5);
  EXPECT_EQ(run->StartTick(), 180);
  EXPECT_EQ(game->Opponent()->Name(), "Opponent Racer");
  auto record = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvent(
      wire::EventType::TRAINING);
  // The distance is set on the wire record before the GameEvent wraps it, and has to come through
  // to the race details unchanged.
  record->SetDistance(wire::Distance::DISTANCE_1_8);
  auto event = New<GameEvent>(record);
  EXPECT_EQ(DependencyInjector::Resolve<OfflineRaceBuilders>()
                ->CreateRaceDetails(nullptr, event)
                ->Distance(),
            wire::Distance::DISTANCE_1_8);
  auto cache = DependencyInjector::Resolve<OfflineRaceBuilders>()
                   ->CreateRaceCacheSigned(std::nullopt)
                   ->RaceCacheObject();
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->RaceAwards()->Count(), 20);
}

TEST_F(OfflineRaceBuildersTest, OnlyAClubMemberEarnsTeamPoints) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(settings->Profile()->IsClanMember());
  EXPECT_EQ(DependencyInjector::Resolve<OfflineRaceBuilders>()
                ->CreateRaceAwards(car, std::nullopt)
                ->ClanPoints(),
            1);
  // This flag is static and outlives the fixture. It is put back right after the one profile is
  // created, before any check could leave the test early and hand the changed value to later
  // tests.
  OfflineModeManager::NewPlayersAreClubMembers = false;
  Ptr<Profile> outsider = manager_->CreateProfile();
  OfflineModeManager::NewPlayersAreClubMembers = true;
  // CreateRaceAwards is given a car but no profile, so the outsider has to become the current
  // profile for the membership to count.
  settings->SetProfile(outsider);
  auto awards = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateRaceAwards(
      outsider->PlayerCars->CurrentCar(), std::nullopt);
  // A non-member's points are left unset, which is not the same as a value of zero. The funds are
  // still paid.
  EXPECT_FALSE(awards->HasClanPoints());
  EXPECT_EQ(awards->TotalFunds(), 100);
}

TEST_F(OfflineRaceBuildersTest, AwardsCarryOneToFourBlueprintItemsNumberedFromZero) {
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  // The number of items may differ from one call to the next, so several rounds are checked
  // against the bounds and not against one exact count.
  for (int round = 0; round < 8; ++round) {
    auto awards =
        DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateRaceAwards(car, std::nullopt);
    EXPECT_EQ(awards->TotalFunds(), 100);
    EXPECT_EQ(awards->ClanPoints(), 1);
    EXPECT_EQ(awards->Consumables()->Count(), 8);
    int n = awards->CollectedInventoryItems()->Count();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 4);
    for (int i = 0; i < n; ++i) {
      const auto& item = (*awards->CollectedInventoryItems())[i];
      EXPECT_EQ(item->Id(), i);
      ASSERT_TRUE(item->UpgradeBlueprint());
      // The item's index is also the index its blueprint is built from: the third item has id 2
      // and must equal CreateBlueprint(*car, 2).
      EXPECT_TRUE(item->UpgradeBlueprint()->Equals(
          *DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(*car, i)));
    }
  }
}

}  // namespace
