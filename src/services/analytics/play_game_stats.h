// Statistics events of the store's game services, sent by the race, garage and customization
// features. They go straight to the loggers' game-statistics channel, past the event combos.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "wire/wire_fwd.h"

class FullPlayerStatistics;

namespace PlayGameStats {
// `properties` is an object of booleans, integers and texts, in the order sent.
void Send(const std::string& eventName, const nlohmann::ordered_json& properties);
// The end of a drag race, from the player's statistics.
void RaceCompleted(const FullPlayerStatistics& stats, wire::EventType eventType,
                   wire::CarClass carClass);
void CarUpgradeInstalled(wire::UpgradeCategory category, wire::UpgradeUnit unit, int32_t plusPoints,
                         wire::CarClass carClass);
void CarAcquired(wire::CarClass carClass, int32_t carRank, bool paid);
void CarCustomized(const std::string& customizationType, int32_t partsChanged);
void DriftRunCompleted(int64_t driftScore, int64_t slipTicks, bool pvp);
}  // namespace PlayGameStats
