/*
 * Fills and runs the popup that sells a car tied to a career series. IsInAppAvailable comes first
 * and stores the matching series in offerCarSeries; Init then reads that field for the series
 * button and the gold label. Buying goes through InAppPurchasingMediator, while OpenCarSeries
 * hands the player over to CarSeriesScreen and closes this popup.
 */
#include "shop/goods/offer_new_car_screen.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"

#include <stdexcept>

#include "career/car_series_lists.h"
#include "career/car_series_screen.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/GoodEventLinks.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseGood.h"

REFLECT(OfferNewCarScreen, CustomInAppPopup, FIELD(carInfoView), FIELD(goldPrizeLabel),
        FIELD(closeScreenButton), FIELD(purchaseButton), FIELD(openCarSeriesButton),
        FIELD(carSeriesLinkButton), OPTIONAL(purchasePrice), METHOD(Purchase),
        METHOD(OpenCarSeries), METHOD(Close));

bool OfferNewCarScreen::IsInAppAvailable(const Ptr<wire::GoodEventLinks>& goodEventLinks) {
  // This check runs before Init, so it injects the services itself when they are not there yet;
  // the same guard in Init covers a direct call.
  if (!carSeriesManager) DependencyInjector::InjectObject(*this);
  SetCarSeriesForOffer(goodEventLinks);
  if (!offerCarSeries) return false;
  const auto& races = offerCarSeries->Races();
  const int32_t count = races ? static_cast<int32_t>(races->size()) : 0;
  // The race number works as a zero-based index: with 5 races, 4 still passes and 5 means the
  // series is finished. A missing race list counts as 0 races, so even race 0 is refused.
  return offerCarSeries->CurrentRaceNr() < count;
}

void OfferNewCarScreen::SetCarSeriesForOffer(const Ptr<wire::GoodEventLinks>& goodEventLinks) {
  if (!goodEventLinks) return;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const wire::CarSeriesData* data = profile ? profile->CarSeriesData.get() : nullptr;
  if (!data || !data->CarSeriesSets()) return;
  const Ptr<wire::CarSeriesSet> set = carSeriesManager ? carSeriesManager->CurrentSet() : nullptr;
  // Stage ids are looked up only inside the running set, so the set's id has to match first. The
  // lookup may still give null, which refuses the good in the same way.
  if (set && set->CarSeriesSetId() == goodEventLinks->CarSeriesSetId()) {
    offerCarSeries = GetCarSeries(set->Series(), goodEventLinks->CarSeriesStageId());
    return;
  }
  // Drops a series found for an earlier good when no set runs or another one does; otherwise the
  // check would judge this good by the old series.
  offerCarSeries = nullptr;
}

// Null entries are skipped and the first match wins; null means the list is missing or has no such
// id.
Ptr<wire::CarSeries> OfferNewCarScreen::GetCarSeries(const Ptr<List<Ptr<wire::CarSeries>>>& series,
                                                     int32_t id) {
  if (!series) return nullptr;
  for (const Ptr<wire::CarSeries>& s : *series)
    if (s && s->Id() == id) return s;
  return nullptr;
}

void OfferNewCarScreen::Init(const Ptr<wire::PurchaseGood>& purchaseGood,
                             wire::GoodPopupPlacement placement,
                             const std::string& screenOpenedFrom, Callback<> closedAction,
                             bool isPopup) {
  if (!carSeriesManager) DependencyInjector::InjectObject(*this);
  // Purchase and the button updates read this field rather than the argument, so it is set before
  // they run.
  good = purchaseGood;
  CustomInAppPopup::Init(purchaseGood, placement, screenOpenedFrom, std::move(closedAction),
                         isPopup);
  // Throws for a good without a car, in which case the buttons and the gold label below are left
  // as they were.
  UpdateCarInfo(purchaseGood);
  UpdateButtonsState();
  SetCarSeriesReward();
}

void OfferNewCarScreen::UpdateCarInfo(const Ptr<wire::PurchaseGood>& purchaseGood) {
  const std::string id = purchaseGood ? purchaseGood->Id() : std::string();
  const auto& prizes = purchaseGood ? purchaseGood->Prizes() : nullptr;
  if (!prizes || prizes->empty())
    throw std::invalid_argument("Prizes are not set in good. Good id: " + id);
  // The last prize that gives cars decides, and its first car.
  Ptr<wire::PrizeCar> prizeCar;
  // With car lists [7, 9], [] and [12] in that order, car 12 is shown; without the third prize it
  // is 7. An empty list or a null first car keeps the earlier pick.
  for (const Ptr<wire::GoodPrize>& entry : *prizes) {
    const auto& cars = entry && entry->Prize() ? entry->Prize()->PrizeCars() : nullptr;
    if (cars && !cars->empty() && (*cars)[0]) prizeCar = (*cars)[0];
  }
  if (!prizeCar) throw std::runtime_error("Car is not set in good. Good id: " + id);
  Ptr<Cars::Car> car =
      settings && settings->Cars() ? settings->Cars()->Item(prizeCar->CarId()) : nullptr;
  if (!car) {
    // Not in this catalogue: the facts stay empty rather than the popup failing.
    Log::Warning("car " + std::to_string(prizeCar->CarId()) + " of good " + id + " unknown");
    return;
  }
  carInfoView->UpdateInfo(*car, prizeCar->PotentialRank(), nullptr);
}

void OfferNewCarScreen::UpdateButtonsState() {
  UpdarePurchaseButton();
  UpdateCarSeriesLinkButtonState(good);
}

void OfferNewCarScreen::UpdarePurchaseButton() {
  // The price view is optional in the template, hence the null check; the button itself is
  // required.
  if (InAppPriceInfoView* price = purchasePrice.get()) price->Init(good);
  // With a limit of 1, the button shows at 0 purchases and is hidden at 1.
  purchaseButton->GameObject()->SetActive(good &&
                                          good->PurchasedTimes() < good->PurchaseTimesLimit());
}

void OfferNewCarScreen::UpdateCarSeriesLinkButtonState(const Ptr<wire::PurchaseGood>& g) {
  const bool linked = g && g->GoodEventLinks() && g->GoodEventLinks()->Active();
  // Active links alone are not enough: without a series OpenCarSeries returns at once, and the
  // button would do nothing.
  carSeriesLinkButton->SetActive(linked && offerCarSeries);
}

void OfferNewCarScreen::SetCarSeriesReward() {
  UiText* label = goldPrizeLabel.get();
  if (!label) return;
  // Without a series or an award the label shows the gold icon followed by 0.
  const int32_t gold =
      offerCarSeries && offerCarSeries->Award() ? offerCarSeries->Award()->PremiumFunds() : 0;
  label->SetText(Format("{0}{1}", UiFormat::GOLD_ICON_SDF, gold));
}

void OfferNewCarScreen::Purchase() {
  // Success hides the button at once, without waiting for a new purchase count. The empty failure
  // callback leaves it visible, so the player can try again.
  InAppPurchasingMediator::PurchaseCommonGood(
      good, {{this, [this] { purchaseButton->GameObject()->SetActive(false); }}}, {});
}

void OfferNewCarScreen::OpenCarSeries() {
  if (!uiManager || !offerCarSeries) return;
  // A copy for the callback below, which runs later and must not depend on this popup's field
  // still holding the same series.
  Ptr<wire::CarSeries> series = offerCarSeries;
  // The series screen hides this one as it opens over it.
  CarSeriesScreen* screen = uiManager->Open<CarSeriesScreen>();
  if (!screen) {
    CloseScreen();
    return;
  }
  // The work waits for OnShown, so this popup stays until the series screen is up. The screen is
  // held through a Ref and checked again, as it may be gone by then; the popup closes either way.
  screen->OnShown += {this, [this, screen = Ref<CarSeriesScreen>(screen), series] {
                        if (CarSeriesScreen* s = screen.get()) {
                          if (CarSeriesStageList* list = s->StageList.get())
                            list->OpenCarSeriesStage(series);
                          else
                            s->OpenCarSeriesStage(series);
                        }
                        CloseScreen();
                      }};
}
