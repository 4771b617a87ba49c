/*
 * Keeps the good and placement of an offer popup, reports it to analytics from Init and passes its
 * closing on to the opener. The once-shown variant adds the isClosing flag, set by the first hide
 * or by CloseForce, which makes later shows and hide animations end at once.
 */
#include "shop/goods/custom_in_app_popup.h"

#include "core/data/thrift_record_extensions.h"
#include "services/analytics/data_science_analytics.h"
#include "wire/PurchaseGood.h"

REFLECT(CustomInAppPopup, PlanimatedScreen);
REFLECT(OnceShownInAppPopup, CustomInAppPopup);

void CustomInAppPopup::Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
                            const std::string& screenOpenedFrom, Callback<> closedAction,
                            bool isPopup) {
  _placement = placement;
  _isPopup = isPopup;
  Good = good;
  // Subscribed before the early returns below, so the opener hears of the closing even without
  // analytics or a good.
  OnClosed += {this, [closedAction] { closedAction.Fire(); }};
  if (!_analytics || !good) return;
  if (ThriftExtensions::IsMLOffer(good.get())) {
    _analytics->TrackMLOfferShown(*good, placement, isPopup);
    return;
  }
  _analytics->TrackGoodProductPopupShown(
      *good, screenOpenedFrom.empty() ? std::string(wire::EnumName(placement)) : screenOpenedFrom,
      isPopup);
}

void CustomInAppPopup::CloseCustomInAppScreen() {
  CloseScreen();
}

void OnceShownInAppPopup::CloseForce() {
  // Set before closing, so that a hide or show check during the close already sees it.
  isClosing = true;
  CloseScreenImmediate();
}

void OnceShownInAppPopup::OnHide() {
  isClosing = true;
}

bool OnceShownInAppPopup::MayShow() const {
  if (!isClosing) return true;
  // Uncovered after it was hidden: it closes while still hidden, so that none of its showing
  // runs on a closed screen and nobody hears of it as shown.
  const_cast<OnceShownInAppPopup*>(this)->CloseScreenImmediate();
  return false;
}

void OnceShownInAppPopup::AnimateHide(Callback<> done) {
  if (isClosing) {
    done.Fire();
    return;
  }
  CustomInAppPopup::AnimateHide(std::move(done));
}
