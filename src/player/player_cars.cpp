/*
 * Wraps the server's car records and keeps the player's collection of them in order. A PlayerCar
 * holds one record, looks up tier, class and model in the stock cars by CarId, and keeps the car's
 * game events. PlayerCars holds the cars sorted, with the current one as an index into that order,
 * so whatever changes the list must end in SortCars, which finds the current car again by id.
 * Server messages come in through the Update overloads, which merge them and raise the version.
 * Both classes can be written to a saved record and rebuilt from it.
 */
#include "player/player_cars.h"

#include <algorithm>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "player/crew_racer_car_source.h"
#include "player/profile/game_event.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarDetails.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/Customization.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/EventTypeInfo.h"
#include "wire/GearboxTuning.h"
#include "wire/GearboxTuningPreset.h"
#include "wire/OpponentCar.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarData.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/PlayerCars.h"
#include "wire/PlayerCarsData.h"
#include "wire/Quality.h"
#include "wire/RaceDetails.h"
#include "wire/SurfaceDetails.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningPreset.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/Tier.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(CrewRacerCarSource, Object);
SERVICE(CrewRacerCarSource)

// -- PlayerCar ------------------------------------------------------------------------------

PlayerCar::PlayerCar(Ptr<wire::PlayerCar> record, Ptr<Cars> stockCars)
    : car_(record ? std::move(record) : New<wire::PlayerCar>()), stockCars_(std::move(stockCars)) {}

// Delegating first means car_ is a valid, empty record even when data is null; the getters rely on
// this and never check it.
PlayerCar::PlayerCar(const Ptr<wire::PlayerCarData>& data, Ptr<Cars> stockCars)
    : PlayerCar(data ? data->PlayerCar() : nullptr, std::move(stockCars)) {
  if (!data) return;
  EarnedClanPoints = data->EarnedClanPoints();
  FinalClanRaceStats = data->FinalClanRaceStats();
  FinalClanMemberStats = data->FinalClanMemberStats();
}

// Builds a car from an opponent's data on a fresh record, with no version, records or tuning set.
// The rank is copied only if the opponent has one, so that an absent rank stays absent.
PlayerCar::PlayerCar(const Ptr<wire::OpponentCar>& opponent, Ptr<Cars> stockCars,
                     int64_t overrideId)
    : PlayerCar(Ptr<wire::PlayerCar>(New<wire::PlayerCar>()), std::move(stockCars)) {
  if (opponent) {
    car_->SetName(opponent->Name());
    car_->SetCarId(opponent->CarId());
    car_->SetDetails(opponent->Details());
    car_->SetCustomization(opponent->Customization());
    if (opponent->HasPotentialRank()) car_->SetPotentialRank(opponent->PotentialRank());
  }
  int64_t id = opponent && opponent->HasPlayerCarId() ? opponent->PlayerCarId() : 0;
  // A positive override wins over the opponent's own id: override 7 with opponent id 5 gives 7,
  // override 0 gives 5, and 0 is left when there is neither.
  car_->SetId(overrideId > 0 ? overrideId : id);
}

int64_t PlayerCar::Id() const {
  return car_->Id();
}
int32_t PlayerCar::CarId() const {
  return car_->CarId();
}
int64_t PlayerCar::Version() const {
  return car_->Version();
}
int32_t PlayerCar::TimeCreated() const {
  return car_->TimeCreated();
}
// Looked up at each call, so it follows the record when Update replaces it. Null without a
// catalogue; the getters below then return an empty string, false or the enum's zero value.
Ptr<Cars::Car> PlayerCar::StockCar() const {
  return stockCars_ ? stockCars_->Item(car_->CarId()) : nullptr;
}
wire::Tier PlayerCar::Tier() const {
  auto stock = StockCar();
  return stock ? stock->Tier() : wire::Tier{};
}
wire::CarClass PlayerCar::Class() const {
  auto stock = StockCar();
  return stock ? stock->Class() : wire::CarClass{};
}
std::string PlayerCar::ModelName() const {
  auto stock = StockCar();
  return stock ? stock->ModelName() : std::string();
}
std::string PlayerCar::AssetName() const {
  auto stock = StockCar();
  return stock ? stock->AssetName() : std::string();
}
bool PlayerCar::IsElectricCar() const {
  auto stock = StockCar();
  return stock && stock->IsElectricCar();
}

const std::string& PlayerCar::Name() const {
  return car_->Name();
}
void PlayerCar::SetName(std::string name) {
  car_->SetName(std::move(name));
}
// The player's own name for the car, or the model name while none is given.
std::string PlayerCar::VisualName() const {
  return car_->Name().empty() ? ModelName() : car_->Name();
}
bool PlayerCar::EngineBlown() const {
  return car_->HasEngineBlown() && car_->EngineBlown();
}
void PlayerCar::SetEngineBlown(bool blown) {
  car_->SetEngineBlown(blown);
}
// The record's own details win. A car without them uses the stock car's, and the result is null
// when the stock car is unknown as well.
Ptr<wire::CarDetails> PlayerCar::Details() const {
  if (car_->HasDetails() && car_->Details()) return car_->Details();
  auto stock = StockCar();
  return stock ? stock->Thrift()->Details() : nullptr;
}
void PlayerCar::SetDetails(Ptr<wire::CarDetails> details) {
  car_->SetDetails(std::move(details));
}
const Ptr<wire::CarDetails>& PlayerCar::DriftPhysicsDetails() const {
  return car_->DriftCarDetails();
}
void PlayerCar::SetDriftPhysicsDetails(Ptr<wire::CarDetails> details) {
  car_->SetDriftCarDetails(std::move(details));
}
int32_t PlayerCar::CarRank() const {
  return car_->PotentialRank();
}
void PlayerCar::SetCarRank(int32_t rank) {
  car_->SetPotentialRank(rank);
}
const Ptr<wire::Customization>& PlayerCar::Customization() const {
  return car_->Customization();
}
void PlayerCar::SetCustomization(Ptr<wire::Customization> customization) {
  car_->SetCustomization(std::move(customization));
}
const Ptr<wire::GearboxTuning>& PlayerCar::ActiveTuning() const {
  return car_->ActiveTuning();
}
void PlayerCar::SetActiveTuning(Ptr<wire::GearboxTuning> tuning) {
  car_->SetActiveTuning(std::move(tuning));
}
// Never null, but the empty map returned for a car without presets is not attached to the record:
// what is added to it is kept only after SetTuningPresets.
Ptr<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>> PlayerCar::TuningPresets() const {
  const auto& presets = car_->TuningPresets();
  return presets ? presets : New<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>>();
}
void PlayerCar::SetTuningPresets(
    Ptr<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>> presets) {
  car_->SetTuningPresets(std::move(presets));
}
// Null both when the car has no records and when it has none for this distance.
Ptr<wire::PlayerCarRecords> PlayerCar::GetRecord(wire::Distance distance) const {
  const auto& records = car_->Records();
  return records ? records->Get(distance, nullptr) : nullptr;
}
// Goes through the installed upgrades in map order and returns the first of the type; null entries
// are skipped.
Ptr<wire::SuspensionTuningUpgrade> PlayerCar::GetActiveSuspensionUpgrade(
    wire::SuspensionTuningType type) const {
  if (const auto& installed = car_->SuspensionActiveUpgrades())
    for (const auto& [id, upgrade] : *installed)
      if (upgrade && upgrade->Type() == type) return upgrade;
  return nullptr;
}

// Swaps the whole record. Null is ignored, which keeps car_ non-null.
void PlayerCar::Update(Ptr<wire::PlayerCar> record) {
  if (record) car_ = std::move(record);
}

// Merges the changes into the current record: a field the message doesn't carry keeps its value,
// while the version is always taken over.
void PlayerCar::Update(const Ptr<wire::PlayerCarModifications>& modifications,
                       std::optional<wire::Distance> distance) {
  if (!modifications) return;
  if (modifications->HasEngineBlown()) car_->SetEngineBlown(modifications->EngineBlown());
  if (modifications->HasEngineBlownRepairCost())
    car_->SetEngineBlownRepairCost(modifications->EngineBlownRepairCost());
  car_->SetVersion(modifications->Version());
  // A record belongs to the distance of its race; without one it has nowhere to go.
  if (distance && modifications->HasRecords() && modifications->Records()) {
    // The map is made for the car's first record; after that a distance's entry is overwritten,
    // whatever was there.
    if (!car_->Records()) car_->SetRecords(New<Map<wire::Distance, Ptr<wire::PlayerCarRecords>>>());
    (*car_->Records())[*distance] = modifications->Records();
  }
}

Ptr<wire::PlayerCarData> PlayerCar::GetThriftData() const {
  auto data = New<wire::PlayerCarData>();
  data->SetPlayerCar(car_);
  data->SetEarnedClanPoints(EarnedClanPoints);
  // Left unset when null, so the constructor that reads this data back finds no stats either.
  if (FinalClanRaceStats) data->SetFinalClanRaceStats(FinalClanRaceStats);
  if (FinalClanMemberStats) data->SetFinalClanMemberStats(FinalClanMemberStats);
  return data;
}

// -- PlayerCars -----------------------------------------------------------------------------

PlayerCars::PlayerCars(Ptr<Cars> stockCars) : stockCars_(std::move(stockCars)) {}

PlayerCars::PlayerCars(Ptr<Cars> stockCars, const Ptr<wire::PlayerCarsData>& data)
    : stockCars_(std::move(stockCars)) {
  if (!data) return;
  // The index refers to the saved order, so it is set before the cars are loaded in that order and
  // before SortCars reads it.
  currentIndex_ = data->CurrentIndex();
  SetVersion(data->Version());
  if (data->PlayerCars())
    for (const auto& car : *data->PlayerCars())
      if (car && car->PlayerCar()) cars_.push_back(New<PlayerCar>(car, stockCars_));
  if (data->FavouriteCars()) favouriteCarIds_ = data->FavouriteCars()->Items();
  SortCars();
}

Ptr<wire::PlayerCarsData> PlayerCars::GetThriftData() const {
  auto data = New<wire::PlayerCarsData>();
  data->SetCurrentIndex(currentIndex_);
  data->SetVersion(static_cast<int32_t>(version_));
  auto list = New<List<Ptr<wire::PlayerCarData>>>();
  for (const auto& car : cars_) list->Add(car->GetThriftData());
  data->SetPlayerCars(list);
  data->SetFavouriteCars(New<List<int64_t>>(favouriteCarIds_));
  return data;
}

void PlayerCars::SetVersion(int64_t value) {
  // The version only rises, so a late, older message can't lower it; 0 is the one way back. From
  // 12, a 9 leaves 12, but 0 followed by 9 gives 9.
  version_ = value == 0 ? 0 : std::max(version_, value);
}

Ptr<PlayerCar> PlayerCars::GetCarById(int64_t id) const {
  for (const auto& car : cars_)
    if (car->Id() == id) return car;
  return nullptr;
}

int32_t PlayerCars::GetCarIndex(int64_t id) const {
  for (size_t i = 0; i < cars_.size(); ++i)
    if (cars_[i]->Id() == id) return static_cast<int32_t>(i);
  return -1;
}

// The first car of this stock id other than the excluded one, such as a second copy of the same
// car.
Ptr<PlayerCar> PlayerCars::GetCarByStockId(int32_t stockId, int64_t exceptPlayerCarId) const {
  for (const auto& car : cars_)
    if (car->CarId() == stockId && car->Id() != exceptPlayerCarId) return car;
  return nullptr;
}

std::vector<Ptr<PlayerCar>> PlayerCars::GetAllCarsByStockId(int32_t stockId) const {
  std::vector<Ptr<PlayerCar>> out;
  for (const auto& car : cars_)
    if (car->CarId() == stockId) out.push_back(car);
  return out;
}

// Cars whose stock car is unknown have an empty model name, so an empty argument matches them.
Ptr<PlayerCar> PlayerCars::GetCarByStockName(const std::string& model) const {
  for (const auto& car : cars_)
    if (car->ModelName() == model) return car;
  return nullptr;
}

std::vector<Ptr<PlayerCar>> PlayerCars::GetAllCarsByModel(const std::string& model) const {
  std::vector<Ptr<PlayerCar>> out;
  for (const auto& car : cars_)
    if (car->ModelName() == model) out.push_back(car);
  return out;
}

Ptr<PlayerCar> PlayerCars::GetCarByClassTier(
    const std::vector<std::pair<wire::CarClass, wire::Tier>>& pairs, int64_t exceptCarId) const {
  for (const auto& car : cars_) {
    if (car->Id() == exceptCarId) continue;
    // The order of the cars decides, not that of the pairs: the first car that fits any pair is
    // returned, even if another car fits an earlier pair.
    for (const auto& [cls, tier] : pairs)
      if (car->Class() == cls && car->Tier() == tier) return car;
  }
  return nullptr;
}

bool PlayerCars::IsTuningAtelierCarSelected() {
  auto current = CurrentCar();
  auto stock = current ? current->StockCar() : nullptr;
  return stock && stock->TuningAtelier().has_value();
}

bool PlayerCars::TryGetCarByStockIdLastBought(int32_t stockId, Ptr<PlayerCar>& out) const {
  // Cleared first, so it is null whenever the result is false. Cars without a creation time are
  // passed over, and of two with the same time the earlier in the list stays.
  out = nullptr;
  for (const auto& car : cars_)
    if (car->CarId() == stockId && car->TimeCreated() > 0 &&
        (!out || car->TimeCreated() > out->TimeCreated()))
      out = car;
  return static_cast<bool>(out);
}

int32_t PlayerCars::CountStreet() const {
  return static_cast<int32_t>(std::count_if(
      cars_.begin(), cars_.end(), [](const auto& c) { return c->Tier() == wire::Tier::STREET; }));
}

int32_t PlayerCars::CountRace() const {
  return static_cast<int32_t>(std::count_if(
      cars_.begin(), cars_.end(), [](const auto& c) { return c->Tier() == wire::Tier::RACE; }));
}

Ptr<PlayerCar> PlayerCars::CurrentCar() {
  if (cars_.empty()) return nullptr;
  // Repairs the stored index as well as reading it, which is why this method isn't const. With 3
  // cars, -1 becomes 0 and 5 becomes 2. An empty list returns before this, because the clamp needs
  // an upper bound of at least 0.
  currentIndex_ = std::clamp(currentIndex_, 0, Count() - 1);
  return cars_[currentIndex_];
}

// Makes a car of the list current and puts it at the front of the favourites. Cars are compared by
// pointer, so pass the object held here, not another wrapper with the same id. Selecting the car
// that is already current does nothing and fires no event.
void PlayerCars::SetCurrentCar(const Ptr<PlayerCar>& car) {
  if (cars_.empty() || car == CurrentCar()) return;
  for (size_t i = 0; i < cars_.size(); ++i)
    if (cars_[i] == car) currentIndex_ = static_cast<int32_t>(i);
  Ptr<PlayerCar> current = CurrentCar();
  // Erasing before inserting keeps each id once, most recent first: choosing 2 in [5, 8, 2] gives
  // [2, 5, 8]. The resize then drops the oldest.
  std::erase(favouriteCarIds_, current->Id());
  favouriteCarIds_.insert(favouriteCarIds_.begin(), current->Id());
  if (favouriteCarIds_.size() > FAVORITE_CARS_SIZE) favouriteCarIds_.resize(FAVORITE_CARS_SIZE);
  current->ClearAllEventsRaceResponces();
  // Comes last, so listeners already see the new current car and favourites.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnCarSwitched(current);
}

// Selects by id and, unlike SetCurrentCar, leaves the favourites alone and fires no event.
Ptr<PlayerCar> PlayerCars::SelectCar(const Ptr<PlayerCar>& car) {
  int32_t index = car ? GetCarIndex(car->Id()) : -1;
#if STREVO_DEVELOPMENT
  if (index < 0)
    throw IndexOutOfRangeError((car ? car->Thrift()->ToString() : std::string("null")) +
                               " not found in player cars");
#endif
  // An unknown car stores -1 here, which CurrentCar turns into the first car. Development builds
  // throw before this.
  currentIndex_ = index;
  return CurrentCar();
}

Ptr<PlayerCar> PlayerCars::SelectNextCar() {
  if (cars_.empty()) return nullptr;
  // Wraps from the last car to the first: with 3 cars, 2 goes to 0. The favourites are not
  // touched.
  currentIndex_ = (currentIndex_ + 1) % Count();
  Ptr<PlayerCar> current = CurrentCar();
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnCarSwitched(current);
  return current;
}

// Only looks up the car that follows and wraps at the end; the selection stays. For a car not in
// the list the first one is returned, except in development builds, which throw.
Ptr<PlayerCar> PlayerCars::GetNextCar(const Ptr<PlayerCar>& car) const {
  if (cars_.empty()) return nullptr;
  int32_t index = car ? GetCarIndex(car->Id()) : -1;
#if STREVO_DEVELOPMENT
  if (index < 0)
    throw IndexOutOfRangeError((car ? car->Thrift()->ToString() : std::string("null")) +
                               " is not found in player cars");
#endif
  if (index < 0) return cars_.front();
  return cars_[(index + 1) % cars_.size()];
}

// Rebuilds the list at each call, so the returned reference shows new contents after the next one.
// With no favourites yet, the current car becomes the first.
const std::vector<Ptr<PlayerCar>>& PlayerCars::FavouriteCars() {
  favouriteCarsCache_.clear();
  if (favouriteCarIds_.empty())
    if (auto current = CurrentCar()) favouriteCarIds_.push_back(current->Id());
  for (int64_t id : favouriteCarIds_)
    if (auto car = GetCarById(id)) favouriteCarsCache_.push_back(car);
  return favouriteCarsCache_;
}

// Merges a collection message: the flush first, then the cars, then the removals, so that an id in
// both lists ends up removed.
void PlayerCars::Update(const Ptr<wire::PlayerCars>& received) {
  if (!received) return;
  if (received->Flush()) {
    cars_.clear();
    // Without this reset SetVersion would refuse a lower version after a flush. Held 40 and
    // received 12 would stay 40; now it becomes 12, unless a car in the message carries a higher
    // one.
    SetVersion(0);
  }
  if (received->HasItems() && received->Items())
    for (const auto& car : *received->Items()) {
      if (!car) continue;
      if (ContainsCar(car->Id()))
        Update(car);
      else
        Add(car);
    }
  if (received->HasRemovedItems() && received->RemovedItems())
    for (int64_t id : *received->RemovedItems()) RemoveCar(id);
  SetVersion(received->Version());
  SortCars();
}

void PlayerCars::Update(const Ptr<wire::PlayerCar>& received) {
  if (!received) return;
  // Replaces the record inside the existing PlayerCar, so pointers to it stay good and its events
  // are kept. The list is not sorted here; the collection update does that once at its end.
  if (auto car = GetCarById(received->Id())) car->Update(received);
  SetVersion(received->Version());
}

void PlayerCars::Add(const Ptr<wire::PlayerCar>& received) {
  if (!received) return;
  Add(New<PlayerCar>(received, stockCars_));
  SetVersion(received->Version());
}

void PlayerCars::Add(const Ptr<PlayerCar>& car) {
  if (!car) return;
  // Ids must stay unique, since every lookup by id stops at the first match. The car already held
  // wins and the new one is dropped.
  if (ContainsCar(car->Id())) {
    Log::ReleaseInfoFormat("PlayerCar with Id = {0} already exists.", car->Id());
    return;
  }
  cars_.push_back(car);
  SortCars();
}

void PlayerCars::RemoveCar(int64_t playerCarId) {
  int32_t at = GetCarIndex(playerCarId);
  if (at < 0) return;
  cars_.erase(cars_.begin() + at);
  // Keeps the index on the same car when one before it goes: current 3, removed 1 gives 2. When
  // the current car itself goes, the one before it takes over, or the next one if it was first.
  // This must happen before SortCars, which reads the current car through the index.
  if (currentIndex_ >= at) currentIndex_ = std::max(0, currentIndex_ - 1);
  // The crew racer's car is away at its work: the one after it becomes current instead.
  std::optional<int64_t> away =
      DependencyInjector::Resolve<CrewRacerCarSource>()->CrewRacerActiveCarId();
  // With a single car left there is no other to move to, so it stays current even while away.
  if (away && cars_.size() > 1 && currentIndex_ < static_cast<int32_t>(cars_.size()) &&
      cars_[static_cast<size_t>(currentIndex_)]->Id() == *away)
    currentIndex_ = (currentIndex_ + 1) % static_cast<int32_t>(cars_.size());
  SortCars();
}

void PlayerCars::Update(const Ptr<wire::PlayerCarModifications>& modifications,
                        const Ptr<wire::RaceDetails>& raceDetails) {
  auto current = CurrentCar();
  // The modifications go to whichever car is current at the time of the call; use the overload
  // with an id when the selection may have changed since the race.
  if (current) Update(current->Id(), modifications, raceDetails);
}

void PlayerCars::Update(int64_t playerCarId, const Ptr<wire::PlayerCarModifications>& modifications,
                        const Ptr<wire::RaceDetails>& raceDetails) {
  if (auto car = GetCarById(playerCarId)) {
    // Stays empty without race details or a distance in them; the car then takes the other changes
    // but not the record.
    std::optional<wire::Distance> distance;
    if (raceDetails && raceDetails->HasDistance()) distance = raceDetails->Distance();
    car->Update(modifications, distance);
    if (modifications) SetVersion(modifications->Version());
  }
  SortCars();
}

void PlayerCars::SortCars() {
  // Taken before the sort, because afterwards the index would point at whatever car landed in that
  // place.
  Ptr<PlayerCar> current = CurrentCar();
  std::sort(cars_.begin(), cars_.end(), [](const Ptr<PlayerCar>& a, const Ptr<PlayerCar>& b) {
    // Higher tier first, then higher class, then model name from A to Z, then the higher id. The
    // id settles ties between copies of one model, so the order is the same after every sort.
    if (a->Tier() != b->Tier()) return a->Tier() > b->Tier();
    if (a->Class() != b->Class()) return a->Class() > b->Class();
    std::string ma = a->ModelName(), mb = b->ModelName();
    if (ma != mb) return ma < mb;
    return a->Id() > b->Id();
  });
  // An empty list stores -1, which CurrentCar brings back to 0 once a car is added.
  currentIndex_ = current ? GetCarIndex(current->Id()) : -1;
}

PlayerCar::~PlayerCar() = default;
PlayerCars::~PlayerCars() = default;

// --- game events ----------------------------------------------------------------------------

void PlayerCar::SetEvents(const std::vector<Ptr<GameEvent>>& events) {
  // Nulls are dropped here, and PutEvent lets a later event replace an earlier one with the same
  // id. Don't pass events_ itself: it is cleared before it is read.
  events_.clear();
  for (const auto& event : events)
    if (event) PutEvent(event);
}

// Keeps at most one event per id, with the newer object taking the old one's place in the order.
// The event must not be null; the loops over events_ don't check for it.
void PlayerCar::PutEvent(const Ptr<GameEvent>& event) {
  for (auto& known : events_) {
    if (known->Id() == event->Id()) {
      known = event;
      return;
    }
  }
  events_.push_back(event);
}

void PlayerCar::RemoveEvent(int32_t eventId) {
  std::erase_if(events_, [eventId](const Ptr<GameEvent>& e) { return e->Id() == eventId; });
}

Ptr<GameEvent> PlayerCar::GetGameEvent(int32_t eventId) const {
  for (const auto& event : events_)
    if (event->Id() == eventId) return event;
  return nullptr;
}

// The first event of the type in list order; there may be more.
Ptr<GameEvent> PlayerCar::FindEventByType(wire::EventType type) const {
  for (const auto& event : events_)
    if (event->Type() == type) return event;
  return nullptr;
}

bool PlayerCar::HasEventOfType(wire::EventType type) const {
  return static_cast<bool>(FindEventByType(type));
}

void PlayerCar::ClearEvents() {
  events_.clear();
  lockedEvents_.clear();
  // Reset together with the events, since the version describes a list that is now empty.
  challengeEventSyncVersion_ = 0;
}

void PlayerCar::ClearAllEventsRaceResponces() {
  for (const auto& event : events_) event->ClearRaceResponces();
}

// Applies one sync of the car's events in a fixed order: updated, the full list, replaced,
// removed, then locked types and clan results. A known event is updated in place, so whoever holds
// it sees the new data; only unknown ids get a new object. Parts the message doesn't carry are
// left alone.
void PlayerCar::Update(const Ptr<wire::ChallengeEventSyncDetails>& details) {
  if (!details) return;
  if (details->HasVersion()) challengeEventSyncVersion_ = details->Version();
  auto addNew = [this](const std::vector<Ptr<wire::Event>>& fresh) {
    // Runs after each loop has collected its unknown records. If two of them share an id, PutEvent
    // lets the later one win.
    for (const auto& record : fresh) PutEvent(New<GameEvent>(record));
  };
  if (details->HasUpdatedEvents() && details->UpdatedEvents()) {
    std::vector<Ptr<wire::Event>> fresh;
    for (const auto& record : *details->UpdatedEvents()) {
      if (!record) continue;
      if (auto known = GetGameEvent(record->Id())) {
        known->Update(record);
      } else {
        fresh.push_back(record);
      }
    }
    addNew(fresh);
  }
  // The full list replaces what is held: with events 1, 2, 3 and a list of 4, 2, the result is 2,
  // 4, known ones first. A list that is flagged but null removes every event.
  if (details->HasAllEvents()) {
    std::vector<Ptr<GameEvent>> kept;
    std::vector<Ptr<wire::Event>> fresh;
    if (const auto& all = details->AllEvents()) {
      for (const auto& record : *all) {
        if (!record) continue;
        if (auto known = GetGameEvent(record->Id())) {
          known->Update(record);
          kept.push_back(known);
        } else {
          fresh.push_back(record);
        }
      }
    }
    // Known events are collected before this call, because SetEvents empties the list that
    // GetGameEvent searches.
    SetEvents(kept);
    addNew(fresh);
  }
  if (details->HasReplacedEvents() && details->ReplacedEvents()) {
    std::vector<Ptr<wire::Event>> fresh;
    for (const auto& [oldId, record] : *details->ReplacedEvents()) {
      // The old event goes even if its replacement is null. A replacement with the same id is no
      // longer found below, so it becomes a new object instead of an update.
      RemoveEvent(oldId);
      if (!record) continue;
      if (auto known = GetGameEvent(record->Id())) {
        known->Update(record);
      } else {
        fresh.push_back(record);
      }
    }
    addNew(fresh);
  }
  if (details->HasRemovedEvents() && details->RemovedEvents()) {
    // Runs after the additions, so an event both sent and removed in one message ends up gone.
    for (int32_t id : *details->RemovedEvents()) RemoveEvent(id);
  }
  if (details->HasLockedEventTypes()) {
    // The received types replace the earlier ones entirely; a flagged but null list unlocks
    // everything.
    lockedEvents_.clear();
    if (const auto& locked = details->LockedEventTypes())
      for (const auto& info : *locked)
        if (info) lockedEvents_.push_back(static_cast<int32_t>(info->EventType()));
  }
  if (details->HasEarnedClanPoints()) EarnedClanPoints = details->EarnedClanPoints();
  if (details->HasFinalClanRaceStats()) FinalClanRaceStats = details->FinalClanRaceStats();
  if (details->HasFinalClanMemberStats()) {
    FinalClanMemberStats = details->FinalClanMemberStats();
    // Final member stats end the count, even over points set just above: a message with 30 points
    // and final stats leaves 0.
    EarnedClanPoints = 0;
  }
  // Done after the lists are merged, so a team tournament that arrived in this very message gets
  // the state too. It is set without a presence check, so every sync overwrites it.
  if (auto team = FindEventByType(wire::EventType::TEAM_TOURNAMENT))
    team->TeamTournamentInIntermediateState = details->TeamTournamentInIntermediateState();
}
