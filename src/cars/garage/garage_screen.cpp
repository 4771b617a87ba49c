/*
 * Puts the player's current car on the garage's podium, fits the buttons to it and leads on to the
 * dealer, styling, upgrades, repair and the lobby. OnEnable calls LoadCurrentCar, which goes
 * through PlaceCurrentCar and the CarShown routine to EndStep, with shorter ways for an unchanged
 * car, no car or no environment. These steps share inputLock_, which also tells whether a load is
 * under way, so a path that takes the lock has to end in ReleaseLock. NavigationButtons handles
 * the button panel, and its OpenDefaultDealer serves both classes.
 */
#include "cars/garage/garage_screen.h"

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/car_asset_manager.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_preview.h"
#include "cars/garage/upgrade_tutorial_version_check.h"
#include "cars/widgets/car_icon_loading.h"
#include "core/extensions/game_domain_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "firstrun/first_car_screen.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/market/market_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/Config.h"
#include "wire/GoodPopupPlacement.h"

REFLECT(UpgradeTutorialVersionCheck, Object);
SERVICE(UpgradeTutorialVersionCheck)
REFLECT(NavigationButtons, Component, FIELD(navigationPanelRoot), FIELD(customizationRoot),
        OPTIONAL(atelierBrandRoot), OPTIONAL(atelierBrandImage), FIELD(upgradeRoot),
        FIELD(carDealerRoot), METHOD(CustomizeCar), METHOD(UpgradeCar), METHOD(OpenCarDealer));
REFLECT(GarageScreen, ScreenController, FIELD(navigationButtons), FIELD(repairRoot),
        FIELD(carPreview), FIELD(loadingIndicator), OPTIONAL(firstCarRoot), METHOD(RepairCar),
        METHOD(OpenCarDealer), METHOD(ChooseFirstCar), METHOD(OnBackPressed));

// --- NavigationButtons ---

// The buttons name their methods in the template (on_click).

bool NavigationButtons::IsUpgradeButtonAvailable(const PlayerCar& playerCar,
                                                 const Profile& profile) {
  // A blown engine or locked upgrades rule the button out before the tutorial is looked at.
  if (playerCar.EngineBlown() || !profile.Locks().IsUnlocked(wire::UnlockableContent::UPGRADE))
    return false;
  // Where the upgrade tutorial fits the version, the button waits until it is completed, and a
  // missing validator counts as not completed. Where it does not fit, the unlock alone is enough.
  if (DependencyInjector::Resolve<UpgradeTutorialVersionCheck>()->UpgradeTutorialFitsVersion(
          profile)) {
    return profile.CompletedTutorialsValidator &&
           profile.CompletedTutorialsValidator->IsCompleted(wire::TutorialType::UPGRADE_CAR);
  }
  return true;
}

// The car may be null, for an empty garage: upgrades and styling then stay hidden, while the
// dealer's button depends on the profile alone.
void NavigationButtons::Init(const Ptr<PlayerCar>& playerCar, const Profile& profile) {
  const bool upgrade = playerCar && IsUpgradeButtonAvailable(*playerCar, profile);
  const bool dealer = profile.Locks().IsUnlocked(wire::UnlockableContent::CAR_DEALER);
  // A car whose atelier keeps its own look shows the atelier's logo where the styling would be.
  Ptr<Cars::Car> stock = playerCar ? playerCar->StockCar() : nullptr;
  const std::optional<wire::TuningAtelier> atelier = stock ? stock->TuningAtelier() : std::nullopt;
  const bool locked = TuningAtelierExtensions::HasCustomizationLock(atelier);
  // There is nothing to style without a car.
  if (SceneObject* o = customizationRoot.get()) o->SetActive(playerCar && !locked);
  if (SceneObject* o = atelierBrandRoot.get()) o->SetActive(locked);
  // The logo is fetched only while its root is shown; with no logo found the picture stays as it
  // is.
  if (UiPicture* image = atelierBrandImage.get(); image && locked)
    if (Ptr<UiSprite> logo = DependencyInjector::Resolve<SpriteManager>()->GetManufacturerLogo(
            atelier, std::nullopt))
      logo->ApplyTo(image);
  if (SceneObject* o = upgradeRoot.get()) o->SetActive(upgrade);
  if (SceneObject* o = carDealerRoot.get()) o->SetActive(dealer);
  if (SceneObject* o = navigationPanelRoot.get()) o->SetActive(true);
}

void NavigationButtons::CustomizeCar() {
  // A static flag, set before the load so that the customization scene already finds it.
  VMCustomizationMain::BackToGarage = true;
  if (uiManager) uiManager->LoadScene(SceneName::Customization);
}

void NavigationButtons::UpgradeCar() {
  UpgradeCategoriesScreen::OpenFromGarage();
}

void NavigationButtons::OpenCarDealer() {
  if (uiManager && settings) OpenDefaultDealer(*uiManager, *settings);
}

void NavigationButtons::OpenDefaultDealer(UIManager& ui, Settings& settings) {
  // The dealer opens on its default filter.
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  filter->UpdateInitialFilter();
  const auto& profile = settings.Profile();
  // Opening the dealer counts as having seen its new and in-stock cars. Either list may be
  // missing, and an id in both is kept twice: new cars 3 and 5 with stock 5 and 8 give 3, 5, 5, 8.
  if (profile && profile->CrossSessionData && settings.Config()) {
    std::vector<int32_t> seen;
    if (const auto& fresh = settings.Config()->NewCars())
      seen.insert(seen.end(), fresh->begin(), fresh->end());
    if (const auto& stock = settings.Config()->GetThriftData()->InStockCars())
      seen.insert(seen.end(), stock->begin(), stock->end());
    profile->CrossSessionData->SetNewCarsShown(std::move(seen));
  }
  ui.LoadScene<CarShopScreen>(SceneName::Shop);
}

// --- GarageScreen ---

GarageScreen::GarageScreen() = default;
GarageScreen::~GarageScreen() = default;

void GarageScreen::OnAwake() {
  // A screen destroyed in the middle of a load would otherwise leave the input locked.
  OnDestroyed += {this, &GarageScreen::ReleaseLock};
}

Ptr<PlayerCar> GarageScreen::CurrentPlayerCar() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Compares by id as well, since the same car may come as another object. An empty podium or no
// current car is never equal, so an empty garage does not pass for a car already shown.
// lastEnvironmentPlayerCar_ has to be read from the environment just before.
bool GarageScreen::IsEnvironmentAndPlayerCarsEquals() const {
  Ptr<PlayerCar> current = CurrentPlayerCar();
  return current && lastEnvironmentPlayerCar_ &&
         (current == lastEnvironmentPlayerCar_ || current->Id() == lastEnvironmentPlayerCar_->Id());
}

// The lock doubles as the loading state; there is no separate flag to keep in step.
bool GarageScreen::Loading() const {
  return inputLock_ && inputLock_->IsValid();
}

void GarageScreen::OnEnable() {
  // Looked up once it exists: a screen may be enabled before its scene's objects are.
  if (!environment_ && envManager)
    environment_ = envManager->GetGarageEnvironment<GarageEnvironment>();
  if (GarageEnvironment* garage = environment_.get()) {
    if (GarageCarView* view = garage->viewCarController.get()) view->SetEnabled(true);
    if (SceneObject* poi = garage->pointOfInterest.get()) {
      glm::vec3 at = poi->LocalPosition();
      // Only x goes back to the middle: a point at (1.5, 0.8, 2) moves to (0, 0.8, 2).
      poi->SetLocalPosition({0, at.y, at.z});
    }
  }
  LoadCurrentCar();
}

void GarageScreen::LoadCurrentCar() {
  GarageEnvironment* garage = environment_.get();
  if (!garage) {
    Log::Warning("\nCarListScreen.LoadCurrentCar(): no garage environment\n");
    // Even with no garage the step has to end, to release a lock still held and go on to the popup
    // and OnCarLoaded.
    EndStep();
    return;
  }
  lastEnvironmentPlayerCar_ = garage->CurrentPlayerCar();
  if (IsEnvironmentAndPlayerCarsEquals()) {
    // Ends a CarShown still running from an earlier enable, so that two of them do not finish the
    // same step.
    StopAllRoutines();
    StartRoutine(CarShown(false));
    return;
  }
  Ptr<PlayerCar> current = CurrentPlayerCar();
  if (!current) {
    ShowEmptyGarage();
    EndStep();
    return;
  }
  // Taken only when none is held: a second lock would overwrite the first, and nothing could then
  // unlock that one.
  if (!Loading() && uiManager) inputLock_ = uiManager->LockInput();
  // The market and storage filters set for one car do not carry over to the next.
  if (MarketManager* market = marketManager.get()) {
    market->FilterMarketBlueprints.Clear();
    market->FilterStorageBlueprints.Clear();
    market->FilterMarketImprovers.Clear();
    market->FilterStorageImprovers.Clear();
  }
  CarIconLoading* indicator = loadingIndicator.get();
  if (indicator) indicator->Init(current->StockCar());
  // A car already standing there fades behind the indicator first; an empty podium shows it.
  if (indicator && garage->CurrentPlayerCar()) {
    indicator->FadeIn({{this, [this] { PlaceCurrentCar(); }}});
    return;
  }
  if (indicator) indicator->FadeInNow();
  PlaceCurrentCar();
}

void GarageScreen::PlaceCurrentCar() {
  GarageEnvironment* garage = environment_.get();
  // Read again, as the fade took time and the current car may have changed or gone since.
  Ptr<PlayerCar> current = CurrentPlayerCar();
  if (!garage || !current) {
    ShowEmptyGarage();
    EndStep();
    return;
  }
  // The preview is marked not ready before the car is swapped; CarShown initialises it again once
  // the new car stands there.
  if (CarPreview* preview = carPreview.get()) preview->NotReady();
  garage->ShowPlayerCar(current, {{this, [this] {
                                     StopAllRoutines();
                                     StartRoutine(CarShown(true));
                                   }}});
}

// Callers follow this with EndStep, since nothing here releases the lock.
void GarageScreen::ShowEmptyGarage() {
  if (CarIconLoading* indicator = loadingIndicator.get()) indicator->FadeOutNow();
  // The engine test and the atelier's line speak of a car that is not there.
  if (CarPreview* preview = carPreview.get()) preview->GameObject()->SetActive(false);
  // Has to run before the test below, because it decides whether the first car button is active.
  UpdateRepairCustomizeUpgradeButtons();
  SceneObject* choose = firstCarRoot.get();
  if (!choose || !choose->ActiveInHierarchy()) return;
  // The keys start on the only way on, as they would on the customization with a car.
  SelectedItem = choose;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // The button is selected only while keys are in use; SelectedItem holds it for later in any
  // case.
  if (input && input->KeysInUse()) input->SetSelected(choose);
}

// Finishes both ways of showing a car: `loaded` is true after a placement and false when the car
// already stood there. The preview is set up after one frame's end and the buttons after the next.
Routine GarageScreen::CarShown(bool loaded) {
  co_await EndOfFrame{};
  if (CarPreview* preview = carPreview.get()) {
    preview->GameObject()->SetActive(true);
    preview->Init();
  }
  co_await EndOfFrame{};
  UpdateRepairCustomizeUpgradeButtons();
  // The lobby's garage tile shows this car as it stands here, drawn once per car.
  if (GarageEnvironment* garage = environment_.get()) garage->RenderGarageButtonBackground();
  // With no lock held a plain return to the same car ends here, so the popup and OnCarLoaded do
  // not come again.
  if (!loaded) {
    // A load cut short (the screen hidden in the middle) still owes its end.
    if (Loading()) EndStep();
    co_return;
  }
  if (CarIconLoading* indicator = loadingIndicator.get()) {
    // The routine waits for the fade to finish, so the step cannot end while the indicator still
    // covers the car.
    co_await Called([indicator](Callback<> next) { indicator->FadeOut(std::move(next)); });
  }
  ::Loading* overlay = uiManager ? uiManager->GetLoading() : nullptr;
  // With the loading overlay still up, the input stays locked until it has been hidden.
  if (overlay && uiManager->IsLoadingShown()) {
    overlay->Hide({{this, [this] { EndStep(); }}});
  } else {
    EndStep();
  }
}

// The lock goes first, so that the popup can be used. OnCarLoaded fires from the placement's
// callback, so its listeners wait for the popup step. The placement is made on first use and then
// kept.
void GarageScreen::EndStep() {
  ReleaseLock();
  if (!popupPlacement_)
    popupPlacement_ = New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::GARAGE);
  popupPlacement_->Show(uiManager.get(), shopScrollManager.get(),
                        {{this, [this] { OnCarLoaded.Fire(); }}});
}

// Can be called at any time, also twice: with no valid lock it only clears the pointer.
void GarageScreen::ReleaseLock() {
  if (inputLock_ && inputLock_->IsValid()) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void GarageScreen::UpdateRepairCustomizeUpgradeButtons() {
  GarageEnvironment* garage = environment_.get();
  // Goes by the car on the podium, not the profile's current one, so the buttons fit what is seen
  // while a change is under way.
  Ptr<PlayerCar> shown = garage ? garage->CurrentPlayerCar() : nullptr;
  if (SceneObject* repair = repairRoot.get()) repair->SetActive(shown && shown->EngineBlown());
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (NavigationButtons* buttons = navigationButtons.get(); buttons && profile)
    buttons->Init(shown, *profile);
  if (SceneObject* choose = firstCarRoot.get()) {
    // A missing profile or car list counts as owning none. A player who has cars but an empty
    // podium is not offered a first car.
    const bool ownsNone = !profile || !profile->PlayerCars || profile->PlayerCars->Count() == 0;
    choose->SetActive(!shown && ownsNone);
  }
}

void GarageScreen::ChooseFirstCar() {
  // The button may be pressed after a car has arrived; a player with a current car is not sent to
  // choose a first one.
  if (Ptr<PlayerCar> current = CurrentPlayerCar(); current || !uiManager) return;
  uiManager->LoadScene<FirstCarScreen>(SceneName::Garage);
}

void GarageScreen::RepairCar() {
  if (!uiManager) return;
  RepairChoiceScreen::Open(*uiManager,
                           {{this,
                             [this] {
                               // The lobby tile's picture is drawn once per car, so it is dropped
                               // here; otherwise it would go on showing the car from before the
                               // repair.
                               if (carAssetManager) carAssetManager->ClearGarageBackground();
                               UpdateRepairCustomizeUpgradeButtons();
                             }}},
                           {});
}

void GarageScreen::OpenCarDealer() {
  if (uiManager && settings) NavigationButtons::OpenDefaultDealer(*uiManager, *settings);
}

void GarageScreen::OnBackPressed() {
  if (!uiManager) return;
  // Keeps further presses out while the loading tips come up; a lock already held by a load is
  // used as it is.
  if (!Loading()) inputLock_ = uiManager->LockInput();
  ::Loading* overlay = uiManager->GetLoading();
  // Shared by both ways out. The lock is released before the lobby loads.
  auto leave = [this] {
    if (SceneObject* repair = repairRoot.get()) repair->SetActive(false);
    ReleaseLock();
    uiManager->LoadScene(SceneName::Lobby);
  };
  // With no overlay to cover the change, the scene is left at once; otherwise leaving waits for
  // the overlay's callback.
  if (!overlay) {
    leave();
    return;
  }
  overlay->ShowLoadingTips({{this, leave}});
}
