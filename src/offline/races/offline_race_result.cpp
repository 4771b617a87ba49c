/*
 * Settles an offline race from the player's run and the opponent's time, then writes the outcome
 * into the awards, storage, tallies, records and standings the caller hands in. Nothing is kept
 * between calls. Won is the root of the judgement: Finished asks it with a limit no run can miss,
 * and the best-time and car-record functions ask Finished. Career rivals take a separate path, in
 * which RankCareerRivals walks the stages, CareerRivalDetails strengthens a copy of the stock
 * engine and CareerRivalRank measures it. Runs are timed in whole milliseconds, opponents in float
 * seconds.
 */
#include "offline/races/offline_race_result.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/injector.h"
#include "offline/offline_world.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "teams/team_rank_data.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/Team.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeResultData.h"
#include "wire/WinRatio.h"
#include "wire/codec.h"

namespace OfflineRaceResult {

// A time of zero or less counts as no finish. Otherwise milliseconds become seconds before the
// comparison: 12500 gives 12.5, which beats 12.6 but loses to 12.5.
bool Won(const Ptr<wire::RaceDetails>& run, float opponentSeconds) {
  if (!run || run->RaceTime() <= 0 || run->EngineBlown() || run->EngineStall() || run->Dnf())
    return false;
  return static_cast<float>(run->RaceTime()) / 1000.0f < opponentSeconds;
}

// A win hands back the caller's own object, not a copy, so a team bonus paid into it later shows
// there too. A loss gets a fresh record with both funds set to 0 and leaves the original awards as
// they were.
Ptr<wire::RaceAwards> PaidFor(const Ptr<wire::RaceAwards>& awards, bool won) {
  if (won || !awards) return awards;
  auto nothing = New<wire::RaceAwards>();
  nothing->SetOriginalFunds(0);
  nothing->SetTotalFunds(0);
  return nothing;
}

// The percentage applies to the original funds, not the total, so awards emptied by PaidFor earn
// no bonus. The bonus is added to the total on each call, so call this once per awards record.
int32_t PayTeamBonus(wire::RaceAwards& awards, const ::Profile* profile, Settings* settings) {
  if (!profile || !profile->HasTeam() || profile->TeamId() == 0) return 0;
  if (!DependencyInjector::Has<TeamsManager>()) return 0;
  const auto teams = Cast<OfflineTeamsManager>(DependencyInjector::Resolve<TeamsManager>());
  if (!teams || !teams->Teams()) return 0;
  const wire::Team* team = nullptr;
  for (const auto& held : *teams->Teams())
    if (held && held->Id() == profile->TeamId()) team = held.get();
  if (!team) return 0;
  const int32_t percent = TeamRankData::GetTeamRank(team->Rating(), settings).PassiveBonusInPercent;
  const int32_t funds = std::max(0, awards.OriginalFunds());
  if (percent <= 0 || funds <= 0) return 0;
  // Multiplied in 64 bits so that large funds cannot overflow, then rounded down: 1050 at 5
  // percent pays 52.
  const int32_t bonus = static_cast<int32_t>(static_cast<int64_t>(funds) * percent / 100);
  awards.SetBonusFundsTeam(bonus);
  awards.SetBonusFundsTeamInPercent(percent);
  awards.SetTotalFunds(std::max(0, awards.TotalFunds()) + bonus);
  return bonus;
}

// Fills a new list and sets it on the profile at the end. The held items are carried over by
// pointer, so topping up a kit changes the existing item itself.
void StoreCollected(wire::Profile& profile, const wire::RaceAwards& awards, OfflineWorld& world) {
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  if (const auto& held = profile.InventoryItems())
    for (const auto& item : *held) items->Add(item);
  if (const auto& collected = awards.CollectedInventoryItems()) {
    for (const auto& item : *collected) {
      if (!item) continue;
      // Cloned before it is renumbered, so the item in the awards keeps its own id.
      Ptr<wire::InventoryItem> stored = wire::Clone(item);
      stored->SetId(world.NextId());
      items->Add(stored);
    }
  }
  // The kits join the storage's item of their kind, a new one when it holds none yet.
  if (const auto& kits = awards.Consumables()) {
    for (const auto& [kind, amount] : *kits) {
      if (amount <= 0) continue;
      Ptr<wire::InventoryItem> held;
      // The search also sees the items collected just above and takes the first of the kind. A new
      // item starts at 0, so the addition below serves both cases: 3 held and 2 won make 5.
      for (const auto& item : *items)
        if (!held && item && item->HasConsumable() && item->Consumable() == kind) held = item;
      if (!held) {
        held = New<wire::InventoryItem>();
        held->SetId(world.NextId());
        held->SetConsumable(kind);
        held->SetAmount(0);
        items->Add(held);
      }
      held->SetAmount(held->Amount() + amount);
    }
  }
  profile.SetInventoryItems(items);
}

// Race 0 keeps the stock torque and race 9 gets a factor of 1.108, so 400 becomes 443. The scaling
// runs on a clone because the stock details belong to the catalogue, which other races read again.
Ptr<wire::CarDetails> CareerRivalDetails(const wire::CarDetails* stock, int32_t raceIndex) {
  if (!stock) return nullptr;
  Ptr<wire::CarDetails> rival = wire::Clone(*stock);
  const double factor = 1.0 + kCareerRivalTorqueStep * std::max(raceIndex, 0);
  auto scaled = [factor](int16_t newtonMetres) {
    const double value = std::round(newtonMetres * factor);
    // Capped at 32767 before the cast, since a larger value does not fit the field: 30000 at 1.108
    // would be 33240.
    return static_cast<int16_t>(std::min<double>(value, std::numeric_limits<int16_t>::max()));
  };
  if (rival->HasMaxTorque()) rival->SetMaxTorque(scaled(rival->MaxTorque()));
  if (rival->HasClutchMaxTorque()) rival->SetClutchMaxTorque(scaled(rival->ClutchMaxTorque()));
  if (const auto& curve = rival->TorqueCurveSamples()) {
    for (const auto& sample : *curve)
      if (sample && sample->HasTorque()) sample->SetTorque(scaled(sample->Torque()));
  }
  return rival;
}

int32_t CareerRivalRank(const Cars::Car& stock, const wire::CarDetails& rival) {
  // The rival differs from the stock model only in its engine: its weight, grip, shift delay
  // and nitro are the model's, and its power is re-sampled from its own torque curve.
  const Ptr<Upgrades::UpgradeResult> model = Upgrades::UpgradeResult::For(stock);
  // The recalculation writes into its first argument, so it gets a result of its own instead of
  // `model`.
  auto result = New<Upgrades::UpgradeResult>(*model->GetThriftData());
  Upgrades::UpgradeResult::RecalculateTorqueCurve(*result, rival);
  return Upgrade::GetPotentialRank(stock, *result);
}

void RankCareerRivals(wire::Career& career, const Cars& catalogue) {
  auto rank = [&](const Ptr<wire::CareerStageInfo>& stage) {
    if (!stage || !stage->Races()) return;
    int32_t index = 0;
    for (const Ptr<wire::CareerRaceInfo>& race : *stage->Races()) {
      // Counted before the null checks, so an empty entry still uses up its place and the races
      // after it keep their torque step.
      const int32_t raceIndex = index++;
      const Ptr<wire::ShortOpponentGame>& game = race ? race->Opponent() : nullptr;
      const Ptr<wire::ShortOpponentCar>& car = game ? game->OpponentCar() : nullptr;
      const Ptr<Cars::Car> stock = car ? catalogue.Item(car->CarId()) : nullptr;
      const wire::CarDetails* details =
          stock && stock->Thrift() ? stock->Thrift()->Details().get() : nullptr;
      // Null details give a null rival, which skips the card and also guards the dereference of
      // `stock`.
      if (Ptr<wire::CarDetails> rival = CareerRivalDetails(details, raceIndex))
        car->SetPotentialRank(CareerRivalRank(*stock, *rival));
    }
  };
  rank(career.CurrentStage());
  if (const auto& later = career.UncompletedStages())
    for (const Ptr<wire::CareerStageInfo>& stage : *later) rank(stage);
}

// With the largest float as the opponent's time, the comparison in Won passes for a clean run and
// only its other checks decide.
bool Finished(const Ptr<wire::RaceDetails>& run) {
  return Won(run, std::numeric_limits<float>::max());
}

void CountRace(wire::Profile* profile, int64_t playerCarId, const Ptr<wire::RaceDetails>& run,
               bool won) {
  if (!profile || !run) return;
  if (!profile->PlayerCarWinRatios())
    profile->SetPlayerCarWinRatios(New<Map<int64_t, Ptr<wire::WinRatio>>>());
  auto& ratios = *profile->PlayerCarWinRatios();
  Ptr<wire::WinRatio> ratio = ratios.Get(playerCarId, nullptr);
  if (!ratio) {
    ratio = New<wire::WinRatio>();
    ratio->SetTotalRaces(0);
    ratio->SetWonRaces(0);
    // The map holds the same object that is counted up below, so a first race is tallied without a
    // second Set.
    ratios.Set(playerCarId, ratio);
  }
  ratio->SetTotalRaces(ratio->TotalRaces() + 1);
  if (won) ratio->SetWonRaces(ratio->WonRaces() + 1);
}

bool KeepBestTime(wire::LeaderboardEntry& entry, const Ptr<wire::RaceDetails>& run, int32_t rank) {
  if (!Finished(run)) return false;
  const int32_t time = run->RaceTime();
  // An equal time does not replace the old one, and a stored time of 0 counts as none. When the
  // old time stands, the rank is left alone as well.
  if (entry.HasTimeInMillis() && entry.TimeInMillis() > 0 && entry.TimeInMillis() <= time)
    return false;
  entry.SetTimeInMillis(time);
  entry.SetRank(rank);
  return true;
}

void RankLadderPair(wire::LeaderboardEntry& player, wire::LeaderboardEntry& opponent,
                    float opponentSeconds) {
  // The upper limit also keeps out the largest float, which stands for an unfinished opponent and
  // would not fit the conversion to milliseconds.
  if (opponentSeconds > 0 && opponentSeconds < 3600.0f) {
    const auto time = static_cast<int32_t>(std::lround(opponentSeconds * 1000.0f));
    if (!opponent.HasTimeInMillis() || opponent.TimeInMillis() <= 0 ||
        time < opponent.TimeInMillis())
      opponent.SetTimeInMillis(time);
  }
  auto timeOf = [](const wire::LeaderboardEntry& e) {
    return e.HasTimeInMillis() && e.TimeInMillis() > 0 ? e.TimeInMillis() : 0;
  };
  const int32_t mine = timeOf(player), theirs = timeOf(opponent);
  if (!mine && !theirs) return;
  // With 12000 against 11900 the opponent gets 0 and the player 1. An entry without a time keeps
  // whatever rank it had.
  const bool opponentAhead = theirs && (!mine || theirs < mine);
  if (mine) player.SetRank(opponentAhead ? 1 : 0);
  if (theirs) opponent.SetRank(opponentAhead ? 0 : 1);
}

Ptr<wire::PlayerCarModifications> KeepCarRecord(PlayerCar* car, const Ptr<wire::RaceDetails>& run) {
  if (!car || !car->Thrift() || !Finished(run) || !run->HasDistance()) return nullptr;
  const Ptr<wire::PlayerCarRecords> old = car->GetRecord(run->Distance());
  if (old && old->BestTime() > 0 && old->BestTime() <= run->RaceTime()) return nullptr;
  auto record = New<wire::PlayerCarRecords>();
  record->SetBestTime(run->RaceTime());
  // The speed belongs to the run that set the time, so it may be lower than the old one. The old
  // speed is carried over only when this run measured none, or the new record would lose it.
  if (run->TopSpeedKmh() > 0) {
    record->SetTopSpeed(run->TopSpeedKmh());
  } else if (old && old->HasTopSpeed()) {
    record->SetTopSpeed(old->TopSpeed());
  }
  auto modifications = New<wire::PlayerCarModifications>();
  modifications->SetVersion(car->Version());
  modifications->SetRecords(record);
  car->Update(modifications, run->Distance());
  return modifications;
}

// Rank 1 gives 30000 and rank 11 gives 31000; ranks below 1 count as 1.
int32_t BotTimeMillis(int32_t rank) {
  return 30000 + 100 * (std::max(rank, 1) - 1);
}

Ptr<wire::LeaderboardEntry> RivalAhead(const Ptr<wire::LeaderboardEntry>& best, int32_t size) {
  size = std::max(size, 1);
  const bool hasBest = best && best->HasTimeInMillis() && best->TimeInMillis() > 0;
  // Leaving here when the player equals or beats the top bot ensures that the search below ends on
  // a bot that really is faster.
  if (hasBest && best->TimeInMillis() <= BotTimeMillis(1)) return best;
  int32_t rank = size;
  if (hasBest) {
    // The last bot still faster than the player's best.
    while (rank > 1 && BotTimeMillis(rank) >= best->TimeInMillis()) --rank;
  }
  auto rival = New<wire::LeaderboardEntry>();
  rival->SetRank(rank);
  rival->SetName("Bot_" + std::to_string(rank));
  rival->SetTimeInMillis(BotTimeMillis(rank));
  return rival;
}

}  // namespace OfflineRaceResult
