// The rules of the underground challenge that both families of its screens apply: the booster
// table and picking, the entry fee, what the prepare answer decides, the order of the race
// start checks, and the amounts a prize card revealed. The server decides everything else; the
// rules never change the challenge's state by themselves. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/CarBooster.h"
#include "wire/ShortOpponentGame.h"
#include "wire/wire_fwd.h"

class GameEvent;
class Profile;
class Settings;

namespace UndergroundChallengeRules {

// The boosters' names, descriptions and pictures are BoostersSettings'; their price ids the
// wire table CAR_BOOSTER_PRICELIST's.
inline constexpr wire::CarBooster kBoosterKinds[] = {
    wire::CarBooster::POWER_BOOST, wire::CarBooster::GRIP_BOOST, wire::CarBooster::NITRO_BOOST,
    wire::CarBooster::PERFECT_RT_BOOST};
// The price-list id of a booster kind; 0 for a kind the table lacks.
int32_t BoosterPriceId(wire::CarBooster kind);

// Tickers: the prepare found no opponent at the chosen distance; a race asked for without a
// chosen opponent.
inline constexpr const char* OpponentNotFoundKey = "labelOpponentNotFound";
inline constexpr const char* ChooseRivalKey = "labelUCChooseRival";
void ShowChooseRival();

// Bits of a booster's state.
enum CarBoosterState : int32_t { ABSENT = 0, AVAILABLE = 1, ACTIVATED = 2 };

// The boosters picked for the next race.
class BoosterPicks {
 public:
  // AVAILABLE for every kind the profile holds at least one of.
  BoosterPicks(const Settings& settings, const Profile& profile);

  int32_t State(wire::CarBooster kind) const;
  int32_t Owned(wire::CarBooster kind) const;
  int32_t PremiumPrice(wire::CarBooster kind) const;
  // Unpicks an activated one, picks an owned one, or picks a missing one when the premium
  // funds cover its price with every activated booster's. Returns the premium missing when
  // it could not be picked (the not-enough popup's amount), else nothing.
  std::optional<int32_t> Toggle(wire::CarBooster kind);
  // Activated kinds, and those of them not owned (which the race start buys).
  std::vector<wire::CarBooster> ToUse() const;
  std::vector<wire::CarBooster> ToBuy() const;
  // Fills the event's sets as the race start sends them; both cleared when nothing is picked.
  void ApplyTo(GameEvent& event) const;

 private:
  const Settings& settings_;
  const Profile& profile_;
  std::map<wire::CarBooster, int32_t> state_;
};

// The fee to pay: funds only. The missing funds when the player cannot pay, else nothing.
Ptr<wire::Price> RecalculatedParticipationCost(const GameEvent& event);
std::optional<int32_t> MissingEntryFunds(const GameEvent& event, const Profile& profile);

// What the prepare answer's restriction error means for the chosen distance.
enum class PrepareOutcome { OpenOpponents, OpponentNotFound, StayOnConfirmation };
PrepareOutcome EvaluatePrepare(const wire::RestrictionError* error,
                               std::optional<wire::Distance> chosenDistance);

// The first race-start check that refuses, in their order; Race when none does.
enum class StartRefusal {
  EngineBlown,
  SyncLost,
  PrepareError,
  RestrictionError,
  NotRaceable,
  Race
};
StartRefusal CheckRaceStart(const GameEvent& event, bool engineBlown);

// The four prepared opponent games of the stage (index 0 to 3), null where none is prepared.
using OpponentGames = std::array<Ptr<wire::ShortOpponentGame>, 4>;
OpponentGames CurrentOpponentGames(const GameEvent& event);
// Record equality of the whole game; a missing game equals only a missing one.
bool SameOpponentGame(const wire::ShortOpponentGame* a, const wire::ShortOpponentGame* b);

// The opponents each underground event showed last, kept for the program's life and never
// saved: a screen that shows an event's stage again replaces (with its leaving and showing
// animations) only the cards whose game changed since. Each family of screens keeps its own
// table; the list-style ready room also remembers the attempts left, which its markers count
// down from. An entry goes with its event object.
class GameEventCache {
 public:
  struct Showing {
    OpponentGames games;
    int32_t attemptsLeft = 0;
  };

  // The list-style screens' table and the event screens' one.
  static GameEventCache& ListStyle();
  static GameEventCache& EventScreens();

  // What `event` showed last, or null when it has not been shown.
  const Showing* Find(const GameEvent& event) const;
  // Per card, whether its current game differs from the one last shown; all false when the
  // event has no entry (every card shows its current game at once).
  std::array<bool, 4> Replaced(const GameEvent& event) const;
  // After showing: the entry becomes the event's current games and attempts left.
  void Remember(const GameEvent& event);
  void Clear() { entries_.clear(); }
  size_t Size() const;

 private:
  struct Entry {
    Ref<GameEvent> event;
    Showing showing;
  };
  Entry* FindEntry(const GameEvent& event);
  const Entry* FindEntry(const GameEvent& event) const;
  std::vector<Entry> entries_;
};

}  // namespace UndergroundChallengeRules
