/*
 * Looks up the profile, cars, clock and lobby for the race modes on each call and keeps no state
 * of its own, so a missing service gives null, 0 or false instead of an old value.
 */
#include "race/modes/race_mode_helpers.h"

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/OpponentCar.h"
#include "wire/PlayerCar.h"

class LobbyScreen;

namespace RaceModeHelpers {

Ptr<::Profile> ActiveProfile() {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  return settings ? settings->Profile() : nullptr;
}

Ptr<::PlayerCar> OpponentPlayerCar(const Ptr<wire::OpponentCar>& car) {
  auto record = New<wire::PlayerCar>();
  // Only the fields the opponent's car carries are copied. A null car gives an object over an
  // empty record, not null.
  if (car) {
    if (car->HasName()) record->SetName(car->Name());
    if (car->HasCarId()) record->SetCarId(car->CarId());
    if (car->Details()) record->SetDetails(car->Details());
    if (car->Customization()) record->SetCustomization(car->Customization());
    if (car->HasPotentialRank()) record->SetPotentialRank(car->PotentialRank());
    if (car->HasPlayerCarId()) record->SetId(car->PlayerCarId());
  }
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  return New<::PlayerCar>(record, settings ? settings->Cars() : nullptr);
}

double RealTimeNow() {
  Runtime* runtime = Runtime::Current();
  // Callers subtract two readings to get a duration, as RaceCareer does for the end request.
  return runtime ? runtime->UnscaledTime() : 0.0;
}

bool LobbyOpen() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  // A UI manager that is not yet initialized counts as a closed lobby.
  return ui && ui->IsInitialized() && ui->GetScreen(ScreenType<LobbyScreen>()) != nullptr;
}

}  // namespace RaceModeHelpers
