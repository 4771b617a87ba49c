/*
 * Turns a funnel step into one analytics event and remembers its id in the active profile's
 * cross-session data. A checked send goes from SendEvent through CanTrackEvent, which holds the id
 * in memory while analytics is unavailable; otherwise SendCachedEvents replays held ids before
 * SendEventInternal tracks the new one and saves it. Stage and race come from the profile's career
 * and decide when the funnel is over. The formatted SendEventWithParams takes a shorter path that
 * neither looks at used ids nor replays held ones.
 */
#include "services/analytics/onboarding_funnel_analytics.h"

#include <algorithm>

#include "core/injector.h"
#include "core/log.h"
#include "platform/json.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/remote_config_manager.h"
#include "wire/Career.h"

namespace {

int RemoteInt(const char* key, int fallback) {
  int32_t value = 0;
  return DependencyInjector::Resolve<RemoteConfigManager>()->TryGetInt(key, value) ? value
                                                                                   : fallback;
}

// Null when there is no settings service or no profile chosen, so each caller tests the result
// before using it.
Ptr<Profile> ActiveProfile() {
  auto settings = DependencyInjector::Resolve<Settings>();
  return settings ? settings->Profile() : nullptr;
}

// The profile's used steps: step id → the same step id, kept with its cross-session data.
bool IsUsed(Profile& profile, const std::string& stepId) {
  if (!profile.CrossSessionData) return false;
  const auto& used = profile.CrossSessionData->OnboardingFunnelIdsUsed();
  return std::ranges::any_of(used, [&](const auto& entry) { return entry.first == stepId; });
}

// The analytics service is used without a null check, so callers must know that it is available.
// Null parameter values are left out of the event. The id is saved after tracking, which is what
// makes later checked sends of the same step stop.
void SendEventInternal(const std::string& stepId, const nlohmann::ordered_json* parameters) {
  Log::Info("STV OnboardingFunnelAnalytics " + stepId);
  auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
  auto attributes = analytics->CreateAttributesWithCommonData();
  attributes.Add(OnboardingFunnelAnalytics::FieldName, stepId);
  if (parameters)
    for (const auto& [key, value] : parameters->items())
      if (!value.is_null()) attributes.AddValue(key, value);
  analytics->Track(OnboardingFunnelAnalytics::EventName, attributes);
  OnboardingFunnelAnalytics::SaveStepId(stepId);
}

// Without a profile the funnel counts as still running, so steps taken before one is active are
// not refused here.
bool FunnelEnded() {
  auto profile = ActiveProfile();
  if (!profile) return false;
  return OnboardingFunnelHelper::IsFunnelEnd(OnboardingFunnelAnalytics::CurrentStage(),
                                             OnboardingFunnelAnalytics::CurrentRace());
}

}  // namespace

int OnboardingFunnelConstants::MaxRaceToKeepRewardedAdsDisabled() {
  return RemoteInt("MaxRaceToKeepRewardedAdsDisabled", 5);
}
int OnboardingFunnelConstants::MaxStageToKeepRewardedAdsDisabled() {
  return RemoteInt("MaxStageToKeepRewardedAdsDisabled", 1);
}

// A "{1}" in the format becomes "0" here, since the second number is fixed to 0.
std::string OnboardingFunnelHelper::GetFormatedStepId(const std::string& format, int a) {
  return GetFormatedStepId(format, a, 0);
}

// Copies the format character by character and puts the numbers in place of the markers:
// "race_{0}_{1}_lobby_opened" with 2 and 1 gives "race_2_1_lobby_opened". Any other braces are
// copied as they stand.
std::string OnboardingFunnelHelper::GetFormatedStepId(const std::string& format, int a, int b) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += std::to_string(a);
      // The loop's own increment adds the third character of the marker.
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += std::to_string(b);
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

// A null table tracks nothing here, whereas SendEvent takes a null table to mean no filter and
// does not call this.
bool OnboardingFunnelHelper::IsRaceTrackable(int stage, int race, const FunnelRaceTable* table) {
  if (!table) return false;
  auto it = table->find(stage);
  return it != table->end() && std::ranges::find(it->second, race) != it->second.end();
}

// The last race still belongs to the funnel: stage 3 race 10 gives false, stage 3 race 11 and
// stage 4 race 1 give true.
bool OnboardingFunnelHelper::IsFunnelEnd(int stage, int race) {
  using namespace OnboardingFunnelConstants;
  return stage > MaxCareerStage || (stage == MaxCareerStage && race > MaxStageRace);
}

namespace OnboardingFunnelAnalytics {

// The list lives in memory only, so steps still held when the process ends are lost.
std::vector<std::string>& CachedEvents() {
  static std::vector<std::string> cached;
  return cached;
}

// The career counts from 0, so its first stage is reported as 1; 0 means no profile or no career,
// which IsFunnelEnd treats as not ended.
int CurrentStage() {
  auto p = ActiveProfile();
  return p && p->Career ? p->Career->CurrentStageNr() + 1 : 0;
}
int CurrentRace() {
  auto p = ActiveProfile();
  return p && p->Career ? p->Career->CurrentRaceNr() + 1 : 0;
}

bool IsAnalyticsAvaliable() {
  auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
  return analytics && analytics->IsAnalyticsAvaliable();
}

bool IsStepIdUsed(const std::string& stepId) {
  auto profile = ActiveProfile();
  return profile && IsUsed(*profile, stepId);
}

// Does nothing when the id is already stored, so the list keeps one entry per step. Without
// cross-session data nothing is stored and IsStepIdUsed stays false for the step.
void SaveStepId(const std::string& stepId) {
  auto profile = ActiveProfile();
  if (!profile || !profile->CrossSessionData || IsUsed(*profile, stepId)) return;
  // The list is copied, extended and set back as a whole, then saved at once so that the step
  // stays used after a restart.
  auto used = profile->CrossSessionData->OnboardingFunnelIdsUsed();
  used.emplace_back(stepId, stepId);
  profile->CrossSessionData->SetOnboardingFunnelIdsUsed(std::move(used));
  profile->CrossSessionData->Save();
}

// Not a pure question: while analytics is unavailable it also holds the step for later, so calling
// it twice then holds the id twice.
bool CanTrackEvent(const std::string& stepId) {
  if (stepId.empty()) return false;
  if (!IsAnalyticsAvaliable()) {
    CacheStepId(stepId);
    return false;
  }
  if (FunnelEnded()) return false;
  return !IsStepIdUsed(stepId);
}

void CacheStepId(const std::string& stepId) {
  CachedEvents().push_back(stepId);
}

// Does not test availability itself; the callers here reach it only after CanTrackEvent has said
// yes. Only ids are held, so a replayed step carries no extra parameters.
void SendCachedEvents() {
  // The list is emptied before sending, so a step held during the replay stays for the next one
  // instead of changing the list being walked.
  auto cached = std::move(CachedEvents());
  CachedEvents().clear();
  for (const auto& id : cached) SendEventInternal(id, nullptr);
}

void SendEvent(const std::string& stepId) {
  if (!CanTrackEvent(stepId)) return;
  SendCachedEvents();
  SendEventInternal(stepId, nullptr);
}

// The race filter runs before formatting, so a step outside the table is dropped and never held.
void SendEvent(const std::string& format, int stage, int race, const FunnelRaceTable* table) {
  if (FunnelEnded()) return;
  if (table && !OnboardingFunnelHelper::IsRaceTrackable(stage, race, table)) return;
  SendEvent(OnboardingFunnelHelper::GetFormatedStepId(format, stage, race));
}

void SendEvent(const std::string& format, const FunnelRaceTable* table) {
  SendEvent(format, CurrentStage(), CurrentRace(), table);
}

void SendEventWithParams(const std::string& format, int stage, int race,
                         const nlohmann::ordered_json& parameters) {
  if (FunnelEnded()) return;
  auto id = OnboardingFunnelHelper::GetFormatedStepId(format, stage, race);
  if (!IsAnalyticsAvaliable()) {
    CacheStepId(id);
    return;
  }
  // The id is still saved as used, so a later checked send of the same id is refused.
  SendEventInternal(id, &parameters);
}

void SendEventWithParams(const std::string& stepId, const nlohmann::ordered_json& parameters) {
  if (!CanTrackEvent(stepId)) return;
  SendCachedEvents();
  SendEventInternal(stepId, &parameters);
}

}  // namespace OnboardingFunnelAnalytics
