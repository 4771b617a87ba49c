#include "cars/dealer/car_shop_screen.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_information.h"
#include "cars/dealer/car_compare_view.h"
#include "cars/dealer/car_shop_manager.h"
#include "cars/dealer/car_shop_preview_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/filters/car_shop_filters_screen.h"
#include "cars/widgets/car_icon_loading.h"
#include "core/data/thrift_record_extensions.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "engine/render/camera.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "race/modes/race_shop_test_drive.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarCustomBuild.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/PriceCurrency.h"
#include "wire/SpecialOffer.h"

REFLECT(CarShopScreen, ScreenController, FIELD(tileList), FIELD(carInfo), FIELD(compareView),
        FIELD(loadingIndicator), FIELD(hint), FIELD(filterHeader), FIELD(disableFiltersBtn),
        FIELD(selectFiltersBtn), FIELD(buyButton), FIELD(buyForPremiumButton), FIELD(garageButton),
        FIELD(previewButton), FIELD(cratesButton), FIELD(likeToUnlockButton),
        FIELD(clearFilterButton), FIELD(filtersButton), FIELD(specsTab), FIELD(timesTab),
        FIELD(specsView), FIELD(timesView), FIELD(classBadge), FIELD(cameraDistance),
        FIELD(cameraPolarAngle), FIELD(fov), FIELD(cameraFovCenter), FIELD(atelierPageUrl),
        METHOD(BuyCar), METHOD(BuyCarForPremium), METHOD(OpenGarage), METHOD(OnOpenCratesClick),
        METHOD(PreviewCar), METHOD(OnControlCarsFilterReceived), METHOD(OnLikeToUnlockClick),
        METHOD(ShowSpecs), METHOD(ShowTimes));

ShopEnvironment* CarShopScreen::Environment() const {
  return environmentManager ? environmentManager->GetGarageEnvironment<ShopEnvironment>() : nullptr;
}

void CarShopScreen::OnAwake() {
  if (auto assets = DependencyInjector::Resolve<CarAssetManager>())
    assets->CarToCustomizationData->clear();
  if (CarShopTileList* list = tileList.get()) {
    list->OnCarSelected += {this, &CarShopScreen::OnCarSelected};
    list->ListUpdated += {this, [this] {
                            if (!showWhenListed_) return;
                            ScreenController::AnimateShow(std::exchange(showWhenListed_, {}));
                          }};
  }
  // The buttons name their methods in the template (on_click).
  if (UiToggle* t = specsTab.get())
    t->changed += {this, [this](bool on) {
                     if (on) ShowSpecs();
                   }};
  if (UiToggle* t = timesTab.get())
    t->changed += {this, [this](bool on) {
                     if (on) ShowTimes();
                   }};
}

void CarShopScreen::ShowSpecs() {
  if (UiToggle* t = timesTab.get()) t->SetIsOnSilently(false);
  if (SceneObject* o = specsView.get()) o->SetActive(true);
  if (SceneObject* o = timesView.get()) o->SetActive(false);
}

void CarShopScreen::ShowTimes() {
  if (UiToggle* t = specsTab.get()) t->SetIsOnSilently(false);
  if (SceneObject* o = specsView.get()) o->SetActive(false);
  if (SceneObject* o = timesView.get()) o->SetActive(true);
}

void CarShopScreen::AnimateShow(Callback<> done) {
  if (!tileList) return ScreenController::AnimateShow(std::move(done));
  // Kept out of sight while the view is updated; the list's layout lets it come in.
  SetAlphaZero();
  showWhenListed_ = std::move(done);
  UpdateView();
}

void CarShopScreen::OnShow() {
  ResetCameraView();
  if (Ptr<FilteredCar> car = SelectedCar(); car && carInfo)
    carInfo->UpdatePrices(car->Car(), car->CustomBuildOrStock->CustomBuild);
  // Back from the filters screen or the preview: the list follows the filter.
  if (carsFilter->FilterChanged()) UpdateView();
  ShowCareerOfferOnce();
}

void CarShopScreen::ShowCareerOfferOnce() {
  // A running career offer the player has not seen yet comes up once, over the dealer.
  if (careerOfferChecked_) return;
  careerOfferChecked_ = true;
  auto products = DependencyInjector::Resolve<ProductManager>();
  std::optional<ProductManager::CareerOffer> offer =
      products ? products->GetPendingCareerOffer() : std::nullopt;
  if (!offer || !offer->Offer || ThriftExtensions::WasSpecialOfferShown(*offer->Offer)) return;
  if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>())
    analytics->TrackCareerOfferIconShown(*offer, "CarShop");
  if (auto* screen = uiManager->Open<CareerOfferScreen>()) screen->Init({}, "CarShop", true);
}

void CarShopScreen::OnHide() {
  // A screen opened over the dealer while a car is being placed takes the input: the dealer's
  // routines wait until it shows again, so its lock would keep that screen from being used.
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void CarShopScreen::OnClose() {
  if (CarShopTileList* list = tileList.get()) list->OnClose();
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void CarShopScreen::OnBackPressed() {
  if (auto assets = DependencyInjector::Resolve<CarAssetManager>())
    assets->CarToCustomizationData->clear();
  uiManager->LoadScene(SceneName::Lobby);
}

bool CarShopScreen::TopPanelCustomButtonHightlighted() const {
  return carsFilter && carsFilter->HaveAnyFilters();
}

Ptr<FilteredCar> CarShopScreen::SelectedCar() const {
  CarShopTileList* list = tileList.get();
  return list ? list->SelectedCar() : nullptr;
}

void CarShopScreen::ResetCameraView() {
  ShopEnvironment* env = Environment();
  if (!env) return;
  env->EnableFreeCamera(false);
  if (GarageCameraMover* mover = env->cameraMover.get()) {
    Camera* camera = mover->mainCamera.get();
    if (!camera && mover->GameObject()) camera = mover->GameObject()->GetComponent<Camera>();
    mover->SetDesired(cameraDistance, cameraPolarAngle, FovFor(camera), cameraFovCenter);
    mover->InstantDesired();
  }
}

float CarShopScreen::FovFor(const Camera* camera) const {
  // The view is laid out for a wide screen: a narrower one keeps its width of showroom (the whole
  // car beside the panel) by seeing more above and below.
  constexpr float kWide = 16.0f / 9.0f;
  const float aspect = camera ? camera->Aspect() : kWide;
  if (!(aspect > 0) || aspect >= kWide) return fov;
  const float half = glm::radians(fov) * 0.5f;
  return glm::degrees(2 * std::atan(std::tan(half) * kWide / aspect));
}

void CarShopScreen::UpdateView() {
  CarShopTileList* list = tileList.get();
  if (list) list->Init();
  ResetCameraView();
  if (SceneObject* h = hint.get()) {
    const Ptr<Profile>& profile = settings->Profile();
    h->SetActive(profile && !profile->TestDriveUsed());
  }
  if (list) list->SelectStartCar();
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->UpdatePanel(this);
  const bool filtered = carsFilter->HaveAnyFilters();
  if (SceneObject* o = disableFiltersBtn.get()) o->SetActive(filtered);
  if (SceneObject* o = selectFiltersBtn.get()) o->SetActive(!filtered);
  if (UiText* t = filterHeader.get()) t->SetText(carsFilter->GetFilterHeader());
  if (CarCompareView* compare = compareView.get(); compare && list && list->GetFilteredCars())
    compare->OnListUpdate(list->GetFilteredCars()->InStockCars);
}

void CarShopScreen::OnCarSelected() {
  Ptr<FilteredCar> car = SelectedCar();
  if (!car || !car->Car()) return;
  if (!inputLock_) inputLock_ = uiManager->LockInput();
  const Ptr<wire::CarCustomBuild>& build = car->CustomBuildOrStock->CustomBuild;
  const int64_t now = settings->CurrentServerTimestamp();
  if (build && !ThriftExtensions::IsActive(*build, now)) {
    tickersManager->ShowMessage("labelCustomBuildIsOver");
    if (CarShopTileList* list = tileList.get()) {
      carsFilter->SetFilterChanged(true);
      list->Init();
      FinishShowing();
      list->TrySelectWithCustomId(car->Id(), std::string());
    } else {
      FinishShowing();
    }
    return;
  }
  // A discount that ends while its car is chosen refreshes the prices and the tile.
  ++discountWait_;
  if (priceManager->IsDiscounted(car->Car(), build)) {
    if (Ptr<wire::SpecialOffer> offer = priceManager->GetSpecialOffer(car->Car(), build))
      StartRoutine(WaitForDiscountEnd(offer->ExpirationTime() - now));
  }
  if (CarInformation::CarInfo* info = carInfo.get()) {
    info->UpdateInfo(car->Car(), build);
    info->ShowDiagram();
  }
  if (SceneObject* b = classBadge.get())
    ClassBadges::Show(*b, car->Car()->Class(), car->Car()->Tier());
  // The keys start from the chosen car, so that the first arrow already browses the row.
  if (CarShopTileList* list = tileList.get())
    if (CarTileShop* tile = list->SelectedCarTile())
      SelectedItem = tile->SelectButton() ? tile->SelectButton()->GameObject() : tile->GameObject();
  LoadSelectedCar(car);
}

void CarShopScreen::Update() {
  ScreenController::Update();
  LinkGarageToBuyButtons();
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* selected = input ? input->Selected() : nullptr;
  // A tile's button, on the tile or inside it.
  const bool onTile =
      selected && (selected->GetComponent<CarTileShop>() ||
                   (selected->Parent() && selected->Parent()->GetComponent<CarTileShop>()));
  auto* selectable = onTile ? selected->GetComponent<UiSelectable>() : nullptr;
  auto* own = selectable ? selected->GetComponent<UiRect>() : nullptr;
  if (!own) return;
  // Found by position, up from a tile in the middle of the row would pass the buttons just
  // above it, which lie a little to the side, for the panel's tabs far up.
  const float x = own->WorldRect().Center().x;
  SceneObject* nearest = nullptr;
  float best = 0;
  for (const Ref<SceneObject>* button : {&previewButton, &garageButton, &buyForPremiumButton,
                                         &buyButton, &cratesButton, &likeToUnlockButton}) {
    SceneObject* b = button->get();
    auto* control = b && b->ActiveInHierarchy() ? b->GetComponent<UiSelectable>() : nullptr;
    auto* rect = control && control->Interactable() ? b->GetComponent<UiRect>() : nullptr;
    if (!rect) continue;
    const float distance = std::abs(rect->WorldRect().Center().x - x);
    if (!nearest || distance < best) {
      nearest = b;
      best = distance;
    }
  }
  selectable->nav_up = nearest;
}

void CarShopScreen::LinkGarageToBuyButtons() {
  SceneObject* garage = garageButton.get();
  auto* from = garage ? garage->GetComponent<UiSelectable>() : nullptr;
  if (!from) return;
  // The panel's buttons stand far up to the right, past the row of cars below: Right goes to
  // the first of them that shows, the premium price's before the cash price's, and falls to
  // the row only when none can be pressed. Left from that button leads back the same way; the
  // others keep the row's own order.
  SceneObject* first = nullptr;
  float left = 0;
  std::vector<UiSelectable*> shown;
  for (const Ref<SceneObject>* button :
       {&cratesButton, &likeToUnlockButton, &buyForPremiumButton, &buyButton}) {
    SceneObject* b = button->get();
    auto* control = b && b->ActiveInHierarchy() ? b->GetComponent<UiSelectable>() : nullptr;
    auto* rect = control && control->Interactable() ? b->GetComponent<UiRect>() : nullptr;
    if (!rect) continue;
    shown.push_back(control);
    const float x = rect->WorldRect().Center().x;
    if (!first || x < left) {
      first = b;
      left = x;
    }
  }
  if (from->nav_right.get() != first) from->nav_right = first;
  for (UiSelectable* control : shown) {
    SceneObject* back = control->GameObject() == first ? garage : nullptr;
    if (control->nav_left.get() != back) control->nav_left = back;
  }
}

Routine CarShopScreen::WaitForDiscountEnd(int64_t seconds) {
  Ptr<CarShopScreen> keep(this);
  const int wait = discountWait_;
  co_await Seconds{static_cast<float>(std::max<int64_t>(seconds, 0))};
  if (wait != discountWait_) co_return;
  if (Ptr<FilteredCar> car = SelectedCar(); car && carInfo)
    carInfo->UpdatePrices(car->Car(), car->CustomBuildOrStock->CustomBuild);
  if (CarShopTileList* list = tileList.get()) list->UpdateSelected();
}

void CarShopScreen::LoadSelectedCar(const Ptr<FilteredCar>& car) {
  ShopEnvironment* env = Environment();
  if (!env) {
    if (CarCompareView* compare = compareView.get())
      compare->OnCarSelected(car->CustomBuildOrStock);
    FinishShowing();
    return;
  }
  CarIconLoading* indicator = loadingIndicator.get();
  if (env->CurrentStockCar() && env->CurrentStockCar()->Id() == car->Id() &&
      PriceManager::SameCustomBuildIds(
          env->CurrentCustomBuiltCar() ? env->CurrentCustomBuiltCar()->Id() : std::string(),
          car->CustomBuildOrStock->CustomBuildId())) {
    if (CarCompareView* compare = compareView.get())
      compare->OnCarSelected(car->CustomBuildOrStock);
    if (indicator) indicator->FadeOutNow();
    FinishShowing();
    return;
  }
  if (indicator) indicator->Init(car->Car());
  // The car on show fades behind the indicator first; an empty showroom shows it at once.
  if (indicator && env->CurrentStockCar()) {
    indicator->FadeIn({{this, [this, car] { ShowSelectedCar(car); }}});
    return;
  }
  if (indicator) indicator->FadeInNow();
  ShowSelectedCar(car);
}

void CarShopScreen::ShowSelectedCar(const Ptr<FilteredCar>& car) {
  ShopEnvironment* env = Environment();
  if (!env) {
    if (CarIconLoading* indicator = loadingIndicator.get()) indicator->FadeOutNow();
    FinishShowing();
    return;
  }
  env->ShowStockCar(car->Car(), {{this, [this, car] { OnCarShown(car); }}},
                    car->CustomBuildOrStock->CustomBuild);
}

void CarShopScreen::OnCarShown(Ptr<FilteredCar> car) {
  StartRoutine(AfterCarShown(std::move(car)));
}

Routine CarShopScreen::AfterCarShown(Ptr<FilteredCar> car) {
  Ptr<CarShopScreen> keep(this);
  // A stock car shows the paint and decals chosen for it in the preview.
  if (!car->CustomBuildOrStock->CustomBuild) {
    auto assets = DependencyInjector::Resolve<CarAssetManager>();
    ShopEnvironment* env = Environment();
    CarGarage* shown = env ? env->CurrentCar() : nullptr;
    Ptr<CarCustomizationData> look =
        assets ? assets->CarToCustomizationData->Get(car->Id()) : nullptr;
    if (shown && look && shown->CustomizationApplier)
      shown->CustomizationApplier->ApplyPaintWithDecals(*look);
  }
  if (CarCompareView* compare = compareView.get()) compare->OnCarSelected(car->CustomBuildOrStock);
  co_await EndOfFrame{};
  co_await EndOfFrame{};
  if (CarIconLoading* indicator = loadingIndicator.get()) {
    // Another car chosen meanwhile takes the indicator over, and finishes the showing itself.
    if (!co_await Called([indicator](Callback<> next) { indicator->FadeOut(std::move(next)); }))
      co_return;
  }
  if (Loading* loading = uiManager->GetLoading(); loading && loading->Shown()) loading->Hide();
  FinishShowing();
}

void CarShopScreen::FinishShowing() {
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
  RaceShopTestDrive::CustomPlayerCar = nullptr;
  if (!popupPlacement_)
    popupPlacement_ = New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::CARDEALER);
  popupPlacement_->Show(uiManager.get(), shopScrollManager.get(), {});
}

void CarShopScreen::BuyCar() {
  if (Ptr<FilteredCar> car = SelectedCar())
    carShopManager->BuyCar(wire::PriceCurrency::Soft, car->CustomBuildOrStock, this);
}

void CarShopScreen::BuyCarForPremium() {
  if (Ptr<FilteredCar> car = SelectedCar())
    carShopManager->BuyCar(wire::PriceCurrency::Premium, car->CustomBuildOrStock, this);
}

void CarShopScreen::OpenGarage() {
  // The load belongs to the screen manager, not to this screen: the player asked for the garage,
  // and a dealer closed while the overlay fades in must not leave them on the overlay.
  Ptr<UIManager> ui = uiManager.ptr();
  auto load = [ui] { ui->LoadScene(SceneName::Garage); };
  if (Loading* loading = ui->GetLoading()) {
    loading->ShowDefault({{Keep{ui}, load}});
  } else {
    load();
  }
}

void CarShopScreen::OnOpenCratesClick() {
  if (auto* shop = uiManager->Open<ShopScrollMainScreen>())
    shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::prizebox);
}

void CarShopScreen::PreviewCar() {
  if (SceneObject* h = hint.get()) h->SetActive(false);
  if (!SelectedCar()) return;
  uiManager->Open<CarShopPreviewScreen>();
}

void CarShopScreen::OnControlCarsFilterReceived() {
  if (!carsFilter->HaveAnyFilters()) {
    uiManager->Open<CarShopFiltersScreen>();
    return;
  }
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  const bool onClear = input && clearFilterButton && input->Selected() == clearFilterButton.get();
  carsFilter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  UpdateView();
  // "All cars" goes with the filter; the keys stay on the bar, on "Filters" in its place,
  // rather than jumping down to the tile the list chose.
  if (SceneObject* filters = filtersButton.get();
      onClear && filters && filters->ActiveInHierarchy())
    input->SetSelected(filters);
}

void CarShopScreen::OnCustomBuildInactive() {
  carsFilter->SetFilterChanged(true);
  if (CarShopTileList* list = tileList.get()) {
    list->Init();
    list->SelectFirstCarInList();
  }
}

void CarShopScreen::OnLikeToUnlockClick() {
  Ptr<FilteredCar> car = SelectedCar();
  const Ptr<Profile>& profile = settings->Profile();
  if (!car || !profile || !profile->CrossSessionData) return;
  if (car->Id() != CrossSessionData::RocketbunnyCarId ||
      profile->CrossSessionData->CarRocketbunnyBRZUnlocked())
    return;
  auto* popup = uiManager->Open<GameEventsPopupScreen>();
  if (!popup) return;
  EventsPopupConfig config;
  config.Title = Localize("labelRocketbunnyLikeHeader");
  config.PlainText = Localize("labelRocketbunnyLikeText");
  config.CancelButtonText = Localize("labelOfferLater");
  config.ShowCancelButton = true;
  config.ActionButtonText = Localize("buttonLabelOk");
  popup->Init(config, {{this, [this] {
                          const Ptr<Profile>& p = settings->Profile();
                          if (p && p->CrossSessionData)
                            p->CrossSessionData->SetCarRocketbunnyBRZUnlocked(true);
                          if (Ptr<FilteredCar> c = SelectedCar(); c && carInfo)
                            carInfo->UpdatePrices(c->Car(), c->CustomBuildOrStock->CustomBuild);
                          if (systemTools && !atelierPageUrl.empty())
                            systemTools->OpenUrl(atelierPageUrl);
                        }}});
}
