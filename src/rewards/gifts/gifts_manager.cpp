/*
 * Works out when each prize-box gift opens from the profile and server clock, claims a gift that
 * is ready, and plans local notifications around the same cooldowns. GetCooldown is the common
 * base: the readiness check, the claim and the plan all read it. A claim that yields a box reports
 * the earnings, plans the notifications again, then opens the box before answering the caller.
 */
#include "rewards/gifts/gifts_manager.h"

#include <array>

#include "core/injector.h"
#include "engine/runtime/format.h"
#include "net/client.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/text/localization.h"
#include "wire/ClaimGiftRequest.h"
#include "wire/ClaimGiftResponse.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/Profile.h"

REFLECT(GiftsManager, Object);
SERVICE(GiftsManager)

namespace {
constexpr std::array kBoxTypes{wire::PrizeBoxType::BASIC, wire::PrizeBoxType::PRO,
                               wire::PrizeBoxType::ELITE};
}  // namespace

GiftsManager::GiftsManager() = default;
GiftsManager::~GiftsManager() = default;

wire::GiftType GiftsManager::GiftTypeOf(wire::PrizeBoxType type) {
  switch (type) {
    case wire::PrizeBoxType::BASIC:
      return wire::GiftType::BASIC_PRIZE_BOX;
    case wire::PrizeBoxType::PRO:
      return wire::GiftType::PRO_PRIZE_BOX;
    case wire::PrizeBoxType::ELITE:
      return wire::GiftType::ELITE_PRIZE_BOX;
  }
  return static_cast<wire::GiftType>(type);
}

// Ids go in pairs, so types step by two and the odd slot is left for the reminder. A type of value
// 2 gets 3062 here and 3063 for its reminder. A different step would let one type's reminder
// replace another's ready notice.
int32_t GiftsManager::ReadyNotificationId(wire::PrizeBoxType type) {
  return 3060 + 2 * (static_cast<int32_t>(type) - 1);
}

int32_t GiftsManager::ReminderNotificationId(wire::PrizeBoxType type) {
  return ReadyNotificationId(type) + 1;
}

Ptr<wire::Gift> GiftsManager::GetGiftByType(wire::PrizeBoxType type) const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift() || !profile->Thrift()->Gifts()) return nullptr;
  return profile->Thrift()->Gifts()->Get(GiftTypeOf(type), nullptr);
}

// Negative once the gift is open: an open time of 1000 at server time 1300 gives -300. Callers
// must therefore test for zero or less, and keep that apart from the empty result.
std::optional<int64_t> GiftsManager::GetCooldown(wire::PrizeBoxType type) const {
  auto gift = GetGiftByType(type);
  if (!gift) return std::nullopt;
  return static_cast<int64_t>(gift->OpenTime()) - settings->CurrentServerTimestamp();
}

bool GiftsManager::HasAvaliableGift() {
  if (!settings || !settings->Profile()) return false;
  // The missing-profile return comes first, so a call made before the profile exists does not use
  // up the one automatic scheduling.
  if (!isNotificationsSent_) PrepareAndSendGiftsNotifications();
  for (auto type : kBoxTypes) {
    auto cooldown = GetCooldown(type);
    if (cooldown && *cooldown <= 0) return true;
  }
  return false;
}

void GiftsManager::ClaimFreePrizeBox(wire::PrizeBoxType type,
                                     Callback<Ptr<wire::ClaimGiftResponse>> callback) {
  auto cooldown = GetCooldown(type);
  if (!cooldown || *cooldown > 0) {
    callback.Fire(nullptr);
    return;
  }
  // A cooldown with a value implies that settings and the profile exist, so both are used
  // unchecked from here on.
  auto request = New<wire::ClaimGiftRequest>();
  request->SetGiftType(GiftTypeOf(type));
  request->SetProfileVersion(settings->Profile()->Version());
  // Balances are copied before sending, so the analytics event reports what the player had before
  // the claim, whatever the profile holds when the answer arrives.
  const int32_t fundsBefore = settings->Profile()->Funds();
  const int32_t premiumBefore = settings->Profile()->PremiumFunds();
  client->Send<wire::ClaimGiftResponse>(
      wire::Operation::CLAIM_GIFT, request,
      {{Keep{this},
        [this, callback, fundsBefore, premiumBefore](const Ptr<wire::ClaimGiftResponse>& response) {
          const auto& award = response->AwardResult();
          const auto& prize = award ? award->CollectedPrize() : nullptr;
          // An answer without a box skips analytics, rescheduling and opening, but the caller
          // still receives it.
          if (!prize || !prize->PrizeBoxes() || prize->PrizeBoxes()->empty()) {
            callback.Fire(response);
            return;
          }
          // What the gift itself gave, beside the balance it was claimed from.
          if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>()) {
            nlohmann::json balance = {{"funds", fundsBefore}, {"premium_funds", premiumBefore}};
            analytics->TrackEarnVirtualCurrency("gift", "gift", prize->Funds(),
                                                prize->PremiumFunds(), balance);
          }
          PrepareAndSendGiftsNotifications();
          prizeBoxManager->OpenFirstClosedPrizeBox(
              false, {{Keep{this}, [callback, response] { callback.Fire(response); }}}, nullptr);
        }}},
      Callback<Failure>{{Keep{this}, [callback](Failure) { callback.Fire(nullptr); }}});
}

std::vector<GiftsManager::PlannedNotification> GiftsManager::PrepareAndSendGiftsNotifications() {
  isNotificationsSent_ = true;
  // Only the box types that have a gift.
  std::vector<GiftNotificationConfig> configs;
  for (auto type : kBoxTypes) {
    if (auto cooldown = GetCooldown(type))
      configs.push_back({type, cooldown, prizeBoxManager->GetPrizeBoxLabelLocalizedOriginal(type),
                         ReadyNotificationId(type), ReminderNotificationId(type)});
  }
  std::vector<PlannedNotification> planned;
  for (const auto& config : configs) {
    // Each config here holds a cooldown, because the loop above leaves out types without one.
    const int64_t cooldown = *config.cooldown;
    if (cooldown > 0) {
      planned.push_back({config.notificationId,
                         Format(Localize("labelIDFreeCrateTicker"), config.prizeBoxLocalizedLabel),
                         cooldown});
    }
    // Counts the gifts that will be open when this reminder fires, this one included. With
    // cooldowns of 100, 90000 and 200000 seconds, the first reminder falls at 86500 and counts
    // one, so it names its box; the second falls at 176400 and counts two, so it uses the general
    // text.
    int64_t later = cooldown + DAY_IN_SECONDS;
    int count = 0;
    for (const auto& other : configs) count += *other.cooldown <= later;
    // A gift that opened a day or more ago gets no reminder: a cooldown of -90000 gives -3600.
    if (later > 0) {
      std::string text =
          count == 1 ? Format(Localize("labelIDFreeCrateWaitPush"), config.prizeBoxLocalizedLabel)
                     : Localize("labelFreeCratesWaitPush");
      planned.push_back({config.notification24HoursId, text, later});
    }
  }
  // An id replaces the pending notification of that id.
  auto notifications = DependencyInjector::Resolve<NotificationManager>();
  for (const auto& entry : planned)
    notifications->SendNotification(entry.id, entry.text, static_cast<int32_t>(entry.delay));
  return planned;
}
