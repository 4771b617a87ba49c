/*
 * Selects the current car either by a request through the client or by handing a locally built
 * response to the response handler. The services sit in file-level references shared by all calls,
 * and each send first refreshes the ones it uses.
 */
#include "net/requests/common_requests.h"

#include <stdexcept>

#include "core/injector.h"
#include "net/client.h"
#include "net/requests/response_handler.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Operation.h"
#include "wire/PlayerCarSelectRequest.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/PurchaseGoods.h"

namespace {
Ptr<Settings> settings_;
Ptr<Client> client_;
Ptr<ResponseHandler> responseHandler_;

// The held reference, or the injector's instance when that has been replaced since (a cleared
// cache, a change to offline mode): a stale one would talk to disposed services.
template <class T>
void Refresh(Ptr<T>& held) {
  Ptr<T> current = DependencyInjector::Resolve<T>();
  if (held != current) held = std::move(current);
}
}  // namespace

void CommonRequests::ValidateSettings() {
  Refresh(settings_);
}

void CommonRequests::ValidateClient() {
  Refresh(client_);
}

void CommonRequests::ValidateResponseHandler() {
  Refresh(responseHandler_);
}

void CommonRequests::SendPlayerCarSelectRequest(const PlayerCarSelectRequestConfig& config) {
  ValidateSettings();
  ValidateClient();
  const Ptr<Profile>& profile = settings_->Profile();
  // Thrown before anything is sent, so neither callback fires for a missing profile.
  if (!profile) throw std::runtime_error("Selecting a car needs an active profile");
  auto request = New<wire::PlayerCarSelectRequest>();
  request->SetProfileVersion(profile->Version());
  // Without a current car the id stays unset and the request still goes out.
  if (Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar()) request->SetPlayerCarId(car->Id());
  request->SetPlayerCarsVersion(profile->PlayerCars->Version());
  client_->Send<wire::PlayerCarSelectResponse>(wire::Operation::PLAYER_CAR_SELECT, request,
                                               config.OnSuccess, config.OnFailure);
}

void CommonRequests::SendPlayerCarSelectRequestOffline(
    const PlayerCarSelectRequestOfflineConfig& config) {
  ValidateResponseHandler();
  auto response = New<wire::PlayerCarSelectResponse>();
  if (config.PurchaseGoods) response->SetPurchaseGoods(config.PurchaseGoods);
  // Fires before the response is handled, so a failure reported by the handler can reach OnFailure
  // after OnSuccess has already run.
  config.OnSuccess.Fire(response);
  // Left empty, unlike the online request: no car id or versions are filled in.
  Ptr<wire::Record> request = New<wire::PlayerCarSelectRequest>();
  Ptr<wire::Record> answer = response;
  responseHandler_->Handle(request, answer, config.OnFailure);
}
