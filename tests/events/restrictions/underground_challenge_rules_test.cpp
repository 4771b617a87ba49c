/*
 * Checks the rules behind an underground challenge: picking boosters against the premium held,
 * reading the server's restriction at a distance, charging the entry fee, and finding which
 * opponent cards changed between two showings. The booster and fee tests work on the shop
 * fixture's record and settings, which the helpers stock before the rules are asked. The others
 * build wire objects directly and need no fixture. The opponent tables are shared state, so their
 * test clears them first, and there a showing has to be compared before it is remembered.
 */
#include "events/restrictions/underground_challenge_rules.h"

#include <gtest/gtest.h>

#include "events/boosters_settings.h"
#include "player/profile/game_event.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/InventoryItem.h"
#include "wire/Opponent.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/SyncResponse.h"

namespace {

namespace UC = UndergroundChallengeRules;
using wire::CarBooster;

// Adds stock and prices to the shop fixture. The tests set the money held through Hold, whose
// first figure is funds and second premium.
class UndergroundRulesTest : public shop_testing::ServiceTest {
 protected:
  // Creates the inventory list on first use, since the record may start without one. Each call
  // appends a new item; it does not raise the amount of an item of the same kind already there.
  void Own(CarBooster kind, int32_t amount) {
    if (!Record()->InventoryItems())
      Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    auto item = New<wire::InventoryItem>();
    item->SetCarBooster(kind);
    item->SetAmount(amount);
    Record()->InventoryItems()->Add(item);
  }
  // Gives every booster kind the same premium price, so expected sums are plain multiples of it.
  // The list reaches the settings inside a sync response, through Update.
  void Prices(int32_t premium) {
    auto list = New<wire::Pricelist>();
    list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
    for (auto kind : UC::kBoosterKinds) {
      auto price = New<wire::Price>();
      price->SetPremiumAmount(premium);
      list->Items()->Set(UC::BoosterPriceId(kind), price);
    }
    auto sync = New<wire::SyncResponse>();
    sync->SetPricelist(list);
    settings_->Update(sync);
  }
};

TEST_F(UndergroundRulesTest, PickingAMissingBoosterNeedsPremiumForItAndEveryPickedOne) {
  Prices(20);
  Own(CarBooster::POWER_BOOST, 2);
  Hold(0, 35);
  UC::BoosterPicks picks(*settings_, *settings_->Profile());
  EXPECT_EQ(picks.State(CarBooster::POWER_BOOST), UC::AVAILABLE);
  EXPECT_FALSE(picks.Toggle(CarBooster::POWER_BOOST));  // owned: picked
  // The owned booster's price counts too once it is picked: 20 + 20 against 35 held leaves 5
  // missing. The refused pick changes nothing, so the booster stays absent and can be tried again
  // after a top-up.
  auto missing = picks.Toggle(CarBooster::GRIP_BOOST);  // 20 + 20 > 35
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, 5);
  EXPECT_EQ(picks.State(CarBooster::GRIP_BOOST), UC::ABSENT);
  Hold(0, 40);
  EXPECT_FALSE(picks.Toggle(CarBooster::GRIP_BOOST));
  EXPECT_EQ(picks.ToUse(),
            (std::vector<CarBooster>{CarBooster::POWER_BOOST, CarBooster::GRIP_BOOST}));
  // Both picks are to be used, but only the one missing from the inventory is to be bought.
  EXPECT_EQ(picks.ToBuy(), (std::vector<CarBooster>{CarBooster::GRIP_BOOST}));
  EXPECT_FALSE(picks.Toggle(CarBooster::POWER_BOOST));  // unpicking never asks for funds
  EXPECT_EQ(picks.State(CarBooster::POWER_BOOST), UC::AVAILABLE);
}

// The one booster table names every kind with texts the game has (the grip description's key
// keeps its Cyrillic letter), and the prices come from the wire table.
TEST_F(UndergroundRulesTest, EveryBoosterHasItsTextsPictureAndPrice) {
  auto table = BoostersSettings::Load();
  ASSERT_TRUE(table);
  for (auto kind : UC::kBoosterKinds) {
    const auto* entry = table->GetBooster(kind);
    ASSERT_TRUE(entry) << static_cast<int>(kind);
    // A lookup that gives back the key itself counts as a missing text.
    for (const auto& key : {entry->BoosterNameKeyLocolize, entry->BoosterDescriptionKey})
      EXPECT_NE(Localize(key), key);
    EXPECT_FALSE(entry->BoosterIcon.empty());
  }
  // The escape spells out a letter that looks just like a Latin o; with the Latin letter this
  // would be a different key.
  EXPECT_EQ(table->GetBooster(CarBooster::GRIP_BOOST)->BoosterDescriptionKey,
            "labelBoosterShortInf\u043eGrip");
  EXPECT_EQ(UC::BoosterPriceId(CarBooster::POWER_BOOST), 3101);
  EXPECT_EQ(UC::BoosterPriceId(CarBooster::PERFECT_RT_BOOST), 3104);
  for (const char* key : {UC::OpponentNotFoundKey, UC::ChooseRivalKey})
    EXPECT_NE(Localize(key), key);
}

TEST(UndergroundPrepareTest, TheRestrictionAtTheChosenDistanceDecides) {
  wire::RestrictionError error;
  error.SetErrorCode(wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME);
  error.SetRestrictedDistances(New<List<wire::Distance>>());
  error.RestrictedDistances()->Add(wire::Distance::DISTANCE_1_2);
  error.RestrictedDistances()->Add(wire::Distance::DISTANCE_1_4);
  // The two lists pair up by index: the half mile gets 0 and the quarter mile -1. At the chosen
  // distance -1 means no opponent was found, while 0 keeps the player on the confirmation.
  error.SetRestrictions(New<List<int32_t>>());
  error.Restrictions()->Add(0);
  error.Restrictions()->Add(-1);
  EXPECT_EQ(UC::EvaluatePrepare(&error, wire::Distance::DISTANCE_1_4),
            UC::PrepareOutcome::OpponentNotFound);
  EXPECT_EQ(UC::EvaluatePrepare(&error, wire::Distance::DISTANCE_1_2),
            UC::PrepareOutcome::StayOnConfirmation);
  // The quarter mile is no longer listed, so the leftover -1 must not count for it. A distance
  // without a restriction opens the opponents, just as having no error at all does.
  error.RestrictedDistances()->RemoveAt(1);
  EXPECT_EQ(UC::EvaluatePrepare(&error, wire::Distance::DISTANCE_1_4),
            UC::PrepareOutcome::OpenOpponents);
  EXPECT_EQ(UC::EvaluatePrepare(nullptr, wire::Distance::DISTANCE_1_4),
            UC::PrepareOutcome::OpenOpponents);
}

TEST_F(UndergroundRulesTest, TheFeeIsFundsOnlyAndAShortfallIsReported) {
  auto event = New<GameEvent>(New<wire::Event>());
  auto fee = New<wire::Price>();
  fee->SetAmount(5000);
  fee->SetPremiumAmount(3);
  event->SetParticipationCost(fee);
  Hold(3000, 100);
  // 5000 asked less 3000 held leaves 2000. The fee's premium part is ignored here, and the
  // recalculated cost drops it. Holding exactly 5000 is enough, and then no shortfall is returned.
  EXPECT_EQ(UC::MissingEntryFunds(*event, *settings_->Profile()), 2000);
  auto cost = UC::RecalculatedParticipationCost(*event);
  EXPECT_EQ(cost->Amount(), 5000);
  EXPECT_FALSE(cost->HasPremiumAmount());
  Hold(5000, 0);
  EXPECT_FALSE(UC::MissingEntryFunds(*event, *settings_->Profile()));
  // The same event is refused for lost sync when the engine is whole, so a blown engine is
  // reported ahead of that.
  EXPECT_EQ(UC::CheckRaceStart(*event, true), UC::StartRefusal::EngineBlown);
  EXPECT_EQ(UC::CheckRaceStart(*event, false), UC::StartRefusal::SyncLost);
}

// A stage prepared with opponents named by `names` (an empty name: a game without opponent).
Ptr<wire::RacePrepareResponse> Prepared(const std::vector<std::string>& names) {
  auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
  for (const auto& name : names) {
    auto game = New<wire::ShortOpponentGame>();
    // A game without a name is still added to the list, so the games after it keep their card
    // positions.
    if (!name.empty()) {
      auto opponent = New<wire::Opponent>();
      opponent->SetName(name);
      game->SetOpponent(opponent);
    }
    games->Add(game);
  }
  auto offered = New<wire::ShortOpponentGames>();
  offered->SetGames(games);
  // The creation time is the same in every answer, so two showings differ only by their opponents.
  offered->SetTimeCreated(1);
  auto prepare = New<wire::RacePrepareResponse>();
  prepare->SetShortOpponentGames(offered);
  return prepare;
}

// A new showing replaces exactly the cards whose whole game changed, missing ones included;
// without an earlier showing nothing is replaced, and each family keeps its own table.
TEST(UndergroundOpponentTableTest, OnlyChangedCardsAreReplaced) {
  auto& table = UC::GameEventCache::ListStyle();
  table.Clear();
  UC::GameEventCache::EventScreens().Clear();
  auto event = New<GameEvent>(New<wire::Event>());
  event->SetLossCount(3);
  event->SetRacePrepareResponse(Prepared({"Ann", "Bob", "", "Cy"}));
  // Comparing does not store the showing; Remember does. Called the other way round, the event
  // would be compared with itself and no card would count as changed.
  EXPECT_EQ(table.Replaced(*event), (std::array<bool, 4>{}));
  table.Remember(*event);
  EXPECT_EQ(table.Find(*event)->attemptsLeft, 3);
  EXPECT_EQ(UC::GameEventCache::EventScreens().Find(*event), nullptr);

  event->SetLoss(1);
  event->SetRacePrepareResponse(Prepared({"Ann", "Dee", "", "Cy"}));
  EXPECT_EQ(table.Replaced(*event), (std::array<bool, 4>{false, true, false, false}));
  event->SetRacePrepareResponse(Prepared({"Ann", "Bob", "Eve"}));  // game 3 missing now
  // The comparison is still with the first showing, as the second was never remembered. Bob is
  // therefore unchanged, the empty third game now has Eve, and Cy's game is gone.
  EXPECT_EQ(table.Replaced(*event), (std::array<bool, 4>{false, false, true, true}));
  table.Remember(*event);
  // Three losses allowed less one taken leaves 2; the first showing was remembered with 3, before
  // the loss.
  EXPECT_EQ(table.Find(*event)->attemptsLeft, 2);
  EXPECT_EQ(table.Find(*event)->games[3], nullptr);
  EXPECT_EQ(table.Replaced(*event), (std::array<bool, 4>{}));
  EXPECT_EQ(table.Size(), 1u);

  // An event that is gone takes its entry with it.
  event = nullptr;
  // This holds only while the table does not keep the event alive: a strong reference in it would
  // leave the size at 1.
  EXPECT_EQ(table.Size(), 0u);
}

TEST(UndergroundStagesTest, StagesAndAttemptsFollowTheEvent) {
  auto event = New<GameEvent>(New<wire::Event>());
  event->SetRaceCount(5);
  event->SetLossCount(3);
  event->Thrift()->SetRace(2);
  // The race index counts from zero and the text from one, so race 2 of 5 reads as 3/5.
  EXPECT_EQ(event->RaceCountString(), "3/5");
  event->SetLoss(1);
  EXPECT_EQ(event->AttemptsLeft(), 2);
}

}  // namespace
