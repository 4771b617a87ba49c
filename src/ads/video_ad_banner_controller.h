// The free-gold video's banner for the lobby's offer tile: shown while the free-gold video
// offer can be watched now and the banner is not already up; a tap starts the video, and a
// confirmed view says whether its gold has arrived. The tile's rotation does not place it: a
// page that wants it builds it as any banner kind (see SpecialOfferBannerController).
#pragma once

#include "lobby/special_offer_banner.h"
#include "wire/wire_fwd.h"

class VideoAdBannerController : public SpecialOfferBannerController {
 public:
  SpecialOfferBanner* InstantiateBanner(SceneObject* parent) override;
  bool ShouldShowBanner() override;
  void OnBannerClicked() override;

 private:
  void OnVideoConfirmed(const Ptr<wire::VideoOfferOrderConfirmResponse>& response);
};
