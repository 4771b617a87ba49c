// How offline mode decides a race that no server replays: the player's run against the time the
// recorded opponent crossed the line in.
#pragma once

#include <cstdint>

#include "engine/runtime/object.h"

#include "player/catalogue/cars.h"

class OfflineWorld;
class PlayerCar;
class Profile;
class Settings;
namespace wire {
class Career;
class CarDetails;
class LeaderboardEntry;
class PlayerCarModifications;
class Profile;
class RaceAwards;
class RaceDetails;
}  // namespace wire

namespace OfflineRaceResult {

// Whether the run is a win: a clean finish (a time, no stall, blown engine or did-not-finish)
// whose time in seconds is below the opponent's, which is the largest float when the opponent
// had not reached the finish by the end of the player's run. Equal times lose; no run loses.
bool Won(const Ptr<wire::RaceDetails>& run, float opponentSeconds);

// What a race pays its winner, or, for a loss, nothing: a lost race earns no funds, parts or
// club points, as the server pays only the race it was won. Null stays null.
Ptr<wire::RaceAwards> PaidFor(const Ptr<wire::RaceAwards>& awards, bool won);

// What a team pays its member on a won race, as the server pays it: the passive bonus in percent
// of the level its rating reached, on the race's funds, as the awards' team bonus and in their
// total. A player in no team (or a team the offline world does not hold) gets nothing; so do
// empty awards. Returns the bonus.
int32_t PayTeamBonus(wire::RaceAwards& awards, const ::Profile* profile, Settings* settings);

// What a won race collected, which its result screen lists, joins the profile's storage as a
// server's answer holds it: each of the awards' inventory items a copy under an id of its own
// from the world (the awards number their items from 0), and the kits added to the storage's
// item of their kind. The storage keeps what it held.
void StoreCollected(wire::Profile& profile, const wire::RaceAwards& awards, OfflineWorld& world);

// Whether the run reached the finish cleanly, whatever the opponent did.
bool Finished(const Ptr<wire::RaceDetails>& run);

// The car's tally on the profile, as a server keeps it: one race more for the car that was
// raced, and one win more when it was won. A race without a run (quit before the line) counts
// neither. Null cars and profiles change nothing.
void CountRace(wire::Profile* profile, int64_t playerCarId, const Ptr<wire::RaceDetails>& run,
               bool won);

// With no server keeping a leaderboard, the player leads their own: a clean run that beats the
// entry's time (or the first one) becomes its time, and the entry gets the given rank. Returns
// whether the entry changed.
bool KeepBestTime(wire::LeaderboardEntry& entry, const Ptr<wire::RaceDetails>& run, int32_t rank);

// The ladder's two cards after a run: the opponent's entry keeps the best time it crossed the
// line in (none when it had not finished: no time, or an hour and more), and the faster
// of the two entries that have a time ranks first (0), the other second; a lone time ranks
// first. Equal times leave the player first.
void RankLadderPair(wire::LeaderboardEntry& player, wire::LeaderboardEntry& opponent,
                    float opponentSeconds);

// As the server keeps a car's best time at each distance, so does offline mode: a clean run at a
// distance faster than the car's record there (or at one it has none for) becomes its record,
// the top speed with it when the run measured one. Returns the car's changes as an end answer
// carries them, already applied to the car, or null when the record stands (no car, no distance,
// no clean run or no better time).
Ptr<wire::PlayerCarModifications> KeepCarRecord(PlayerCar* car, const Ptr<wire::RaceDetails>& run);

// The physics of the career's rival at race `raceIndex` of a stage (counted from 0): the model
// the player races, as the catalogue gives it, with its engine's torque (and the clutch that
// carries it) raised by a share for every race of the stage before this one. So each race's
// rival crosses the line in a time of its own, and the later ones are quicker; a stage, which
// asks for a car of its own class, starts again from the stock model. Null without stock
// details; a negative index counts as the first race.
Ptr<wire::CarDetails> CareerRivalDetails(const wire::CarDetails* stock, int32_t raceIndex);

// The car rank of a career rival built from the catalogue car `stock` with the physics `rival`,
// measured as a player car's rank is: the stock car's performance with the rival's engine, set
// against the model's stock and best potentials. The stock model itself ranks 0.
int32_t CareerRivalRank(const Cars::Car& stock, const wire::CarDetails& rival);

// Gives each race of the career's stages the rank of the rival that race brings in the car its
// card names, found in `catalogue` (CareerRivalDetails and CareerRivalRank), so that the race
// cards name it before the race as its result does after. A card whose car the catalogue lacks
// keeps its rank.
void RankCareerRivals(wire::Career& career, const Cars& catalogue);

// The torque share the rival gains per race of a stage.
inline constexpr double kCareerRivalTorqueStep = 0.012;

// The time the offline standings give the bot at a rank (from 1): 30 s at the top, a tenth of
// a second more per place below it.
int32_t BotTimeMillis(int32_t rank);

// The next rival on the offline standings of `size` places: without a best run of the player
// (null or no time) the bot at the bottom; else the bot just ahead of that time, or the
// player's own entry when it beats every bot.
Ptr<wire::LeaderboardEntry> RivalAhead(const Ptr<wire::LeaderboardEntry>& best, int32_t size);

}  // namespace OfflineRaceResult
