/*
 * Plays a sync without a server: it either fails as the switches say or builds a response in wire
 * form, merges it into the active profile, saves the settings and reports success, all in one
 * call.
 */
#include "automation/mocks/mock_player_manager.h"

#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCars.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/SyncResponse.h"

REFLECT(MockPlayerManager, OfflinePlayerManager);

void MockPlayerManager::Sync(Callback<> onSuccess, Callback<Failure> onFailure) {
  std::optional<wire::ResponseError> error;
  // With both switches set, the technical error wins.
  if (SyncTechnicalError) {
    error = wire::ResponseError::TECHNICAL_ERROR;
  } else if (SyncAuthenticationError) {
    error = wire::ResponseError::AUTHENTICATION_ERROR;
  }
  if (error) {
    DependencyInjector::Resolve<ErrorHandler>()->Handle(
        std::make_exception_ptr(ClientServerException(*error)), {});
    // The caller is told as well as the error handler, and the return leaves the profile and the
    // saved settings untouched.
    onFailure.Fire(std::make_exception_ptr(ClientServerException(*error)));
    return;
  }
  // Set only past the failure switches, so a failed sync does not count.
  GetUpdatesCalled = true;
  auto response = New<wire::SyncResponse>();
  auto profileRecord = New<wire::Profile>();
  profileRecord->SetVersion(0);
  profileRecord->SetUsername("MockProfile");
  response->SetProfile(profileRecord);
  auto cars = New<wire::PlayerCars>();
  cars->SetVersion(0);
  auto items = New<List<Ptr<wire::PlayerCar>>>();
  items->Add(DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateThriftPlayerCar(nullptr));
  cars->SetItems(items);
  response->SetPlayerCars(cars);
  // Without an active profile the merge is skipped, yet the settings are still saved and success
  // is reported.
  if (const Ptr<Profile>& profile = settings->Profile()) {
    profile->Update(response->Profile());
    profile->PlayerCars->Update(response->PlayerCars());
  }
  // Saved before the callback, so what it starts finds the merged data already persisted.
  settings->Persist();
  onSuccess.Fire();
}
