/*
 * Checks when event tickets are in force, how many an event has and when free ones come back. Each
 * test stores a ticket configuration for SEASON and, where needed, a ticket record in the profile,
 * then queries the manager. Both objects stay live once stored, so tests change them in place
 * between checks. A restore either fills up to the free limit or, like energy, adds a fixed
 * quantity.
 */
#include "events/tickets/event_tickets_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/local_state_fixture.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Config.h"
#include "wire/EventTicket.h"
#include "wire/EventTicketConfig.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UnixTimeInterval.h"

namespace {

using wire::EventType;

class EventTicketsTest : public player_testing::LocalStateTest {
 protected:
  void SetUp() override {
    LocalStateTest::SetUp();
    UseProfile(3);
    tickets_ = DependencyInjector::Resolve<EventTicketsManager>();
    now_ = settings_->CurrentServerTimestamp();
  }
  // Covers SEASON alone, which leaves DRIFT_SEASON as the event without tickets. The limit is 5,
  // the period 600 seconds, and an energy-like restore adds 2.
  Ptr<wire::EventTicketConfig> Configure(bool energy) {
    auto config = New<wire::EventTicketConfig>();
    config->SetActive(true);
    config->SetFreeTicketsLimit(5);
    config->SetFreeTicketsRestorePeriodInSeconds(600);
    config->SetRestoreFreeTicketsLikeEnergy(energy);
    config->SetRestoreFreeTicketsQuantity(2);
    auto map = New<Map<int32_t, Ptr<wire::EventTicketConfig>>>();
    map->Set(static_cast<int32_t>(EventType::SEASON), config);
    auto all = New<wire::EventTicketsConfig>();
    all->SetTicketConfigs(map);
    auto record = New<wire::Config>();
    record->SetEventTicketsConfig(all);
    settings_->Config()->Update(record);
    return config;
  }
  Ptr<wire::EventTicket> Hold(int32_t quantity) {
    auto ticket = New<wire::EventTicket>();
    ticket->SetQuantity(quantity);
    auto map = New<Map<EventType, Ptr<wire::EventTicket>>>();
    map->Set(EventType::SEASON, ticket);
    settings_->Profile()->Thrift()->SetEventTickets(map);
    return ticket;
  }

  Ptr<EventTicketsManager> tickets_;
  int64_t now_ = 0;
};

TEST_F(EventTicketsTest, ActiveIntervalBoundsAreStrict) {
  auto config = Configure(false);
  EXPECT_FALSE(tickets_->IsTicketsEnabledForEvent(EventType::DRIFT_SEASON));
  EXPECT_TRUE(tickets_->IsTicketsEnabledForEvent(EventType::SEASON));
  auto interval = New<wire::UnixTimeInterval>();
  // A start equal to now is not yet open, while one second earlier is. With no end set the
  // interval stays open, and an end equal to now already closes it.
  interval->SetStarts(static_cast<int32_t>(now_));
  config->SetActiveInterval(interval);
  EXPECT_FALSE(tickets_->IsTicketsEnabledForEvent(EventType::SEASON));
  interval->SetStarts(static_cast<int32_t>(now_ - 1));
  EXPECT_TRUE(tickets_->IsTicketsEnabledForEvent(EventType::SEASON));
  interval->SetEnds(static_cast<int32_t>(now_));
  EXPECT_FALSE(tickets_->IsTicketsEnabledForEvent(EventType::SEASON));
  config->SetActive(false);
  // With tickets switched off the check passes though the player holds none.
  EXPECT_TRUE(tickets_->CheckIfEnoughTickets(EventType::SEASON));
}

TEST_F(EventTicketsTest, WithoutARecordTheCountdownHasEndedAndTheRestoreFillsUp) {
  Configure(false);
  EXPECT_EQ(tickets_->GetAvaliableTickets(EventType::SEASON), 0);
  EXPECT_FALSE(tickets_->CheckIfEnoughTickets(EventType::SEASON));
  // A missing record counts as last used at time 0, so the next restore falls at 0 + 600 = 600,
  // long past.
  EXPECT_EQ(tickets_->GetTimestampOfNextFreeTickets(EventType::SEASON), 600);
  tickets_->AddFreeTickets(EventType::SEASON);
  EXPECT_EQ(tickets_->GetAvaliableTickets(EventType::SEASON), 5);
  EXPECT_TRUE(tickets_->CheckIfEnoughTickets(EventType::SEASON));
  EXPECT_EQ(tickets_->GetTimestampOfNextFreeTickets(EventType::DRIFT_SEASON), -1);
}

TEST_F(EventTicketsTest, EnergyLikeRestoreAddsItsQuantityAndNeverTakesTickets) {
  Configure(true);
  auto ticket = Hold(2);
  ticket->SetTimeTicketsUsed(static_cast<int32_t>(now_ - 100));
  // Three tickets are missing up to the limit of 5, one period each, and 100 seconds of the first
  // have passed: 1700 seconds.
  EXPECT_EQ(tickets_->GetTicketsFullRestockDelay(EventType::SEASON), 3 * 600 - 100);
  // The restore does not wait for the period itself: just 100 of 600 seconds have passed, and it
  // still adds 2 to the 2 held.
  tickets_->AddFreeTickets(EventType::SEASON);
  EXPECT_EQ(ticket->Quantity(), 4);

  // The new configuration leaves the held ticket in place, so the same record now meets the
  // fill-up mode, which must not cut 7 down to the limit of 5.
  Configure(false);
  ticket->SetQuantity(7);  // bought ones above the free limit
  EXPECT_EQ(tickets_->GetTicketsFullRestockDelay(EventType::SEASON), 0);
  tickets_->AddFreeTickets(EventType::SEASON);
  EXPECT_EQ(ticket->Quantity(), 7);
}

TEST_F(EventTicketsTest, ARestoreAtOnceWaitsForTheRecordsRestoreTime) {
  Configure(false);
  auto ticket = Hold(0);
  // When all tickets return at once, the record's own restore time decides, 10800 seconds ahead,
  // and the 600 second period plays no part.
  ticket->SetNextRestoreTime(static_cast<int32_t>(now_ + 3 * 3600));
  EXPECT_EQ(tickets_->GetTimestampOfNextFreeTickets(EventType::SEASON), now_ + 3 * 3600);
  EXPECT_EQ(tickets_->GetTicketsFullRestockDelay(EventType::SEASON), 3 * 3600);
}

TEST_F(EventTicketsTest, ARunningQualificationBringsTheRestoreForward) {
  auto config = Configure(false);
  config->SetRestoreOnEventStart(true);
  auto ticket = Hold(0);
  ticket->SetNextRestoreTime(static_cast<int32_t>(now_ + 3 * 3600));
  auto interval = [](int64_t starts, int64_t ends) {
    auto i = New<wire::UnixTimeInterval>();
    i->SetStarts(static_cast<int32_t>(starts));
    i->SetEnds(static_cast<int32_t>(ends));
    return i;
  };
  auto qualification = New<wire::SeasonStageInfo>();
  qualification->SetActiveInterval(interval(now_ - 60, now_ + 3600));
  auto season = New<wire::Season>();
  season->SetSeasonId(1);
  season->SetActiveInterval(interval(now_ - 1000, now_ + 100'000));
  season->SetQualification(qualification);
  // The ticket manager learns of the season through the shared SeasonManager, so it has to be set
  // there before the times are asked for.
  DependencyInjector::Resolve<SeasonManager>()->SetSeason(season);
  // The qualification's end, 3600 seconds ahead, comes before the record's 10800 and wins.
  EXPECT_EQ(tickets_->GetTimestampOfNextFreeTickets(EventType::SEASON), now_ + 3600);
  EXPECT_EQ(tickets_->GetTicketsFullRestockDelay(EventType::SEASON), 3600);
}

}  // namespace
