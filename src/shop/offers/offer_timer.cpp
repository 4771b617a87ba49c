/*
 * Shows or hides an offer's countdown; an expiration time of 0 means no end, and then the callback
 * is dropped.
 */
#include "shop/offers/offer_timer.h"

#include "engine/runtime/scene_object.h"
#include "ui/widgets/timer.h"
#include "wire/SpecialOffer.h"

REFLECT(OfferTimer, Component, FIELD(TimerRoot), FIELD(Timer));

void OfferTimer::Init(const wire::SpecialOffer& offer, Callback<> onTimerEnded) {
  SceneObject* root = TimerRoot.get();
  if (offer.ExpirationTime() == 0) {
    if (root) root->SetActive(false);
    return;
  }
  // Undoes the hiding from an earlier Init with an endless offer.
  if (root) root->SetActive(true);
  Timer->Init(offer.ExpirationTime(), std::move(onTimerEnded), "", "");
}
