/*
 * Builds the property lists of gameplay statistics events and passes them to the analytics manager
 * through Send. The properties are kept in insertion order by the ordered JSON type, and enum
 * values go out as their names.
 */
#include "services/play_game_stats.h"

#include "core/injector.h"
#include "services/analytics_manager.h"
#include "wire/CarClass.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/record.h"

namespace PlayGameStats {

void Send(const std::string& eventName, const nlohmann::ordered_json& properties) {
  DependencyInjector::Resolve<AnalyticsManager>()->LogGameStatsEvent(eventName, properties);
}

// The plus points are sent as text, so 3 becomes "3", while the other events here send their
// counts as numbers.
void CarUpgradeInstalled(wire::UpgradeCategory category, wire::UpgradeUnit unit, int32_t plusPoints,
                         wire::CarClass carClass) {
  nlohmann::ordered_json p;
  p["upgrade_category"] = std::string(wire::EnumName(category));
  p["upgrade_unit"] = std::string(wire::EnumName(unit));
  p["upgrade_rarity"] = std::to_string(plusPoints);
  p["car_class"] = std::string(wire::EnumName(carClass));
  Send("car_upgrade_installed", p);
}

void CarAcquired(wire::CarClass carClass, int32_t carRank, bool paid) {
  nlohmann::ordered_json p;
  p["car_class"] = std::string(wire::EnumName(carClass));
  // Widened to 64 bits, the same integer width as the drift event's values.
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

// The score and ticks are already 64-bit and go out unscaled.
void DriftRunCompleted(int64_t driftScore, int64_t slipTicks, bool pvp) {
  nlohmann::ordered_json p;
  p["drift_score"] = driftScore;
  p["slip_ticks"] = slipTicks;
  p["is_pvp"] = pvp;
  Send("drift_run_completed", p);
}

}  // namespace PlayGameStats
