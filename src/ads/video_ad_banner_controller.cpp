/*
 * Ties the lobby banner to the free-gold video offer, which decides whether the banner may show,
 * runs on a tap and ends in a ticker message.
 */
#include "ads/video_ad_banner_controller.h"

#include "services/video_offers_manager.h"
#include "social/tickers/tickers_manager.h"
#include "wire/PrizeAwardResult.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"

SpecialOfferBanner* VideoAdBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("VideoAdBanner", parent);
}

bool VideoAdBannerController::ShouldShowBanner() {
  auto videos = DependencyInjector::Resolve<VideoOffersManager>();
  return !IsCurrentlyShowing() && videos && videos->IsActive(wire::VideoOfferType::FREE_GOLD);
}

void VideoAdBannerController::OnBannerClicked() {
  // The service is looked up at each tap; without it the tap does nothing.
  if (auto videos = DependencyInjector::Resolve<VideoOffersManager>())
    videos->Activate(wire::VideoOfferType::FREE_GOLD,
                     {{Keep{this}, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>& r) {
                         OnVideoConfirmed(r);
                       }}});
}

void VideoAdBannerController::OnVideoConfirmed(
    const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
  // A null response and a response without an award get the same no-video message; only a response
  // with an award gets the common one.
  if (auto tickers = DependencyInjector::Resolve<TickersManager>())
    tickers->ShowMessage(response && response->Award() ? "labelAdvCommonTicker"
                                                       : "labelAdNoVideoTicker");
}
