// Free prize-box gifts: how long each box type's gift still waits by the server clock, the
// claim of a ready gift (whose box is opened at once), and the plan of the local notifications
// for when each gift is ready and a reminder one day later. A service; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Client;
class PrizeBoxManager;
class Settings;

class GiftsManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t DAY_IN_SECONDS = 86400;

  // One local notification: its id, its text and its delay in seconds.
  struct PlannedNotification {
    int32_t id = 0;
    std::string text;
    int64_t delay = 0;
    bool operator==(const PlannedNotification&) const = default;
  };

  // What the notifications of one box type's gift are made from.
  struct GiftNotificationConfig {
    wire::PrizeBoxType type{};
    std::optional<int64_t> cooldown;  // seconds until the gift opens
    std::string prizeBoxLocalizedLabel;
    int32_t notificationId = 0;
    int32_t notification24HoursId = 0;
  };

  GiftsManager();
  ~GiftsManager() override;

  // The gift's open time minus now; no value without a gift of the type.
  std::optional<int64_t> GetCooldown(wire::PrizeBoxType type) const;
  Ptr<wire::Gift> GetGiftByType(wire::PrizeBoxType type) const;
  // Some box type's gift is ready; schedules the notifications first, once per run.
  bool HasAvaliableGift();
  // Claims a ready gift; the callback gets the answer, or null when the gift is not ready or the
  // claim fails. A box it gave is opened before the callback runs.
  virtual void ClaimFreePrizeBox(wire::PrizeBoxType type,
                                 Callback<Ptr<wire::ClaimGiftResponse>> callback);
  // (Re)schedules the ready and reminder notifications; returns what it scheduled.
  std::vector<PlannedNotification> PrepareAndSendGiftsNotifications();

  static wire::GiftType GiftTypeOf(wire::PrizeBoxType type);
  static int32_t ReadyNotificationId(wire::PrizeBoxType type);
  static int32_t ReminderNotificationId(wire::PrizeBoxType type);

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<::PrizeBoxManager> prizeBoxManager{this};

 private:
  bool isNotificationsSent_ = false;
};
