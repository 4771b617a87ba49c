/*
 * Init gives the offline profile a running career offer and clears the stored mark that it was
 * shown; each scenario then enters the dealer by loading the shop scene. One follows the offer,
 * its mark and a second visit to the dealer, while the other takes the offer out first and expects
 * the dealer alone. The profile's offer list and the preference store are the state they share.
 */
#include "automation/scenarios/ui_test_career_offer.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/dealer/car_shop_screen.h"
#include "core/settings/player_prefs.h"
#include "lobby/lobby_screen.h"
#include "platform/preference_store.h"
#include "player/profile.h"
#include "shop/offers/career_offer_screen.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/OfferType.h"
#include "wire/SpecialOffer.h"

REFLECT(UITestCareerOffer, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestCareerOffer)
UI_SET_UP(UITestCareerOffer, Init)
UI_TEST(UITestCareerOffer, DeclineCareerOffer)
UI_TEST(UITestCareerOffer, NoProductInMarket)

Routine UITestCareerOffer::Init() {
  co_await UITestGenericFunctions::Init();
  // Shown offers are remembered by a key made of this prefix and the offer's id, here
  // "SpecialOffer_CareerOfferTest". Preferences can outlast a run, so a leftover key would keep
  // the offer from coming up.
  PlayerPrefs::Store().DeleteKey(std::string("SpecialOffer_") + OfferId);
  PlayerPrefs::Save();
  auto products = New<wire::InAppPurchaseOffer>();
  products->SetProductIds(New<List<std::string>>());
  products->ProductIds()->Add(ProductId);
  auto offer = New<wire::SpecialOffer>();
  offer->SetId(OfferId);
  offer->SetType(wire::OfferType::CAREER);
  // The offer runs for 300 seconds of server time, which must cover the whole scenario.
  offer->SetExpirationTime(static_cast<int32_t>(settings->CurrentServerTimestamp() + 300));
  offer->SetInAppPurchaseOffer(products);
  offer->SetCodeName("labelCareerOffer2");
  settings->Profile()->SpecialOffers()->Add(offer);
}

Routine UITestCareerOffer::WaitSeconds(float seconds) {
  co_await Seconds{seconds};
}

Routine UITestCareerOffer::DeclineCareerOffer() {
  co_await LoadScene(SceneName::Shop);
  co_await WaitScreenAppeared<CareerOfferScreen>();
  // It is the offer the profile was given, and showing it marks it as shown.
  auto* shown = uiManager->GetScreen<CareerOfferScreen>();
  Check(shown && shown->Offer() && shown->Offer()->Offer && shown->Offer()->Offer->Id() == OfferId,
        std::string("the dealer shows the offer ") + OfferId);
  Check(PlayerPrefs::Store().HasKey(std::string("SpecialOffer_") + OfferId),
        "the offer is marked as shown");
  co_await PressBack();
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-CarsDealer");
  co_await WaitScreenAppeared<CarShopScreen>();
  // Something that should not happen gives no event to wait for, so the dealer gets five seconds
  // before the check.
  co_await WaitSeconds(5);
  Check(!uiManager->GetScreen<CareerOfferScreen>(), "the offer comes up once");
}

Routine UITestCareerOffer::NoProductInMarket() {
  const int64_t now = settings->CurrentServerTimestamp();
  auto offers = settings->Profile()->SpecialOffers();
  // Only the first career offer still running is removed. The break also matters because RemoveAt
  // shifts the later entries, so the index would skip one if the loop went on.
  for (int i = 0; i < static_cast<int>(offers->Count()); ++i) {
    const Ptr<wire::SpecialOffer>& offer = (*offers)[static_cast<size_t>(i)];
    if (offer && offer->Type() == wire::OfferType::CAREER && offer->ExpirationTime() > now) {
      offers->RemoveAt(static_cast<size_t>(i));
      break;
    }
  }
  co_await LoadScene(SceneName::Shop);
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitSeconds(5);
  Check(!uiManager->GetScreen<CareerOfferScreen>(), "no offer over the dealer");
  co_await PressBack();
}
