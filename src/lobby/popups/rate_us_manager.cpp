/*
 * Turns the count of won races, the stored answers and the server's promotion settings into one
 * yes or no in IsDue(), which ShowRateUsPopup() asks before it opens the prompt.
 * ProcessRaceResult() feeds the count, while the prompt's screen writes the answers, the show time
 * and the reset count back through the setters. The rated answer goes through Options; the other
 * values live in the profile's cross-session data, so without a profile they read as 0 or false
 * and writing them does nothing.
 */
#include "lobby/popups/rate_us_manager.h"

#include <chrono>

#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "core/time/device_clock.h"
#include "lobby/popups/rate_us_popup_screen.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "ui/screens/ui_manager.h"
#include "wire/Config.h"
#include "wire/PromotionConfig.h"

REFLECT(RateUsManager, Object);
SERVICE(RateUsManager)

namespace {

// The prompt's screen records its show time from the same clock in the same unit, so the two can
// be subtracted.
int64_t NowSeconds() {
  return DeviceUtcMs() / 1000;
}

}  // namespace

// The pointer is borrowed from the profile, so the methods fetch it anew on each call and do not
// store it.
CrossSessionData* RateUsManager::Data() const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->CrossSessionData.get() : nullptr;
}

bool RateUsManager::IsRatePressed() const {
  return Options::IsRatePressed();
}
void RateUsManager::SetIsRatePressed(bool value) {
  Options::SetIsRatePressed(value);
}
bool RateUsManager::IsRateLaterPressed() {
  CrossSessionData* data = Data();
  return data && data->IsRateLaterPressed();
}
void RateUsManager::SetIsRateLaterPressed(bool value) {
  if (CrossSessionData* data = Data()) data->SetIsRateLaterPressed(value);
}
int32_t RateUsManager::RateUsPopupRacesCount() {
  CrossSessionData* data = Data();
  return data ? data->RateUsPopupRacesCount() : 0;
}
void RateUsManager::SetRateUsPopupRacesCount(int32_t value) {
  if (CrossSessionData* data = Data()) data->SetRateUsPopupRacesCount(value);
}

int64_t RateUsManager::LastRateUsShowDT() {
  CrossSessionData* data = Data();
  if (!data) return 0;
  const auto date = data->LastRateUsShowDT();
  // The minimum date stands for never shown. The 0 returned for it reads as a show in 1970, which
  // the cooldown test treats as long past.
  if (date <= PlayerPrefVariables::MinDate()) return 0;
  return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

void RateUsManager::SetLastRateUsShowDT(int64_t unixSeconds) {
  if (CrossSessionData* data = Data())
    data->SetLastRateUsShowDT(PlayerPrefVariables::Date(std::chrono::seconds(unixSeconds)));
}

namespace {

// Borrowed from the config record, so each getter below uses it at once and asks again next time.
const wire::PromotionConfig* Promotion(const Settings* settings) {
  const auto& config = settings ? settings->Config() : nullptr;
  const auto& record = config ? config->GetThriftData() : nullptr;
  return record ? record->Promotion().get() : nullptr;
}

}  // namespace

int32_t RateUsManager::RatePopupFirstShowAfterWins() const {
  const auto* p = Promotion(settings.get());
  return p ? p->RatePopupFirstShowAfterWins() : 0;
}
int32_t RateUsManager::RatePopupShowAfterSequentialWins() const {
  const auto* p = Promotion(settings.get());
  return p ? p->RatePopupShowAfterSequentialWins() : 0;
}
bool RateUsManager::RatePopupPermanentRefusal() const {
  const auto* p = Promotion(settings.get());
  return p && p->RatePopupPermanentRefusal();
}
int32_t RateUsManager::RatePopupShowCooldownInMinuts() const {
  const auto* p = Promotion(settings.get());
  return p ? p->RatePopupShowCooldownInMinutes() : 0;
}

bool RateUsManager::IsRateUsPopupOnCooldown() {
  // Whole minutes, rounded down: with a cooldown of 60, a prompt shown 3599 seconds ago gives 59
  // and still blocks, while 3600 seconds give 60 and no longer do.
  const int64_t minutes = (NowSeconds() - LastRateUsShowDT()) / 60;
  return minutes < RatePopupShowCooldownInMinuts();
}

void RateUsManager::ProcessRaceResults(const FullPlayerStatistics& stats) {
  ProcessRaceResult(stats.Winner);
}

void RateUsManager::ProcessRaceResult(bool won) {
  // Once rated, nothing counts again. After a postponement only a run of wins outside the
  // cooldown counts; before any answer a loss just does not count.
  if (IsRatePressed()) return;
  if (IsRateLaterPressed()) {
    // Outside the cooldown, win, win, loss, win counts 1, 2, 0, 1 here; before any answer the same
    // races count 1, 2, 2, 3.
    if (!won || IsRateUsPopupOnCooldown())
      SetRateUsPopupRacesCount(0);
    else
      SetRateUsPopupRacesCount(RateUsPopupRacesCount() + 1);
    return;
  }
  if (won) SetRateUsPopupRacesCount(RateUsPopupRacesCount() + 1);
}

bool RateUsManager::IsDue() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || profile->CurrentStage() < FirstShowOnThirdStage) return false;
  if (!systemTools || !systemTools->IsTouchscreenPresent()) return false;
  if (IsRatePressed()) return false;
  const bool later = IsRateLaterPressed();
  // The permanent refusal applies only to a player who has postponed; one who never answered is
  // still asked.
  if (later && RatePopupPermanentRefusal()) return false;
  const int32_t needed = later ? RatePopupShowAfterSequentialWins() : RatePopupFirstShowAfterWins();
  if (RateUsPopupRacesCount() < needed) return false;
  // The cooldown also holds before any answer, since a prompt closed with the back button has
  // recorded its show time without storing one.
  if (IsRateUsPopupOnCooldown()) return false;
  // Settings of 0, which the getters also give when there are none, switch the prompt off. The
  // count test alone would let them through, as 0 wins is not less than 0.
  return RatePopupShowAfterSequentialWins() >= 1 && RatePopupFirstShowAfterWins() >= 1;
}

// The count and show time change in the screen's OnShow, not here; the count of 0 set there then
// makes IsDue() false.
bool RateUsManager::ShowRateUsPopup(Callback<> onClosed) {
  if (!IsDue() || !uiManager) return false;
  auto* popup = uiManager->Open<RateUsPopupScreen>();
  if (!popup) return false;
  popup->OnClosed += {this, [onClosed]() mutable { onClosed.Fire(); }};
  return true;
}
