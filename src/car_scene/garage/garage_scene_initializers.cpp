/*
 * Picks the car for the showroom, hands it to the stage and fills the facts panel when the stage
 * reports back; also extends the customization scene's list of starting screens. In the showroom,
 * control runs from SceneInitialized through ChooseCar to the stage's ShowPlayerCar and comes back
 * in OnCarShown, which hides the loading overlay and calls UpdateCarInfo. The chosen car, the
 * panel and the shown flag are the state these steps share, so they have to be set before the step
 * that reads them.
 */
#include "car_scene/garage/garage_scene_initializers.h"

#include "car_scene/garage/car_show_room_screen.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/car_info_view.h"
#include "cars/measurement_unit.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/model/player_car_upgrades.h"

REFLECT(CarShowRoomInitializer, SceneInitializer, OPTIONAL(carInfoView));
REFLECT(CustomizationSceneInitializer, SceneInitializer, FIELD(additionalStartingScreens));

namespace {

// Attributes without a kind of their own in the info view become OTHER, so a unit is listed for
// them too.
CarInfoUnit::Attribute InfoAttribute(wire::UpgradeAttribute attribute) {
  switch (attribute) {
    case wire::UpgradeAttribute::POWER:
      return CarInfoUnit::Attribute::POWER;
    case wire::UpgradeAttribute::WEIGHT:
      return CarInfoUnit::Attribute::WEIGHT;
    case wire::UpgradeAttribute::GRIP:
      return CarInfoUnit::Attribute::GRIP;
    default:
      return CarInfoUnit::Attribute::OTHER;
  }
}

}  // namespace

// --- CarShowRoomInitializer ---

const Ptr<::Profile>& CarShowRoomInitializer::Profile() const {
  return settings->Profile();
}

Ptr<PlayerCar> CarShowRoomInitializer::ChooseCar() const {
  const Ptr<::Profile>& profile = Profile();
  if (!profile || !profile->PlayerCars) return nullptr;
  // A missing session counts as id 0, and an id below 1 means no new car. With NewCarIndex 0 and a
  // current car of catalogue id 12, the lookup at the end runs with 12; without a current car it
  // runs with 0.
  int32_t stockId = profile->Session ? profile->Session->NewCarIndex : 0;
  if (stockId < 1) {
    // No car was won: the current one, so that the overlay lifts on a car all the same.
    Ptr<PlayerCar> current = profile->PlayerCars->CurrentCar();
    stockId = current && current->StockCar() ? current->StockCar()->Id() : 0;
  }
  return profile->PlayerCars->GetCarByStockId(stockId);
}

void CarShowRoomInitializer::SceneInitialized() {
  // Injection comes first because ChooseCar reads settings and the stage lookup reads
  // environmentManager.
  DependencyInjector::InjectObject(*this);
  OnboardingFunnelAnalytics::SendEvent(OnboardingFunnelConstants::CarShowRoomScene);
  playerCar = ChooseCar();
  // The facts panel is the one on the scene's screen unless the scene names its own.
  if (!carInfoView) {
    if (auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<CarShowRoomScreen>())
      carInfoView = screen->carInfo;
  }
  auto* environment = environmentManager->GetGarageEnvironment<CarShowRoomEnvironment>();
  if (!environment) {
    Log::Error("the showroom has no car stage");
    return;
  }
  environment->ShowPlayerCar(playerCar, {{this, [this] { OnCarShown(); }}});
}

void CarShowRoomInitializer::OnCarShown() {
  if (Loading* loading = DependencyInjector::Resolve<UIManager>()->GetLoading()) loading->Hide();
  // Has to precede the call below, which returns early while the flag is false.
  carShown_ = true;
  UpdateCarInfo();
}

void CarShowRoomInitializer::UpdateCarInfo() {
  CarInfoView* view = carInfoView.get();
  if (!carShown_ || !view || !playerCar || !playerCar->StockCar()) return;
  std::vector<CarInfoUnit> units;
  // Without an upgrade result the list stays empty, and the view and the screen are still filled
  // from the car itself.
  if (Ptr<Upgrades::UpgradeResult> result =
          PlayerCarUpgrades::GetActiveUpgradesResult(*playerCar)) {
    for (const MeasurementUnit& unit :
         MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*result))
      units.push_back({InfoAttribute(unit.attribute), unit.quantity, unit.Suffix()});
  }
  view->UpdateInfo(*playerCar->StockCar(), playerCar->CarRank(), &units);
  if (auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<CarShowRoomScreen>())
    screen->ShowCarFacts(*playerCar, units);
}

void CarShowRoomInitializer::LoadLobby() {
  OnboardingFunnelAnalytics::SendEvent(OnboardingFunnelConstants::LobbyOpeningAfterFirstCar);
  // The callback captures nothing, so it does not depend on this initializer still existing once
  // the lobby is open.
  DependencyInjector::Resolve<UIManager>()->LoadScene(
      SceneName::Lobby, Callback<>([] {
        OnboardingFunnelAnalytics::SendEvent(OnboardingFunnelConstants::LobbyOpenedAfterFirstCar);
      }));
}

// --- CustomizationSceneInitializer ---

std::vector<const TypeInfo*> CustomizationSceneInitializer::DefaultScreenPrefabs() const {
  std::vector<const TypeInfo*> screens = SceneInitializer::DefaultScreenPrefabs();
  for (const std::string& name : additionalStartingScreens) {
    const TypeInfo* type = TypeInfo::Find(name);
    // A bad name is logged and skipped without losing the rest: with an unknown first name and a
    // valid second one, the result is the base list followed by the second.
    if (!type || !type->IsA(ScreenController::StaticType())) {
      Log::Error("the customization scene's starting screen " + name + " is no screen class");
      continue;
    }
    screens.push_back(type);
  }
  return screens;
}
