// The rewarded videos of offline mode: no advert is shown; the offer type's reward is granted
// at once and the success callback follows two seconds later, in real time. It never fails. The
// double-reward video pays the last race's prize again, by the offer's percentage.
#pragma once

#include <cstdint>

#include "engine/runtime/routine.h"
#include "services/video_offers_manager.h"

class ApplicationEventDispatcher;
class OfflineWorld;
class Profile;

class OfflineVideoOffersManager : public VideoOffersManager {
  REFLECTED;

 public:
  // The price-list id under which offline mode keeps the free-gold reward.
  static constexpr int32_t FreeGoldPriceListId = 3333;

  OfflineVideoOffersManager();
  ~OfflineVideoOffersManager() override;

  bool IsSupported() override { return true; }
  // Records a use of the type now, starting its cool-down.
  void AddUsedVideoOffer(wire::VideoOfferType type);
  // Once the ad quest's week has run out (or never began), a new one runs to next Monday 00:00
  // with nothing collected, as the server would begin it.
  static void StartQuestWeekIfOver(::Profile& profile, int64_t now);

  Inject<ApplicationEventDispatcher> appEventDispatcher{this};
  // The world whose last race the double-reward video pays again.
  Inject<OfflineWorld> world{this};

 protected:
  void ActivateInternal() override;

 private:
  // `granted`: the video paid into the profile, and its listeners hear of it with the answer.
  [[nodiscard]] Routine CallSuccessWithDelay(float seconds,
                                             Ptr<wire::VideoOfferOrderConfirmResponse> response,
                                             bool granted);
};
