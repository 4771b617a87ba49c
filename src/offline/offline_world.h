// One offline world: the settings root it is built in, its id counter, the car names it may
// stock, the variant its cars wear, whether it is a game played or a test run, and the presets
// a test sets on it.
//
// A service of the injector. Offline-mode entry makes a new world and registers it in place of
// the last one, so the builder families, which inject it, always work on the world of the
// latest entry; before any entry the injector makes a default one over the current settings
// root. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "wire/CustomizationVariant.h"
#include "wire/Surface.h"

class Settings;

class OfflineWorld : public Object {
  REFLECTED;

 public:
  // The stock cars for testing, the variant S, a test run.
  OfflineWorld();
  OfflineWorld(std::vector<std::string> carsWhitelist, wire::CustomizationVariant defaultCarVariant,
               bool playedWorld);
  ~OfflineWorld() override;

  // The world's settings root. Entry points it at the new root before the injector knows it;
  // the injector re-points it when the root is replaced later.
  Inject<Settings> settings{this};

  // The id counter: each read answers the counter and then lowers it (0, -1, -2, ...).
  int32_t NextId() { return sequence_--; }

  // The names that may become stock cars; the first is the one stock car of a new world.
  const std::vector<std::string>& CarsWhitelist() const { return carsWhitelist_; }
  // The variant given to the world's stock cars.
  wire::CustomizationVariant DefaultCarVariant() const { return defaultCarVariant_; }
  // Entered with a whitelist of its own: a game played rather than a test.
  bool PlayedWorld() const { return playedWorld_; }

  // The surface every event built from now on races on (the benchmark's rain); none leaves
  // the events' own.
  std::optional<wire::Surface> GameEventSurface;
  // Career and car-series races are won whatever the times, so that a test about what follows
  // a win does not hang on the run it drives. Off for players.
  bool careerAndSeriesRacesWonWhateverTheTimes = false;
  // The race prize of the race answered last (0 for a lost one), before any multiplier: what
  // the result screen's double-reward video pays again, once.
  int32_t lastRacePrize = 0;

  // A racer of the world's own that a board shows (a bot): the name and country its public
  // card gives when the player opens it from that board.
  struct Racer {
    std::string name;
    int32_t countryId = 0;
  };
  void NameRacer(int64_t userId, Racer racer) { racers_[userId] = std::move(racer); }
  // The racer a board showed under this id; null for an id no board gave.
  const Racer* FindRacer(int64_t userId) const {
    auto it = racers_.find(userId);
    return it == racers_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<int64_t, Racer> racers_;
  int32_t sequence_ = 0;
  std::vector<std::string> carsWhitelist_;
  wire::CustomizationVariant defaultCarVariant_;
  bool playedWorld_ = false;
};
