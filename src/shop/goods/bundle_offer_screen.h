// The bundle offer: one good of the server's catalogue over the current screen, as the shop
// shows it (its prizes, waits and price buttons), with a second page of all its prizes as big
// reward cards. The goods popups of a place, the lobby's banners and the shop's good tiles open
// it; a good whose own offer screen is unknown opens here too.
//
//   if (auto* offer = uiManager->Open<BundleOfferScreen>()) {
//     offer->isPopup = true;                       // opened by a place's goods popups
//     offer->placement = wire::GoodPopupPlacement::GARAGE;
//     offer->Init(good, "", {}, true);
//   }
//
// Once another screen has covered it (the purchase's celebration, the not-enough screen), it
// closes instead of coming back. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/wire_fwd.h"

class DataScienceAnalytics;
class PurchaseGoodPrizeAllView;
class PurchaseGoodPrizeView;
class PurchaseGoodView;
class UiButton;

class BundleOfferScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<PurchaseGoodView> mainView;
  Ref<PurchaseGoodPrizeAllView> prizeAllView;
  Ref<PurchaseGoodPrizeView> prizeView;  // read for how many small rewards the main page shows
  Ref<SceneObject> pageMainRoot, pagePrizesRoot, buttonsRoot;
  Ref<SceneObject> infoButtonRoot, infoIconRoot, seeMoreButtonRoot;
  Ref<UiButton> infoButton, seeMoreButton;

  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // Set by the goods popups of a place before Init.
  bool isPopup = false;
  wire::GoodPopupPlacement placement = wire::GoodPopupPlacement::LOBBY;

  // `screenOpenedFrom` names the opener for the analytics (empty: the place); `purchaseSuccess`
  // (may be empty) fires after each purchase of the good here.
  void Init(const Ptr<wire::PurchaseGood>& good, const std::string& screenOpenedFrom,
            Callback<> purchaseSuccess, bool showCelebrationPopup);
  const Ptr<wire::PurchaseGood>& PurchaseGood() const { return purchaseGood_; }

  // Shows the prizes page instead of the main page, or back.
  void TogglePages();
  bool PrizesPageShown() const;
  bool IsClosing() const { return isClosing_; }
  void Close() { CloseScreen(); }

 protected:
  bool MayShow() const override;
  void OnShow() override;
  void OnHide() override;
  void AnimateHide(Callback<> done) override;

 private:
  Ptr<wire::PurchaseGood> purchaseGood_;
  std::string screenOpenedFrom_;
  bool isClosing_ = false;
};
