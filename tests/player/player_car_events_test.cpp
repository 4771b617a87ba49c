#include <gtest/gtest.h>

#include "events/game_event.h"
#include "player/player_cars.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/PlayerCar.h"
#include "wire/RacePrepareResponse.h"

namespace {

Ptr<wire::Event> Record(int32_t id) {
  auto e = New<wire::Event>();
  e->SetId(id);
  e->SetType(wire::EventType::TRAINING);
  return e;
}

std::vector<int32_t> Ids(const PlayerCar& car) {
  std::vector<int32_t> ids;
  for (const auto& e : car.Events()) ids.push_back(e->Id());
  return ids;
}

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

TEST(PlayerCarEventsTest, AllEventsKeepKnownObjectsAddNewOnesAndDropTheRest) {
  auto car = CarWith({2, 3});
  EXPECT_EQ(car->ChallengeEventSyncVersion(), 3);
  auto kept = car->GetGameEvent(2);
  kept->SetRacePrepareResponse(New<wire::RacePrepareResponse>());
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetAllEvents(
      New<List<Ptr<wire::Event>>>(std::initializer_list<Ptr<wire::Event>>{Record(1), Record(2)}));
  car->Update(details);
  EXPECT_EQ(Ids(*car), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(car->GetGameEvent(2), kept);
  EXPECT_TRUE(kept->RacePrepareResponse());
}

TEST(PlayerCarEventsTest, ReplacedAndRemovedEvents) {
  auto car = CarWith({5, 7});
  auto details = New<wire::ChallengeEventSyncDetails>();
  auto replaced = New<Map<int32_t, Ptr<wire::Event>>>();
  replaced->Set(5, Record(6));
  replaced->Set(7, nullptr);
  details->SetReplacedEvents(replaced);
  car->Update(details);
  EXPECT_EQ(Ids(*car), (std::vector<int32_t>{6}));

  auto removal = New<wire::ChallengeEventSyncDetails>();
  removal->SetRemovedEvents(New<List<int32_t>>(std::initializer_list<int32_t>{6, 99}));
  car->Update(removal);
  EXPECT_TRUE(car->Events().empty());
  car->Update(Ptr<wire::ChallengeEventSyncDetails>());  // changes nothing
  EXPECT_EQ(car->ChallengeEventSyncVersion(), 3);
}

}  // namespace
