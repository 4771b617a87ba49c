#pragma once
// How far a new player gets through the first minutes of the game. Every step is one
// "OnboradingFunnel" event whose "step_id" names it; each step goes out at most once per
// profile, only until career stage 3 race 10, and steps taken while analytics is unavailable
// are held and sent before the next step that goes out.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class DataScienceAnalytics;
class Profile;

namespace OnboardingFunnelConstants {
constexpr int MaxCareerStage = 3;
constexpr int MaxStageRace = 10;
// Rewarded-video prizes stay hidden up to this race of the career (remote "MaxRaceToKeep...").
int MaxRaceToKeepRewardedAdsDisabled();
int MaxStageToKeepRewardedAdsDisabled();
// The lobby's steps: after the first car, and at the tracked career races (stage, race).
inline constexpr const char* LobbyOpeningAfterFirstCar = "race_1_1_lobby_loading";
inline constexpr const char* LobbyOpenedAfterFirstCar = "race_1_1_lobby_opened";
inline constexpr const char* LobbyOpening = "race_{0}_{1}_lobby_loading";
inline constexpr const char* LobbyOpened = "race_{0}_{1}_lobby_opened";
// The first car's showroom.
inline constexpr const char* CarShowRoomScene = "car_unlocked_scene";
}  // namespace OnboardingFunnelConstants

// Career stage → the race numbers (both counted from 1) a formatted step is reported for.
using FunnelRaceTable = std::map<int, std::vector<int>>;

namespace OnboardingFunnelHelper {
// "{0}" becomes `a`, "{1}" becomes `b`.
std::string GetFormatedStepId(const std::string& format, int a);
std::string GetFormatedStepId(const std::string& format, int a, int b);
bool IsRaceTrackable(int stage, int race, const FunnelRaceTable* table);
bool IsFunnelEnd(int stage, int race);
}  // namespace OnboardingFunnelHelper

namespace OnboardingFunnelAnalytics {
inline constexpr const char* EventName = "OnboradingFunnel";
inline constexpr const char* FieldName = "step_id";

// Checked sends: once per profile, replaying held steps first.
void SendEvent(const std::string& stepId);
void SendEvent(const std::string& format, int stage, int race, const FunnelRaceTable* table);
void SendEvent(const std::string& format, const FunnelRaceTable* table);
// A formatted step with extra attributes; sent at each call until the funnel ends.
void SendEventWithParams(const std::string& format, int stage, int race,
                         const nlohmann::ordered_json& parameters);
void SendEventWithParams(const std::string& stepId, const nlohmann::ordered_json& parameters);

bool CanTrackEvent(const std::string& stepId);
bool IsStepIdUsed(const std::string& stepId);
void SaveStepId(const std::string& stepId);
// Holds a step taken while analytics is unavailable, for the next step that goes out.
void CacheStepId(const std::string& stepId);
void SendCachedEvents();
bool IsAnalyticsAvaliable();
// The held steps (forgotten by tests between cases).
std::vector<std::string>& CachedEvents();
// The active profile's career position, counted from 1; 0 without a profile.
int CurrentStage();
int CurrentRace();
}  // namespace OnboardingFunnelAnalytics
