/*
 * Walks the styling screens by pressing scene paths and waiting for the screen that a press should
 * bring up. Set-up reloads the lobby and stops at the styling hub, and the scenarios count on
 * starting there. The car view is opened and closed by one shared step that does not look at what
 * lies beneath it, so its callers wait for their own screen afterwards. Where a press should
 * change more than the screen, the screen's widgets are compared with the customization manager's
 * state or the car's geometry.
 */
#include "automation/scenarios/ui_test_customization.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "cars/garage/garage_screen.h"
#include "customization/customization_manager.h"
#include "customization/screens/custom_paint_screen.h"
#include "customization/screens/custom_parts_screen.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/customization_stock_paints_screen.h"
#include "customization/screens/rims_screens.h"
#include "customization/screens/stock_paint_screen.h"
#include "lobby/lobby_screen.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestCustomization, UITest);
UI_TEST_FIXTURE(UITestCustomization)
UI_SET_UP(UITestCustomization, Init)
UI_TEST(UITestCustomization, ViewCarOpenedInCustomizationMain)
UI_TEST(UITestCustomization, ViewCarOpenedInStockPaint)
UI_TEST(UITestCustomization, ViewCarOpenedInCustomPaint)
UI_TEST(UITestCustomization, ViewCarOpenedInRims)
UI_TEST(UITestCustomization, ViewCarOpenedInBodyKits)
UI_TEST(UITestCustomization, CheckCarsListCustomizationShortcut)
UI_TEST(UITestCustomization, FactoryPaintListPaintsTheCar)

Routine UITestCustomization::Init() {
  co_await ReloadLobby({"NavigationButtons/Button-2", "Tile-Customization"});
  co_await WaitFor(New<SceneLoaded>("Customization"));
  co_await WaitScreenAppeared<VMCustomizationMain>();
  // The car is waited for as well as the screen, since the rims scenario reads the garage's
  // current car and its wheels.
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
}

// Waits for the car view to come and go, and no more. It must be called from a screen that has the
// preview button, and the caller names the screen it expects back.
Routine UITestCustomization::ViewCar() {
  co_await Press("Button-CarPreview");
  co_await WaitScreenAppeared<CustomizationCarViewScreen>();
  co_await PressBack();
  co_await WaitScreenDisappeared<CustomizationCarViewScreen>();
}

Routine UITestCustomization::ViewCarOpenedInCustomizationMain() {
  co_await ViewCar();
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCustomization::ViewCarOpenedInStockPaint() {
  co_await Press("Button-01-StockPaint");
  co_await WaitScreenAppeared<CustomizationStockPaintsScreen>();
  co_await ViewCar();
  co_await WaitScreenAppeared<CustomizationStockPaintsScreen>();
}

// The hub offers the swatch row only: the list is opened by hand, a second paint pressed goes
// on the car and into the session, and Back leads to the hub.
Routine UITestCustomization::FactoryPaintListPaintsTheCar() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  Check(ui->Open<VMStockPaint>() != nullptr, "the factory paint list opens");
  co_await WaitScreenAppeared<VMStockPaint>();
  co_await WaitFor(New<ObjectAppeared>("Paints/List/Element-0001"));
  co_await Press("Paints/List/Element-0001");
  auto* list = ui->GetScreen<VMStockPaint>();
  // The row names and the index both count from zero, so Element-0001 is the second paint and has
  // index 1.
  Check(list && list->selectedButtonIndex == 1, "the pressed paint is marked");
  auto* element = list ? list->paintButtons[1]->GetComponent<StockPaintElement>() : nullptr;
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  // The session is compared with the variant held by the pressed row rather than with a fixed
  // paint, so the check does not depend on which paints the car offers.
  Check(element && session->DataCurrent &&
            session->DataCurrent->StockPaintVariant == element->customizationVariant,
        "the pressed paint is the session's");
  co_await ViewCar();
  co_await WaitScreenAppeared<VMStockPaint>();
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCustomization::ViewCarOpenedInCustomPaint() {
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await ViewCar();
  co_await WaitScreenAppeared<VMCustomPaint>();
}

Routine UITestCustomization::ViewCarOpenedInRims() {
  co_await Press("Button-04-Rims");
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await Press("Button-Pack2");
  co_await WaitScreenAppeared<VMRims>();
  // A rim fitted: its tyre profile switches, and the car view keeps the screen as it was.
  co_await Press("Rims/List/Element-0000");
  auto* rims = DependencyInjector::Resolve<UIManager>()->GetScreen<VMRims>();
  Check(rims && rims->resetStockButton && rims->resetStockButton->ActiveSelf(),
        "a fitted rim can be taken off again");
  // The tyre profile can be switched exactly when the car's wheels carry a low-profile mount.
  AbstractGarageEnvironment* garage =
      DependencyInjector::Resolve<EnvironmentManager>()->GetAbstractGarageEnvironment();
  // A missing garage, car, geometry or wheel makes switchable false, and the check below then
  // expects the profile button to be hidden.
  CarGarage* car = garage ? garage->CurrentCar() : nullptr;
  Wheel* wheel = car && car->Geometry ? car->Geometry->WheelFrontLeft() : nullptr;
  const bool switchable = wheel && wheel->LowProfileLocator();
  Check(rims && rims->profileButton && rims->profileButton->ActiveSelf() == switchable,
        switchable ? "the car's low-profile wheels offer the profile button"
                   : "a car without low-profile wheels offers no profile button");
  if (switchable && rims && rims->profileButton) {
    // Read before the press so that the two states can be compared. One switch takes false to true
    // and passes; a press handled twice would end at false again and fail.
    const bool low = rims->CustomizationManager->IsCurrentRimProfileLow();
    co_await Press("Footer/Button-Profile");
    Check(rims->CustomizationManager->IsCurrentRimProfileLow() != low,
          "the profile button switches the tyre profile once");
  }
  co_await ViewCar();
  co_await WaitScreenAppeared<VMRims>();
}

Routine UITestCustomization::ViewCarOpenedInBodyKits() {
  co_await Press("Button-05-CustomParts");
  co_await WaitScreenAppeared<VMCustomParts>();
  co_await ViewCar();
  co_await WaitScreenAppeared<VMCustomParts>();
}

Routine UITestCustomization::CheckCarsListCustomizationShortcut() {
  // Leaves the hub that set-up opened, because this scenario has to enter the styling again from
  // the car list.
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await Press("Btn-Customize");
  co_await WaitScreenAppeared<VMCustomizationMain>();
  // Back from a styling opened in the garage returns to the car list, not to the lobby.
  co_await PressBack();
  co_await WaitScreenAppeared<GarageScreen>();
  co_await Seconds{1};
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}
