/*
 * Sends one confirm request for the offer wall's reward and handles its outcome. The mark in the
 * profile's cross-session data decides whether TryGetAdGemReward sends at all, and OnAnswer clears
 * it. Both outcome handlers finish with the base class's Reset(true).
 */
#include "ads/ad_gem_manager.h"

#include "core/device/system_tools.h"
#include "core/log.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Operation.h"
#include "wire/PrizeAwardResult.h"
#include "wire/VideoOfferConfirmRequest.h"
#include "wire/VideoOfferConfirmResponse.h"

REFLECT(AdGemManager, VideoOffersManager);
SERVICE(AdGemManager)

AdGemManager::AdGemManager() = default;
AdGemManager::~AdGemManager() = default;

namespace {

// Null when the settings or the profile is absent, so callers test a single pointer.
Ptr<CrossSessionData> Cross(Settings* settings) {
  const Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->CrossSessionData : nullptr;
}

}  // namespace

void AdGemManager::TryGetAdGemReward() {
  Ptr<CrossSessionData> cross = Cross(settings.get());
  if (!cross || !cross->AdgemInProgress() || !client) return;
  Log::Info("TryGetAdGemReward");
  auto request = New<wire::VideoOfferConfirmRequest>();
  request->SetType(wire::VideoOfferType::FREE_GOLD_ADGEM);
  client->Send<wire::VideoOfferConfirmResponse>(
      wire::Operation::VIDEO_OFFER, request, {{this, &AdGemManager::OnAnswer}},
      Callback<Failure>{{this, &AdGemManager::OnFailed}}, false, true);
}

void AdGemManager::OnAnswer(const Ptr<wire::VideoOfferConfirmResponse>& response) {
  // An answer without an award leaves the mark set, just as a failure does.
  if (response && response->Award()) {
    if (Ptr<CrossSessionData> cross = Cross(settings.get())) cross->SetAdgemInProgress(false);
  }
  Reset(true);
}

void AdGemManager::OnFailed(Failure) {
  Reset(true);
}
