// The fortune wheel: whether it and its video spin are available, a spin by rewarded video or
// for premium funds (the server chooses the slot), and the local notification of the next
// video spin. A service; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Client;
class Settings;
class UIManager;
class VideoOffersManager;

class FortuneWheelManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t NotificationId = 5001;  // FortuneWheelAdAvailable
  // The award and the index of the slot that won.
  using SpinSuccess = Callback<Ptr<wire::PrizeAwardResult>, int32_t>;

  FortuneWheelManager();
  ~FortuneWheelManager() override;

  Ptr<wire::FortuneWheelConfig> GetConfig() const;
  // Both prize lists hold at least one slot.
  bool IsAvailable() const;
  // No configuration, or one with video-ad slots.
  bool IsAvailableOnDeviceWithoutAds() const;
  bool IsVideoAdAvailable();
  // Seconds of the video cool-down left; negative once it has passed.
  double GetAdTimeLeft();
  // The video spin when it is available, else the premium spin when it costs something, else
  // nothing; without a configuration nothing at all.
  void SpinWheel(SpinSuccess onSuccess, Callback<> onFail);
  // Plans the next-video-spin notification, or cancels it; the delay when planned, else -1.
  int64_t ScheduleNotification();

  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<::Client> client{this};

 protected:
  void PostConstruct();
  virtual void SpinWheelWithAd(SpinSuccess onSuccess, Callback<> onFail);
  // Funds checked: asks the server for the spin at `cost`.
  virtual void SendPremiumSpin(int32_t cost, SpinSuccess onSuccess, Callback<> onFail);
  // A confirmed video spin: the notification is planned again, the prize reported, the caller
  // told.
  void FinishAdSpin(const Ptr<wire::PrizeAwardResult>& award, int32_t index,
                    const SpinSuccess& onSuccess);

 private:
  void SpinWithPremium(SpinSuccess onSuccess, Callback<> onFail);
};
