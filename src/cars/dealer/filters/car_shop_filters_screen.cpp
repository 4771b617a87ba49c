/*
 * Switches between the dealer's filter tabs and turns a clicked item into the state of the
 * injected CarsFilter. OnAwake wires the tab toggles to ShowSection and each section's Selected
 * event to its handler. A handler resets the filter, fills it from the item and ends in Leave, so
 * the filter is complete before the dealer comes back into view. The back button goes through
 * Leave too, but leaves the filter as it was.
 */
#include "cars/dealer/filters/car_shop_filters_screen.h"

#include <algorithm>

#include "cars/car_condition_manager.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/cars_filter.h"
#include "engine/ui/ui_controls.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"

REFLECT(CarShopFiltersScreen, ScreenController, FIELD(_brandSection), FIELD(_classSection),
        FIELD(_promoSection), FIELD(_brandButton), FIELD(_classButton), FIELD(_promoButton));

void CarShopFiltersScreen::OnAwake() {
  // Init hands the sections their managers before the ShowSection call below, because building the
  // promotion items dereferences the condition manager.
  _brandSection->Init(settings.ptr(), carConditionManager.ptr());
  _classSection->Init(settings.ptr(), carConditionManager.ptr());
  _promoSection->Init(settings.ptr(), carConditionManager.ptr());
  auto tab = [this](UiToggle& toggle, ShopFilterSection<>* section) {
    // A tab switched off says nothing: the one switched on shows its section.
    toggle.changed += {this, [this, section](bool on) {
                         if (on) ShowSection(section);
                       }};
  };
  tab(*_brandButton, _brandSection.get());
  tab(*_classButton, _classSection.get());
  tab(*_promoButton, _promoSection.get());
  _brandSection->Selected += {this, &CarShopFiltersScreen::OnBrandSelected};
  _classSection->Selected += {this, &CarShopFiltersScreen::OnClassSelected};
  _promoSection->Selected += {this, &CarShopFiltersScreen::OnPromoSelected};
  _promoButton->SetIsOnSilently(true);
  // Called directly rather than through the toggle, since the silent switch above is not relied on
  // to raise changed.
  ShowSection(_promoSection.get());
}

void CarShopFiltersScreen::ShowSection(ShopFilterSection<>* section) {
  // Choosing the tab already shown stops here, so its items are not destroyed and built again.
  if (!section || section == _selectedSection.get()) return;
  _brandSection->Disable();
  _classSection->Disable();
  _promoSection->Disable();
  _selectedSection = section;
  // The items are rebuilt while the section is still hidden, so it appears with its new content.
  section->UpdateFilters(carPurchaseManager->ShopCars());
  section->Enable();
}

void CarShopFiltersScreen::OnBrandSelected(BrandFilterItem* item) {
  CarsFilter& filter = *_shopFilter;
  filter.Reset();
  // An atelier's item sets both filters. Where the item was made for the atelier alone, its
  // BrandId is the atelier's enum number.
  if (item->TuningAtelier) filter.SetTuningAteliersFilter(std::vector{*item->TuningAtelier});
  // The item for every brand sets brand 0, which no car has: the dealer then lists all.
  filter.SetBrandsFilter({item->BrandId});
  Leave();
}

void CarShopFiltersScreen::OnClassSelected(ClassFilterItem* item) {
  CarsFilter& filter = *_shopFilter;
  filter.Reset();
  // The item for every class carries no tier, so the filter stays as Reset left it.
  if (item->CarClassTier) filter.SetClassTiersFilter({*item->CarClassTier});
  Leave();
}

void CarShopFiltersScreen::OnPromoSelected(PromoFilterItem* item) {
  CarsFilter& filter = *_shopFilter;
  filter.Reset();
  IConditionsRequired& c = filter.ConditionsRequired();
  switch (item->PromoType()) {
    case PromoFilterType::BestForDrag:
      c.SetIsCheckForIsBestForDragConditionRequired(true);
      break;
    case PromoFilterType::BestForDrift:
      c.SetIsCheckForIsBestForDriftConditionRequired(true);
      break;
    case PromoFilterType::CustomAndTuned: {
      c.SetIsCheckForIsCustomConditionRequired(true);
      std::vector<wire::TuningAtelier> ateliers;
      // Collects each atelier among the dealer's cars once, in the order first met: cars with A,
      // none, B, A give {A, B}.
      for (const Ptr<Cars::Car>& car : carPurchaseManager->ShopCars()) {
        if (auto a = car->TuningAtelier();
            a && std::find(ateliers.begin(), ateliers.end(), *a) == ateliers.end())
          ateliers.push_back(*a);
      }
      filter.SetTuningAteliersFilter(ateliers);
      c.SetIsCheckForIsCustomAndTunedConditionRequired(true);
      break;
    }
    case PromoFilterType::NewCars:
      c.SetIsCheckForIsNewCarsConditionRequired(true);
      break;
    case PromoFilterType::DiscountCars:
      c.SetIsAllCarsRequired(true);
      break;
    case PromoFilterType::OutOfStock:
      c.SetIsCheckForIsCratesOnlyConditionRequired(true);
      break;
    case PromoFilterType::Others:
      c.SetIsCheckForIsOtherConditionRequired(true);
      break;
    case PromoFilterType::DisabledCars:
      c.SetIsCheckForDisabledCarsRequired(true);
      break;
    case PromoFilterType::CareerCars:
      filter.SetCareerCarFilter();
      break;
  }
  Leave();
}

void CarShopFiltersScreen::OnBackPressed() {
  Leave();
}

void CarShopFiltersScreen::Leave() {
  Ptr<UIManager> ui = uiManager.ptr();
  // The dealer below shows again once this screen is hidden, which then closes at once.
  if (CarShopScreen* dealer = ui->GetScreen<CarShopScreen>()) {
    // The dealer is looked up again through the Ref when hiding ends, as it may be gone by then;
    // this screen then just closes.
    Ref<CarShopScreen> below(dealer);
    HideScreen({{this, [this, below] {
                   if (CarShopScreen* d = below.get())
                     d->ShowScreen({{this, [this] { CloseScreenImmediate(); }}});
                   else
                     CloseScreenImmediate();
                 }}});
    return;
  }
  // With no dealer screen to return to, one is opened after this screen closes. The callback holds
  // the manager and not this screen, which it outlives.
  CloseScreen({{ui.get(), [ui] { ui->Open<CarShopScreen>(); }}});
}
