// The cars the active profile owns, in their sort order, with the current car, the most
// recently selected favourites and the version of the set as the server counts it. The
// response dispatch merges every received car set and car modification into it. Main thread
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class GameEvent;

// One owned car: its wire record (replaced whole by every update from the server) and the
// catalogue car it is built on.
class PlayerCar : public Object {
 public:
  PlayerCar(Ptr<wire::PlayerCar> record, Ptr<Cars> stockCars);
  explicit PlayerCar(const Ptr<wire::PlayerCarData>& data, Ptr<Cars> stockCars);
  // An opponent's car: its name, catalogue car, details, looks and rank. The id is the
  // opponent's player car (0 without one) unless `overrideId` is above 0.
  PlayerCar(const Ptr<wire::OpponentCar>& opponent, Ptr<Cars> stockCars, int64_t overrideId);
  ~PlayerCar() override;

  const Ptr<wire::PlayerCar>& Thrift() const { return car_; }
  const Ptr<wire::PlayerCar>& ThriftPlayerCar() const { return car_; }
  int64_t Id() const;
  int32_t CarId() const;
  int64_t Version() const;
  int32_t TimeCreated() const;
  // The catalogue car, looked up on every call; null when the catalogue lacks its id.
  Ptr<Cars::Car> StockCar() const;
  wire::Tier Tier() const;
  wire::CarClass Class() const;
  std::string ModelName() const;
  std::string AssetName() const;
  bool IsElectricCar() const;

  // Views of the record; setters write it and mark the field present.
  const std::string& Name() const;
  void SetName(std::string name);
  // The player's name for the car, or the model's when it has none.
  std::string VisualName() const;
  // Only a present true counts.
  bool EngineBlown() const;
  void SetEngineBlown(bool blown);
  // The car's own details, else the catalogue car's.
  Ptr<wire::CarDetails> Details() const;
  void SetDetails(Ptr<wire::CarDetails> details);
  const Ptr<wire::CarDetails>& DriftPhysicsDetails() const;
  void SetDriftPhysicsDetails(Ptr<wire::CarDetails> details);
  int32_t CarRank() const;
  void SetCarRank(int32_t rank);
  const Ptr<wire::Customization>& Customization() const;
  void SetCustomization(Ptr<wire::Customization> customization);
  const Ptr<wire::GearboxTuning>& ActiveTuning() const;
  void SetActiveTuning(Ptr<wire::GearboxTuning> tuning);
  // A new empty map, not stored, when the record has none.
  Ptr<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>> TuningPresets() const;
  void SetTuningPresets(Ptr<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>> presets);
  // The best results over a distance; null without any.
  Ptr<wire::PlayerCarRecords> GetRecord(wire::Distance distance) const;
  // The first installed suspension upgrade of that type, or null.
  Ptr<wire::SuspensionTuningUpgrade> GetActiveSuspensionUpgrade(
      wire::SuspensionTuningType type) const;

  // Team results, kept with the car's local record.
  int32_t EarnedClanPoints = 0;
  Ptr<wire::ClanRaceStats> FinalClanRaceStats;
  Ptr<wire::ClanMemberStats> FinalClanMemberStats;

  // Takes a received record as its own.
  void Update(Ptr<wire::PlayerCar> record);
  // Applies race results the server sent for this car.
  void Update(const Ptr<wire::PlayerCarModifications>& modifications,
              std::optional<wire::Distance> distance);
  // The car's game events by id, in the order the syncs gave them; they live only in memory.
  const std::vector<Ptr<GameEvent>>& Events() const { return events_; }
  void SetEvents(const std::vector<Ptr<GameEvent>>& events);
  Ptr<GameEvent> GetGameEvent(int32_t eventId) const;
  Ptr<GameEvent> FindEventByType(wire::EventType type) const;
  bool HasEventOfType(wire::EventType type) const;
  // Event types the last sync reported locked for this car, in its order.
  const std::vector<int32_t>& LockedEvents() const { return lockedEvents_; }
  // 0 asks the server for the full event set.
  int32_t ChallengeEventSyncVersion() const { return challengeEventSyncVersion_; }
  void SetChallengeEventSyncVersion(int32_t value) { challengeEventSyncVersion_ = value; }
  // Empties the events and locked types and resets the sync version.
  void ClearEvents();
  // Drops the cached race answers of every game event; done whenever the car becomes current.
  void ClearAllEventsRaceResponces();
  // Merges an event sync: updated, all, replaced and removed events, then the locked types.
  // Existing game events keep their cached answers; null details change nothing.
  void Update(const Ptr<wire::ChallengeEventSyncDetails>& details);
  Ptr<wire::PlayerCarData> GetThriftData() const;

 private:
  void PutEvent(const Ptr<GameEvent>& event);
  void RemoveEvent(int32_t eventId);

  Ptr<wire::PlayerCar> car_;
  Ptr<Cars> stockCars_;
  // Few per car, so kept in order and looked up by scanning.
  std::vector<Ptr<GameEvent>> events_;
  std::vector<int32_t> lockedEvents_;
  int32_t challengeEventSyncVersion_ = 0;
};

class PlayerCars : public Object {
 public:
  static constexpr int FAVORITE_CARS_SIZE = 4;

  explicit PlayerCars(Ptr<Cars> stockCars);
  PlayerCars(Ptr<Cars> stockCars, const Ptr<wire::PlayerCarsData>& data);
  ~PlayerCars() override;

  Ptr<wire::PlayerCarsData> GetThriftData() const;

  // Versions only grow, except that 0 resets them.
  int64_t Version() const { return version_; }
  void SetVersion(int64_t value);

  Ptr<PlayerCar> GetCarById(int64_t id) const;
  bool ContainsCar(int64_t id) const { return GetCarIndex(id) >= 0; }
  int32_t GetCarIndex(int64_t id) const;
  Ptr<PlayerCar> GetCarByStockId(int32_t stockId, int64_t exceptPlayerCarId = -1) const;
  bool HasStockCar(int32_t stockId, int64_t exceptPlayerCarId = -1) const {
    return static_cast<bool>(GetCarByStockId(stockId, exceptPlayerCarId));
  }
  std::vector<Ptr<PlayerCar>> GetAllCarsByStockId(int32_t stockId) const;
  Ptr<PlayerCar> GetCarByStockName(const std::string& model) const;
  std::vector<Ptr<PlayerCar>> GetAllCarsByModel(const std::string& model) const;
  // The first car whose class and tier one of the pairs names, other than `exceptCarId`.
  Ptr<PlayerCar> GetCarByClassTier(const std::vector<std::pair<wire::CarClass, wire::Tier>>& pairs,
                                   int64_t exceptCarId) const;
  bool IsTuningAtelierCarSelected();
  bool TryGetCarByStockIdLastBought(int32_t stockId, Ptr<PlayerCar>& out) const;
  int32_t Count() const { return static_cast<int32_t>(cars_.size()); }
  int32_t CountStreet() const;
  int32_t CountRace() const;
  const std::vector<Ptr<PlayerCar>>& Items() const { return cars_; }

  // Null for an empty list; clamps the current index first.
  Ptr<PlayerCar> CurrentCar();
  // Makes the car current, puts it first among the favourites and fires the car switch.
  void SetCurrentCar(const Ptr<PlayerCar>& car);
  Ptr<PlayerCar> SelectCar(const Ptr<PlayerCar>& car);
  Ptr<PlayerCar> SelectNextCar();
  Ptr<PlayerCar> GetNextCar(const Ptr<PlayerCar>& car) const;
  const std::vector<Ptr<PlayerCar>>& FavouriteCars();

  // Merges a received car set: flush, add or replace, remove, version, sort.
  void Update(const Ptr<wire::PlayerCars>& received);
  void Update(const Ptr<wire::PlayerCar>& received);
  void Add(const Ptr<wire::PlayerCar>& received);
  void Add(const Ptr<PlayerCar>& car);
  // Skips the car away at the crew racer's work (CrewRacerCarSource) when the current one goes.
  void RemoveCar(int64_t playerCarId);
  // Race results for the current car, or for the car of `playerCarId`.
  void Update(const Ptr<wire::PlayerCarModifications>& modifications,
              const Ptr<wire::RaceDetails>& raceDetails);
  void Update(int64_t playerCarId, const Ptr<wire::PlayerCarModifications>& modifications,
              const Ptr<wire::RaceDetails>& raceDetails);

 private:
  void SortCars();

  Ptr<Cars> stockCars_;
  int32_t currentIndex_ = 0;
  std::vector<Ptr<PlayerCar>> cars_;
  int64_t version_ = 0;
  std::vector<int64_t> favouriteCarIds_;
  std::vector<Ptr<PlayerCar>> favouriteCarsCache_;
};
