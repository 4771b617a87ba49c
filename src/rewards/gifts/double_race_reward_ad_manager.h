// The reminder that offers, every so many race results, to raise a race's cash reward by
// watching a rewarded video. It decides when the reminder is due and keeps the per-profile
// count of results since the last one. A service; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Settings;
class UIManager;
class VideoOffersManager;

class DoubleRaceRewardAdManager : public Object {
  REFLECTED;

 public:
  DoubleRaceRewardAdManager();
  ~DoubleRaceRewardAdManager() override;

  // The FREE_MANAGER_USE offer has a reminder switched on with a skip count above 0.
  bool DoubleRaceRewardCounterEnabled();
  // Results since the last reminder at which one could have been shown; kept per profile
  // (0 without an active profile).
  int32_t DoubleRaceRewardSkippedCounter() const;
  void SetDoubleRaceRewardSkippedCounter(int32_t value);

  // True when it opened the reminder with the base and the raised amount. Counts the result
  // otherwise, unless the offer is not active for the event type or the reminder is off.
  bool CheckAndShowVideoAdDoubleRewardPopup(wire::EventType eventType, int32_t basePrizeAmount,
                                            Callback<> onWatchAdPressed, Callback<> onDeclined);
  // The amount the reminder shows beside the base one.
  static int32_t IncreasedAmount(int32_t basePrizeAmount, int32_t raceAwardInPercent);

  Inject<::Settings> settings{this};
  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::UIManager> uiManager{this};

 private:
  Ptr<wire::VideoOfferTypeConfig> ReminderConfig();
};
