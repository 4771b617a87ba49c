#include <gtest/gtest.h>

#include "core/injector.h"
#include "net/opponent_game_wrapper.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_rewards.h"
#include "race/results/race_statistics.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/TeamLogo.h"

namespace {

std::vector<std::pair<std::string, int>> Parts(const MaintenanceCalculator& m) {
  return {m.Maintenances->begin(), m.Maintenances->end()};
}

TEST(MaintenanceCalculator, SplitsTheRepairCost) {
  MaintenanceCalculator m;
  m.FillMaintenanceCosts(1000, 30);
  EXPECT_EQ(Parts(m), (std::vector<std::pair<std::string, int>>{
                          {"maintenance1", 25}, {"maintenance7", 5}, {"maintenance8", 30}}));
  m.FillMaintenanceCosts(1000, 60);
  EXPECT_EQ(
      Parts(m),
      (std::vector<std::pair<std::string, int>>{
          {"maintenance1", 25}, {"maintenance2", 25}, {"maintenance7", 10}, {"maintenance8", 60}}));
  m.FillMaintenanceCosts(1000, 20);
  EXPECT_EQ(Parts(m),
            (std::vector<std::pair<std::string, int>>{{"maintenance7", 20}, {"maintenance8", 20}}));
  // Large costs reach the random rows; every part is a multiple of five and all add up.
  m.FillMaintenanceCosts(1000, 900);
  int sum = 0;
  for (const auto& [key, value] : *m.Maintenances) {
    if (key == "maintenance8") continue;
    sum += value;
    if (key != "maintenance7") EXPECT_EQ(value % 5, 0) << key;
  }
  EXPECT_EQ(sum, 900);
}

TEST(MaintenanceCalculator, WithoutACrashCostThePartsTakeTheirMinimum) {
  MaintenanceCalculator m;
  m.FillMaintenanceCosts(0, 60);
  EXPECT_EQ(m.Maintenances->Get("maintenance1"), 25);
  EXPECT_EQ(m.Maintenances->Get("maintenance2"), 25);
  EXPECT_EQ(m.Maintenances->Get("maintenance8"), 60);
}

Ptr<wire::InventoryItem> Item(int id) {
  auto item = New<wire::InventoryItem>();
  item->SetId(id);
  return item;
}

TEST(RaceRewards, ListsTheAwardResultBeforeTheOlderAwards) {
  auto result = New<wire::RaceAwardResult>();
  auto special = New<wire::Prize>();
  special->SetFunds(500);
  result->SetSpecialPrize(special);
  auto award = New<wire::PrizeAwardResult>();
  auto collected = New<List<Ptr<wire::InventoryItem>>>();
  collected->Add(Item(3));
  award->SetCollectedInventoryItems(collected);
  auto pending = New<List<Ptr<wire::InventoryItem>>>();
  pending->Add(Item(4));
  award->SetPendingInventoryItems(pending);
  auto prize = New<wire::Prize>();
  auto boosters = New<List<Ptr<wire::PrizeCarBooster>>>();
  for (int amount : {2, 3}) {
    auto b = New<wire::PrizeCarBooster>();
    b->SetCarBooster(static_cast<wire::CarBooster>(1));
    b->SetAmount(amount);
    boosters->Add(b);
  }
  prize->SetCarBoosters(boosters);
  award->SetCollectedPrize(prize);
  result->SetRaceAwardIncludingBonusResult(award);
  auto older = New<wire::RaceAwards>();
  older->SetSpecialFunds(9);

  auto list = RaceRewards::GetAllRewards(older.get(), result.get());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].kind, RaceRewardEntry::Kind::SpecialFunds);
  EXPECT_EQ(list[0].amount, 500);
  EXPECT_EQ(list[1].item->ItemId, 3);
  EXPECT_FALSE(list[1].item->IsPending);
  EXPECT_TRUE(list[2].item->IsPending);
  EXPECT_EQ(list[2].amount, 1);
  // The booster named twice adds up.
  EXPECT_EQ(list[3].kind, RaceRewardEntry::Kind::CarBooster);
  EXPECT_EQ(list[3].amount, 5);

  auto fromOlder = RaceRewards::GetAllRewards(older.get(), nullptr);
  ASSERT_EQ(fromOlder.size(), 1u);
  EXPECT_EQ(fromOlder[0].amount, 9);
  EXPECT_TRUE(RaceRewards::GetAllRewards(nullptr, nullptr).empty());
}

}  // namespace

namespace {

TEST(RaceResultScreen, NewRecordAgainstTheOldOne) {
  struct Case {
    float best, time, old;
    bool boosters, record;
    float difference;
  };
  const Case cases[] = {
      {0, 9.5f, 10, false, true, 0.5f},          // the race time beats the record
      {0, 9.5f, 10, true, false, 0},             // boosters: the old record is compared with itself
      {9.8f, 9.5f, 10, true, true, 0.2f},        // the server's best time counts even with boosters
      {0, 10.0005f, 10, false, false, 0},        // less than a millisecond is no record
      {0, 10.0f, 10.001f, false, true, 0.001f},  // one millisecond is one
      {0, 59.998f, 59.999f, false, true, 0.001f},  // also where single precision is coarse
      {0, 10.4995f, 10.5f, false, false, 0},       // half a millisecond is not
      {0, 9.5f, 0, false, false, 0},               // a first run at the distance beats no record
  };
  for (const Case& c : cases) {
    auto stats = New<FullPlayerStatistics>();
    stats->BestTime = c.best;
    stats->Time = c.time;
    stats->OldRecord = c.old;
    float difference = -1;
    EXPECT_EQ(RaceResultPlayersView::CheckNewRecord(*stats, c.boosters, difference), c.record)
        << c.time;
    EXPECT_NEAR(difference, c.difference, 1e-4f) << c.time;
  }
}

}  // namespace

namespace {

// The player's own card reads its team, its hidden flag and its avatar ids from the profile, as
// an opponent's card reads them from the opponent record.
class FullStatisticsTest : public testing::Test {
 protected:
  FullStatisticsTest() {
    // The VIP frame is asked of the VIP service, which reads the player's settings.
    DependencyInjector::ClearCache();
    platform::SetCurrentFolders({folder.path(), folder / "cache"});
    platform::CurrentFolders().Create();
  }
  ~FullStatisticsTest() override { DependencyInjector::ClearCache(); }
  testing_support::TempFolder folder;
};

TEST_F(FullStatisticsTest, ThePlayersIdentityComesFromTheProfileAndTheSession) {
  auto record = New<wire::Profile>();
  record->SetId(77);
  record->SetUsername("Ria");
  record->SetHiddenProfile(true);
  record->SetEmail("ria@example.com");
  record->SetEmailConfirmed(true);
  auto profile = New<::Profile>(record, nullptr, nullptr);
  profile->Session = New<Session>();
  profile->Session->SetTeamName("Night Owls");
  auto stats = New<FullPlayerStatistics>();
  stats->InitPlayer(nullptr, profile.get(), nullptr);
  EXPECT_EQ(stats->PlayerName, "Ria");
  EXPECT_EQ(stats->PlayerId, 77);
  EXPECT_EQ(stats->TeamName, "Night Owls");
  EXPECT_TRUE(stats->HiddenProfile);
  ASSERT_TRUE(profile->GravatarId());
  EXPECT_EQ(stats->GravatarId, *profile->GravatarId());
  EXPECT_EQ(stats->ClanID, -1);
  // Without a session the player has no team to show.
  profile->Session = nullptr;
  record->SetHiddenProfile(false);
  stats->InitPlayer(nullptr, profile.get(), nullptr);
  EXPECT_EQ(stats->TeamName, "");
  EXPECT_FALSE(stats->HiddenProfile);
}

// An opponent's card takes its team logo, clan and flags from the opponent record, and the
// first league rating when the record has none; one without a team shows no logo.
TEST_F(FullStatisticsTest, AnOpponentsIdentityComesFromItsRecord) {
  auto opponent = New<wire::Opponent>();
  opponent->SetName("Mara Voss");
  opponent->SetId(41);
  opponent->SetClan(7);
  opponent->SetHiddenProfile(true);
  opponent->SetTeamLogo(New<wire::TeamLogo>());
  auto game = New<wire::OpponentGame>();
  game->SetOpponent(opponent);
  auto stats = New<FullStatistics>();
  stats->InitOpponent(nullptr, OpponentGameWrapper(game));
  EXPECT_EQ(stats->PlayerId, 41);
  EXPECT_EQ(stats->ClanID, 7);
  EXPECT_TRUE(stats->HiddenProfile);
  EXPECT_EQ(stats->TeamLogo, opponent->TeamLogo());
  ASSERT_TRUE(stats->Rating);
  EXPECT_EQ(*stats->Rating, *wire::LeagueLevelRating::Initial());
  auto loner = New<wire::Opponent>();
  loner->SetName("Dex Bayer");
  game->SetOpponent(loner);
  stats->InitOpponent(nullptr, OpponentGameWrapper(game));
  EXPECT_EQ(stats->TeamLogo, nullptr);
  EXPECT_EQ(stats->ClanID, -1);
}

}  // namespace
