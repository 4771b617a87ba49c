/*
 * Builds the property objects of the game-statistics events and passes each through Send to the
 * analytics manager. Every function fills an ordered object, so the order of the assignments is
 * the order in which the properties go out. Nothing is kept between calls.
 */
#include "services/analytics/play_game_stats.h"

#include "core/injector.h"
#include "race/results/race_statistics.h"
#include "race/results/statistics_utils.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "wire/CarClass.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/record.h"

namespace PlayGameStats {

// Derives the shift counts, the nitro count and the record flag from the player's statistics, then
// sends them with the race's outcome. Without a shift list the three counts are 0, and the event
// still goes out.
void RaceCompleted(const FullPlayerStatistics& stats, wire::EventType eventType,
                   wire::CarClass carClass) {
  // These four event types count as player against player; any other type sends false for both
  // "is_pvp" and "is_pvp_win".
  const bool pvp =
      eventType == wire::EventType::RATING_LADDER || eventType == wire::EventType::REALTIME ||
      eventType == wire::EventType::REALTIME_BET || eventType == wire::EventType::DRIFT_REALTIME;
  int64_t perfect = 0;
  int64_t total = 0;
  if (stats.SwitchDataList) {
    for (const auto& shift : *stats.SwitchDataList) {
      // Null entries and shifts other than gear changes count in neither number, so
      // "perfect_shifts" never exceeds "total_shifts".
      if (!shift || shift->Type != SwitchType::GEAR) continue;
      ++total;
      if (shift->Grade == Grade::PERFECT) ++perfect;
    }
  }
  const int64_t nitro =
      stats.SwitchDataList ? StatisticsUtils::CountNitroActivations(*stats.SwitchDataList) : 0;
  // A record needs an earlier time to beat: an old record of 12.5 and a time of 12.1 give true,
  // while an old record of 0 gives false, as does an equal time.
  const bool record = stats.OldRecord > 0 && stats.Time > 0 && stats.Time < stats.OldRecord;
  nlohmann::ordered_json p;
  p["race_count"] = int64_t{1};
  p["race_mode"] = EnumText(eventType);
  p["is_winner"] = stats.Winner;
  p["is_pvp"] = pvp;
  p["is_pvp_win"] = pvp && stats.Winner;
  p["perfect_shifts"] = perfect;
  p["total_shifts"] = total;
  p["launch_grade"] = std::string(EnumName(stats.RaceStartGrade));
  p["nitro_activations"] = nitro;
  p["race_distance"] = EnumText(stats.RaceDistance());
  p["car_class"] = EnumText(carClass);
  p["is_personal_record"] = record;
  p["dnf"] = stats.DNF;
  p["engine_blown"] = stats.EngineBlown;
  Send("race_completed", p);
}

// Resolves the manager at each call and uses it unchecked, so the service must be registered
// before any of these events is sent.
void Send(const std::string& eventName, const nlohmann::ordered_json& properties) {
  DependencyInjector::Resolve<AnalyticsManager>()->LogGameStatsEvent(eventName, properties);
}

void CarUpgradeInstalled(wire::UpgradeCategory category, wire::UpgradeUnit unit, int32_t plusPoints,
                         wire::CarClass carClass) {
  nlohmann::ordered_json p;
  p["upgrade_category"] = std::string(wire::EnumName(category));
  p["upgrade_unit"] = std::string(wire::EnumName(unit));
  // The points go out as text, so 3 is sent as "3", unlike the numeric "car_rank" of CarAcquired.
  p["upgrade_rarity"] = std::to_string(plusPoints);
  p["car_class"] = std::string(wire::EnumName(carClass));
  Send("car_upgrade_installed", p);
}

void CarAcquired(wire::CarClass carClass, int32_t carRank, bool paid) {
  nlohmann::ordered_json p;
  p["car_class"] = std::string(wire::EnumName(carClass));
  p["car_rank"] = static_cast<int64_t>(carRank);
  p["is_iap"] = paid;
  Send("car_acquired", p);
}

void CarCustomized(const std::string& customizationType, int32_t partsChanged) {
  nlohmann::ordered_json p;
  p["customization_type"] = customizationType;
  p["parts_changed"] = static_cast<int64_t>(partsChanged);
  Send("car_customized", p);
}

// A separate event from RaceCompleted: the caller decides whether the run was against another
// player, as no event type is given here.
void DriftRunCompleted(int64_t driftScore, int64_t slipTicks, bool pvp) {
  nlohmann::ordered_json p;
  p["drift_score"] = driftScore;
  p["slip_ticks"] = slipTicks;
  p["is_pvp"] = pvp;
  Send("drift_run_completed", p);
}

}  // namespace PlayGameStats
