#pragma once

// The dealer's filters: three tabs (promotions, brands, classes), each a section of items made
// from the cars the dealer sells. Choosing an item resets the dealer's filter, sets the one
// condition the item stands for and goes back to the dealer. A section is rebuilt each time it
// is shown again; the promotions show first.

#include "cars/dealer/filters/shop_filter_sections.h"
#include "core/injector.h"
#include "ui/screens/screen_controller.h"

class CarConditionManager;
class CarPurchaseManager;
class CarsFilter;
class UiToggle;

class CarShopFiltersScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::CarConditionManager> carConditionManager{this};
  Inject<::CarsFilter> _shopFilter{this};

  // Set from the template.
  Ref<BrandSection> _brandSection;
  Ref<ClassSection> _classSection;
  Ref<PromoSection> _promoSection;
  Ref<UiToggle> _brandButton, _classButton, _promoButton;

  // Shows the section and rebuilds its items; nothing when it is the one shown.
  void ShowSection(ShopFilterSection<>* section);
  ShopFilterSection<>* SelectedSection() const { return _selectedSection.get(); }

  void OnBrandSelected(BrandFilterItem* item);
  void OnClassSelected(ClassFilterItem* item);
  void OnPromoSelected(PromoFilterItem* item);

 protected:
  void OnAwake() override;
  void OnBackPressed() override;

 private:
  void Leave();

  Ref<ShopFilterSection<>> _selectedSection;
};
