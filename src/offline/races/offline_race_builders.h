// The offline world's events and races, built as the game server would send them: opponents and
// their recorded runs, prizes and race awards, the career, the rating ladder, the car series,
// one game event of every type and the club tournament's standings.
//
// A service of the injector that the offline manager, the substitutes of the race services and
// the scenarios inject. It keeps no state: every record takes its id from the
// world's counter and reads the offline world's settings root, so it is only called once
// offline mode has been entered (or while it is being entered). Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class GameEvent;
class OfflineWorld;
class OfflineGarageBuilders;
class OfflineShopBuilders;
class PlayerCar;

class OfflineRaceBuilders : public Object {
  REFLECTED;

 public:
  OfflineRaceBuilders();
  ~OfflineRaceBuilders() override;

  // Opponents and prizes. A null catalogue car means the first one; a null distance means the
  // whole mile.
  Ptr<wire::OpponentCar> CreateOpponentCar(const Ptr<Cars::Car>& stockCar);
  Ptr<wire::ShortOpponentCar> CreateShortOpponentCar(const Ptr<wire::OpponentCar>& car);
  Ptr<wire::ShortOpponentGame> CreateShortOpponentGame(const Ptr<wire::OpponentCar>& car,
                                                       std::optional<wire::Distance> distance);
  // A generic prize: consumables 1 to 8 of amounts 1 to 8, and one to nine blueprints of the car.
  Ptr<wire::Prize> CreatePrize(const Ptr<::PlayerCar>& car);
  // What one car-series race pays: funds and one blueprint of the car, no more than its tile
  // shows.
  Ptr<wire::Prize> CreateSeriesRacePrize(const Ptr<::PlayerCar>& car);

  // The single-player road: nine career stages of ten races, the rating ladder of a car
  // (one opponent per distance) and two car-series sets of ten series.
  Ptr<wire::Career> CreateCareer();
  Ptr<wire::CareerStageInfo> CreateStageInfo(int32_t stageIndex);
  Ptr<wire::CareerRaceInfo> CreateRaceInfo();
  Ptr<wire::RatingLadder> CreateRatingLadder(const Ptr<::PlayerCar>& car);
  Ptr<wire::RatingLadderOpponent> CreateRatingLadderOpponent();
  Ptr<wire::CarSeriesData> CreateCarSeries(const Ptr<::PlayerCar>& car);

  // Races: the recorded opponent, its run, the signed race cache and the awards a server would
  // send. A developer may put "VehicleData/<asset>.cd" (car details) and "VehicleData/rd.rd"
  // (a recorded run) beside the program to race those.
  Ptr<wire::OpponentGame> CreateOpponentGame(const Ptr<wire::OpponentCar>& car,
                                             const Ptr<GameEvent>& event);
  Ptr<wire::RaceDetails> CreateRaceDetails(const Ptr<wire::OpponentCar>& car,
                                           const Ptr<GameEvent>& event);
  // Twenty race entries; for a club tournament each says what its race pays (the funds and the
  // club point of CreateRaceAwards), so the briefing shows the rival's prize; the car
  // introduction, the race sets and the drivers' battle show their funds too. Other events'
  // entries stay empty.
  Ptr<wire::RaceCacheSigned> CreateRaceCacheSigned(std::optional<wire::EventType> paidFor);
  Ptr<wire::RaceAwards> CreateRaceAwards(const Ptr<::PlayerCar>& car,
                                         std::optional<wire::EventType> type);

  // Game events: one of every event type, with ten race prizes and the night track, on the
  // world's GameEventSurface when it names one.
  Ptr<wire::Event> CreateThriftEvent(wire::EventType type);
  // Every event type's record; in a game played (a whitelist of its own), no team tournament.
  Ptr<List<Ptr<wire::Event>>> CreateThriftEvents();
  std::vector<Ptr<GameEvent>> CreateEvents();
  Ptr<List<Ptr<wire::PlacePrize>>> CreatePlacePrizes();

  // The world these records belong to.
  Inject<OfflineWorld> world{this};
  // The family that builds the stock catalogue it fills when empty.
  Inject<OfflineGarageBuilders> garage{this};
  // The family that builds the blueprints its prizes carry.
  Inject<OfflineShopBuilders> shop{this};
};
