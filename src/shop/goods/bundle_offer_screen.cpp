/*
 * Fills a two-page offer from one good, switches between the pages, and keeps the screen from
 * returning once it has been hidden. Init stores the good and the opener's name, which OnShow
 * later reports; with no good stored nothing is reported. OnHide sets isClosing_, which is not
 * reset here, and from then on MayShow refuses the screen and AnimateHide skips its animation.
 */
#include "shop/goods/bundle_offer_screen.h"

#include "core/data/thrift_record_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/views/prize_placement_views.h"
#include "shop/views/purchase_good_prize_view.h"
#include "shop/views/purchase_good_view.h"
#include "wire/PurchaseGood.h"

REFLECT(BundleOfferScreen, PlanimatedScreen, FIELD(mainView), FIELD(prizeAllView), FIELD(prizeView),
        FIELD(pageMainRoot), FIELD(pagePrizesRoot), FIELD(buttonsRoot), FIELD(infoButtonRoot),
        FIELD(infoIconRoot), FIELD(seeMoreButtonRoot), FIELD(infoButton), FIELD(seeMoreButton),
        METHOD(TogglePages), METHOD(Close));

// ---- the bundle offer ----

void BundleOfferScreen::Init(const Ptr<wire::PurchaseGood>& good,
                             const std::string& screenOpenedFrom, Callback<> purchaseSuccess,
                             bool showCelebrationPopup) {
  if (!dataScienceAnalytics) DependencyInjector::InjectObject(*this);
  purchaseGood_ = good;
  screenOpenedFrom_ = screenOpenedFrom;
  // Both pages are on while they are filled, so that their views lay out.
  pageMainRoot->SetActive(true);
  pagePrizesRoot->SetActive(true);
  // The callback is captured by value, so it outlives Init's argument. Without a callback, or
  // without a price view, nothing is subscribed.
  if (purchaseSuccess)
    if (PurchaseGoodPriceView* price = mainView->purchaseGoodPrice.get())
      price->PurchaseSuccess += {this, [purchaseSuccess] { purchaseSuccess.Fire(); }};
  mainView->Init(good, true, true, screenOpenedFrom, isPopup, showCelebrationPopup);
  int32_t created = 0;
  prizeAllView->Init(good);
  created = prizeAllView->PrizeCountCreated;
  // The info controls need at least two prize cards: one card hides them, two show them.
  const bool many = created > 1;
  infoButtonRoot->SetActive(many);
  infoIconRoot->SetActive(many);
  infoButton->GameObject()->SetActive(many);
  pagePrizesRoot->SetActive(false);
  // The see-more button appears when the main page shows fewer small rewards than there are cards:
  // 3 of 5 shows it, 5 of 5 hides it. Without prizeView the count is 0, so a single card is
  // enough.
  const int32_t miniShown = prizeView ? prizeView->MiniRewardItemsCount() : 0;
  seeMoreButtonRoot->SetActive(miniShown < created);
}

bool BundleOfferScreen::PrizesPageShown() const {
  const SceneObject* page = pagePrizesRoot.get();
  return page && page->ActiveSelf();
}

void BundleOfferScreen::TogglePages() {
  SceneObject* main = pageMainRoot.get();
  // The main page's state before the switch drives all three roots. With main on, main and the
  // buttons go off and the prizes go on; the next call reverses it.
  const bool toPrizes = main && main->ActiveSelf();
  if (main) main->SetActive(!toPrizes);
  pagePrizesRoot->SetActive(toPrizes);
  buttonsRoot->SetActive(!toPrizes);
}

bool BundleOfferScreen::MayShow() const {
  if (!isClosing_) return true;
  // Uncovered after another screen covered it: it closes while still hidden, so that none of
  // its showing runs on a closed screen and nobody hears of it as shown.
  const_cast<BundleOfferScreen*>(this)->CloseScreenImmediate();
  return false;
}

void BundleOfferScreen::OnShow() {
  PlanimatedScreen::OnShow();
  DataScienceAnalytics* analytics = dataScienceAnalytics.get();
  if (!analytics || !purchaseGood_) return;
  // A personal offer is reported with its placement only; the opener's name goes with ordinary
  // goods.
  if (ThriftExtensions::IsMLOffer(purchaseGood_.get())) {
    analytics->TrackMLOfferShown(*purchaseGood_, placement, isPopup);
    return;
  }
  analytics->TrackGoodProductPopupShown(
      *purchaseGood_,
      screenOpenedFrom_.empty() ? std::string(wire::EnumName(placement)) : screenOpenedFrom_,
      isPopup);
}

void BundleOfferScreen::OnHide() {
  PlanimatedScreen::OnHide();
  isClosing_ = true;
}

void BundleOfferScreen::AnimateHide(Callback<> done) {
  // The hide is reported as done at once, since a caller waiting on the callback must still hear
  // of it.
  if (isClosing_) {
    done.Fire();
    return;
  }
  PlanimatedScreen::AnimateHide(std::move(done));
}
