/*
 * Checks how a player's car takes in event syncs and how it reads its own record. A sync carries
 * events as a full list, updates, replacements or removals, and Update merges them into the events
 * the car holds. The record tests cover names, details and race records, with the catalogue
 * filling gaps, and cars built from an opponent's data. All input is made in memory, and many cars
 * are given no catalogue.
 */
#include <gtest/gtest.h>

#include "player/player_cars.h"
#include "player/profile/game_event.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/OpponentCar.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarData.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/RacePrepareResponse.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"

namespace {

// A minimal event; the id is what the tests tell events apart by.
Ptr<wire::Event> Record(int32_t id) {
  auto e = New<wire::Event>();
  e->SetId(id);
  e->SetType(wire::EventType::TRAINING);
  return e;
}

// Keeps the car's own order, because the tests check where a merge puts new events.
std::vector<int32_t> Ids(const PlayerCar& car) {
  std::vector<int32_t> ids;
  for (const auto& e : car.Events()) ids.push_back(e->Id());
  return ids;
}

// Fills the car through a sync of updated events, the same path the tests examine, and leaves it
// at sync version 3.
Ptr<PlayerCar> CarWith(std::initializer_list<int32_t> ids) {
  auto car = New<PlayerCar>(New<wire::PlayerCar>(), nullptr);
  auto details = New<wire::ChallengeEventSyncDetails>();
  auto list = New<List<Ptr<wire::Event>>>();
  for (int32_t id : ids) list->Add(Record(id));
  details->SetUpdatedEvents(list);
  details->SetVersion(3);
  car->Update(details);
  return car;
}

// The car holds 2 and 3 and the full list names 1 and 2: 2 stays in its place, 1 is added behind
// it and 3 goes.
TEST(PlayerCarEventsTest, AllEventsKeepKnownObjectsAddNewOnesAndDropTheRest) {
  auto car = CarWith({2, 3});
  EXPECT_EQ(car->ChallengeEventSyncVersion(), 3);
  auto kept = car->GetGameEvent(2);
  // This answer lives on the event object, not in the synced record, so it shows whether the
  // object survived the merge.
  kept->SetRacePrepareResponse(New<wire::RacePrepareResponse>());
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetAllEvents(
      New<List<Ptr<wire::Event>>>(std::initializer_list<Ptr<wire::Event>>{Record(1), Record(2)}));
  car->Update(details);
  EXPECT_EQ(Ids(*car), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(car->GetGameEvent(2), kept);
  EXPECT_TRUE(kept->RacePrepareResponse());
}

// Replacements are keyed by the old event's id, and the value is the event that takes its place.
TEST(PlayerCarEventsTest, ReplacedAndRemovedEvents) {
  auto car = CarWith({5, 7});
  auto details = New<wire::ChallengeEventSyncDetails>();
  auto replaced = New<Map<int32_t, Ptr<wire::Event>>>();
  replaced->Set(5, Record(6));
  // A null value removes the event without a successor, so 5 and 7 become just 6.
  replaced->Set(7, nullptr);
  details->SetReplacedEvents(replaced);
  car->Update(details);
  EXPECT_EQ(Ids(*car), (std::vector<int32_t>{6}));

  auto removal = New<wire::ChallengeEventSyncDetails>();
  // 99 is not held by the car and is passed over.
  removal->SetRemovedEvents(New<List<int32_t>>(std::initializer_list<int32_t>{6, 99}));
  car->Update(removal);
  EXPECT_TRUE(car->Events().empty());
  car->Update(Ptr<wire::ChallengeEventSyncDetails>());  // changes nothing
  // None of the later syncs carried a version, and the one from CarWith stays.
  EXPECT_EQ(car->ChallengeEventSyncVersion(), 3);
}

}  // namespace

namespace {

TEST(PlayerCarEventsTest, TeamResultsOfASync) {
  auto car = New<PlayerCar>(New<wire::PlayerCar>(), nullptr);
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetEarnedClanPoints(40);
  car->Update(details);
  EXPECT_EQ(car->EarnedClanPoints, 40);
  // Final member stats close the tournament: the earned points go back to 0.
  details->SetFinalClanMemberStats(New<wire::ClanMemberStats>());
  details->SetFinalClanRaceStats(New<wire::ClanRaceStats>());
  // The same details still carry the 40 points, so the final member stats win over them within one
  // update.
  car->Update(details);
  EXPECT_EQ(car->EarnedClanPoints, 0);
  EXPECT_TRUE(car->FinalClanMemberStats);
  // A second car built from the stored record proves that the final stats and the reset points are
  // written there, not just kept in memory.
  auto stored = New<PlayerCar>(car->GetThriftData(), nullptr);
  EXPECT_TRUE(stored->FinalClanRaceStats);
  EXPECT_EQ(stored->EarnedClanPoints, 0);
}

TEST(PlayerCarRecordTest, ViewsOfTheRecordAndTheCatalogue) {
  auto stock = New<Cars>();
  auto model = New<wire::Car>();
  model->SetId(12);
  model->SetModel("Vanta GT");
  model->SetDetails(New<wire::CarDetails>());
  stock->AddCar(New<Cars::Car>(model));

  auto record = New<wire::PlayerCar>();
  record->SetCarId(12);
  // An empty name counts as no name, so the catalogue's model name is shown.
  record->SetName("");
  auto car = New<PlayerCar>(record, stock);
  EXPECT_EQ(car->VisualName(), "Vanta GT");
  car->SetName("Lola");
  EXPECT_EQ(car->VisualName(), "Lola");
  EXPECT_EQ(car->Details(), model->Details());  // the catalogue's until the car has its own
  EXPECT_FALSE(car->EngineBlown());
  // The getter answers with an empty list instead of null and leaves the record as it was, as the
  // check below shows.
  EXPECT_TRUE(car->TuningPresets()->empty());
  EXPECT_FALSE(record->TuningPresets());  // not stored
  EXPECT_FALSE(car->GetRecord(wire::Distance::DISTANCE_1_4));

  auto mods = New<wire::PlayerCarModifications>();
  mods->SetVersion(5);
  mods->SetEngineBlown(true);
  mods->SetRecords(New<wire::PlayerCarRecords>());
  // The modifications carry one set of records without a distance; the second argument says which
  // distance to file it under.
  car->Update(mods, wire::Distance::DISTANCE_1_4);
  EXPECT_EQ(car->Version(), 5);
  EXPECT_TRUE(car->EngineBlown());
  EXPECT_EQ(car->GetRecord(wire::Distance::DISTANCE_1_4), mods->Records());

  auto suspension = New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>();
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(static_cast<wire::SuspensionTuningType>(1));
  (*suspension)[7] = upgrade;
  record->SetSuspensionActiveUpgrades(suspension);
  // Found by the upgrade's type, 1, and not by the map key, 7.
  EXPECT_EQ(car->GetActiveSuspensionUpgrade(static_cast<wire::SuspensionTuningType>(1)), upgrade);
  EXPECT_FALSE(car->GetActiveSuspensionUpgrade(static_cast<wire::SuspensionTuningType>(0)));
}

// The catalogue is empty here, so each view that would need the stock car must cope without it:
// texts are empty, objects null and flags false.
TEST(PlayerCarRecordTest, AnUnknownCatalogueCarGivesEmptyViews) {
  auto record = New<wire::PlayerCar>();
  record->SetCarId(999);
  auto car = New<PlayerCar>(record, New<Cars>());
  EXPECT_FALSE(car->StockCar());
  EXPECT_EQ(car->VisualName(), "");
  EXPECT_EQ(car->AssetName(), "");
  EXPECT_FALSE(car->IsElectricCar());
  EXPECT_FALSE(car->Details());
  EXPECT_FALSE(car->GetActiveSuspensionUpgrade(static_cast<wire::SuspensionTuningType>(0)));
}

// The last argument overrides the id, and 0 means no override.
TEST(PlayerCarRecordTest, OpponentCarTakesItsIdUnlessOverridden) {
  auto opponent = New<wire::OpponentCar>();
  opponent->SetCarId(12);
  opponent->SetName("Rival");
  opponent->SetPotentialRank(310);
  // No player car id is set yet, so the id is 0; after it is set the same call gives 88.
  EXPECT_EQ(New<PlayerCar>(opponent, nullptr, 0)->Id(), 0);
  opponent->SetPlayerCarId(88);
  auto car = New<PlayerCar>(opponent, nullptr, 0);
  EXPECT_EQ(car->Id(), 88);
  EXPECT_EQ(car->CarRank(), 310);
  EXPECT_EQ(car->Name(), "Rival");
  // A non-zero override wins over the opponent's own 88.
  EXPECT_EQ(New<PlayerCar>(opponent, nullptr, 5)->Id(), 5);
}

}  // namespace
